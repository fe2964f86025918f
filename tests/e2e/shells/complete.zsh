# Prints what zsh's completion system offers for a command line, one match a
# line ("match<TAB>description" when it has one), as an interactive zsh with
# compinit finds them: the line is typed into a zsh on a pseudo-terminal and
# <Tab> pressed. Completion functions come from the fpath zsh starts with,
# plus $SN_TEST_FPATH when set.
#   zsh -f complete.zsh 'sn albums ch'
zmodload zsh/zpty || exit 2
zpty z zsh -f -i
# Each match is written by a compadd wrapper on a line of its own behind a
# \1, apart from the terminal's redrawing; a NUL before and after completing
# marks where that output starts and ends.
zpty -w z 'PS1= PROMPT= RPROMPT=; unsetopt zle_bracketed_paste 2>/dev/null'
# compinit keeps its dump in $HOME, so that later runs start at once.
zpty -w z 'fpath=(${=SN_TEST_FPATH} $fpath); autoload -Uz compinit; compinit -u -d "$HOME/.zcompdump"'
zpty -w z 'zstyle ":completion:*" list-grouped false; zstyle ":completion:*" insert-tab false'
zpty -w z 'sn-null-line() { print -n -- "\0\r\n" }; compprefuncs=(sn-null-line); comppostfuncs=(sn-null-line exit)'
zpty -w z 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return $?; fi
  local -a sn_hits sn_described sn_shown
  local i
  if (( $@[(I)-d] )); then sn_described=("${(@P)${@[$(( ${@[(i)-d]} + 1 ))]}}"); fi
  builtin compadd -A sn_hits -D sn_described "$@"
  builtin compadd "$@"
  for i in {1..$#sn_hits}; do
    if [[ -n ${sn_described[i]} ]]; then
      print -r -- $'"'"'\1'"'"'"${sn_hits[i]}"$'"'"'\t'"'"'"${${sn_described[i]}#*-- }"
    else
      print -r -- $'"'"'\1'"'"'"${sn_hits[i]}"
    fi
  done
}'
# From here on, Enter runs nothing: only <Tab> acts.
zpty -w z 'bindkey "^I" complete-word; bindkey "^M" undefined-key; bindkey "^J" undefined-key'
zpty -w -n z "$1"$'\t'
# Reads until both NULs have come; the inner shell exits after completing, so
# a read that never sees them ends with it.
local output
zpty -r z output '*'$'\0''*'$'\0''*'
zpty -d z
output=${output#*$'\0'}
output=${output%%$'\0'*}
print -rn -- "${output//$'\r'/}" | sed -n -e 's/^\x01//p'
