# Prints what bash's programmable completion offers for a command line, one
# candidate a line, with the completion loaded as the bash-completion package
# loads it on the first <Tab> (from its directories, XDG_DATA_DIRS included).
# Readline's part is played here: the cursor at the end of the line, and the
# words split at blanks and at the breaks of COMP_WORDBREAKS.
#   bash --norc --noprofile complete.bash 'sn albums ch'
source /usr/share/bash-completion/bash_completion || exit 2
line=$1
command=${line%% *}
__load_completion "$command" || exit 3
[[ $(complete -p "$command") =~ -F\ ([^ ]+) ]] || exit 4
function=${BASH_REMATCH[1]}

COMP_LINE=$line
COMP_POINT=${#line}
COMP_WORDS=()
word=""
for ((i = 0; i < ${#line}; i++)); do
  c=${line:i:1}
  if [[ $c == [[:space:]] ]]; then
    [[ -n $word ]] && COMP_WORDS+=("$word")
    word=""
  elif [[ $COMP_WORDBREAKS == *"$c"* ]]; then
    [[ -n $word ]] && COMP_WORDS+=("$word")
    COMP_WORDS+=("$c")
    word=""
  else
    word+=$c
  fi
done
COMP_WORDS+=("$word")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMPREPLY=()
"$function" "$command" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
(( ${#COMPREPLY[@]} )) && printf '%s\n' "${COMPREPLY[@]}"
exit 0
