# Prints what fish offers for a command line, one candidate a line
# ("candidate<TAB>description" when it has one), with the completion files
# fish finds itself (XDG_DATA_DIRS included).
#   fish complete.fish 'sn albums ch'
complete -C $argv[1]
