# fish completion for sn. The candidates come from `sn __complete`, which
# knows the command tree of the very binary being completed; a description
# follows a tab, as fish reads it.
function __sn_complete
    set -l words (commandline -opc)
    $words[1] __complete $words[2..-1] (commandline -ct) 2>/dev/null
end
complete -c sn -f -a '(__sn_complete)'
