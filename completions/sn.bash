# bash completion for sn. The candidates come from `sn __complete`, which
# knows the command tree of the very binary being completed.
#   installed as .../bash-completion/completions/sn, which the bash-completion
#   package loads on the first <Tab> after "sn"; or: source completions/sn.bash
_sn_complete() {
  # The words typed up to the cursor, split at blanks only: bash's own split
  # (COMP_WORDS) also cuts at '=', which flags use.
  local line=${COMP_LINE:0:COMP_POINT} words lines candidate
  read -ra words <<<"$line"
  [[ -z $line || $line == *[[:space:]] ]] && words+=("")
  local cur=${words[${#words[@]}-1]}
  mapfile -t lines < <("${words[0]}" __complete "${words[@]:1}" 2>/dev/null)
  COMPREPLY=()
  for candidate in "${lines[@]}"; do
    # A description follows a tab; bash shows none.
    candidate=${candidate%%$'\t'*}
    # bash replaces only the part of the word after its last '=' break.
    [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]] && candidate=${candidate#"${cur%=*}="}
    COMPREPLY+=("$candidate")
  done
}
complete -F _sn_complete sn
