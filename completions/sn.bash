# bash completion for sn. The candidates come from `sn __complete`, which
# knows the command tree of the very binary being completed.
#   source completions/sn.bash        (or install as .../bash-completion/completions/sn)
_sn_complete() {
  # The words typed up to the cursor, split at blanks only: bash's own split
  # (COMP_WORDS) also cuts at '=', which flags use.
  local line=${COMP_LINE:0:COMP_POINT} words candidate
  read -ra words <<<"$line"
  [[ -z $line || $line == *[[:space:]] ]] && words+=("")
  local cur=${words[${#words[@]}-1]} IFS=$'\n'
  COMPREPLY=()
  for candidate in $("${words[0]}" __complete "${words[@]:1}" 2>/dev/null); do
    # bash replaces only the part of the word after its last '=' break.
    [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]] && candidate=${candidate#"${cur%=*}="}
    COMPREPLY+=("$candidate")
  done
}
complete -o default -F _sn_complete sn
