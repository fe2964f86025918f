# The goals of --format on the large answer. bench/run.sh sources it once it has measured its
# own: it uses run.sh's sandbox of the large answer ($home, $url, $auth, $work, $sn) and its
# helpers (measure, rows, goal, ratio, load_of, instructions), and prints its own part of the
# report. All commands take turns in one measurement, so that their ratios hold at one load.
#
# Run alone, it measures only its part, through run.sh with the same arguments and variables:
#   SN_BIN=build/sn SANDBOX_BIN=build/sandbox/sn-sandbox ./bench/formats.sh
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  SN_BENCH_ONLY_FORMATS=1 exec "$(dirname "$0")/run.sh" "$@"
fi
if [ -n "${SN_BENCH_ONLY_FORMATS:-}" ]; then
  # run.sh stops before its own goals: the large answer is set up here as it does.
  start_sandbox --large-bytes "$large_bytes"
  home=$(make_home large 3)
  url="$origin/api/track/list/filter"
  auth="Authorization: Bearer $(access_token)"
  curl -s -H "$auth" "$url" -o "$work/body.json"
  HOME=$home "$sn" tracks list >/dev/null  # fetches and stores sn's access token once
  echo "sn --format benchmarks, $(date -u +%Y-%m-%d), medians of $runs runs, outputs on $(df --output=fstype "$work" | tail -n 1)"
  echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
  printf '    %-40s %11s %11s\n' "" "wall" "CPU"
fi

# The members of a track that are neither objects nor arrays, which jq's @csv can write:
# the columns both sides print.
columns=$(jq -r '.obj[0] | to_entries | map(select(.value | type != "object" and type != "array")) | map(.key) | join(",")' "$work/body.json")
jq_columns=$(jq -rn --arg c "$columns" '$c | split(",") | map(".\(.)") | join(", ")')
curl_get="curl -s -H '$auth' '$url'"
formats=(
  "sn pretty > file" "HOME=$home $sn tracks list > $work/f-pretty"
  "sn --format=csv --fields > file" "HOME=$home $sn tracks list --format=csv --fields=$columns > $work/f-csv"
  "sn --format=csv > file" "HOME=$home $sn tracks list --format=csv > $work/f-csv-all"
  "curl | jq -r @csv > file" "$curl_get | jq -r '.obj[] | [$jq_columns] | @csv' > $work/f-jq-csv"
  "sn --format=raw > file" "HOME=$home $sn tracks list --format=raw > $work/f-raw"
  "sn --format=compact > file" "HOME=$home $sn tracks list --format=compact > $work/f-compact"
  "curl -o file" "$curl_get -o $work/f-curl"
  "sn --format=ndjson > file" "HOME=$home $sn tracks list --format=ndjson > $work/f-ndjson"
  "curl | jq -c .obj[] > file" "$curl_get | jq -c '.obj[]' > $work/f-jq-ndjson")
measure "$work/formats.json" -- "${formats[@]}"

F="$work/formats.json"
printf '(formats) the large answer in each format, to a file (%s columns for csv)\n' \
  "$(tr ',' '\n' <<<"$columns" | wc -l)"
rows "$F" "sn pretty > file" "sn --format=csv --fields > file" "sn --format=csv > file" \
  "curl | jq -r @csv > file" "sn --format=raw > file" "sn --format=compact > file" "curl -o file" \
  "sn --format=ndjson > file" "curl | jq -c .obj[] > file"
goal F "csv / pretty, wall" "$(ratio "$F" "sn --format=csv --fields > file" "sn pretty > file")" "<=" 1 "$(load_of "$F")"
goal F "curl | jq @csv / csv, wall" "$(ratio "$F" "curl | jq -r @csv > file" "sn --format=csv --fields > file")" ">=" 15 "$(load_of "$F")"
goal F "raw / curl -o file, wall" "$(ratio "$F" "sn --format=raw > file" "curl -o file")" "<=" 1.5 "$(load_of "$F")"
goal F "compact / curl -o file, wall" "$(ratio "$F" "sn --format=compact > file" "curl -o file")" "<=" 1.5 "$(load_of "$F")"
goal F "curl | jq -c / ndjson, wall" "$(ratio "$F" "curl | jq -c .obj[] > file" "sn --format=ndjson > file")" ">=" 10 "$(load_of "$F")"
# The instructions of each format (callgrind), which the load does not move: what a change
# to a writer costs or saves, beside pretty's and curl's.
printf '(formats) user-space instructions of the large answer (callgrind)\n'
printf '    %-40s %8.1f M\n' "curl -o file" "$(div "$(instructions curl -s -H "$auth" "$url" -o "$work/f-curl")" 1e6)"
for flags in --format=pretty --format=raw --format=compact --format=ndjson \
  "--format=csv --fields=$columns" --format=csv; do
  # shellcheck disable=SC2086 # the flags are words
  printf '    %-40s %8.1f M\n' "sn ${flags/--fields=$columns/--fields}" \
    "$(div "$(HOME=$home instructions "$sn" tracks list $flags)" 1e6)"
done
# The same bytes as the peers write, which is what makes the ratios fair.
cmp -s "$work/f-csv" "$work/f-jq-csv" || echo "    note: sn's csv differs from jq's @csv (quoting of texts and numbers)"
cmp -s "$work/f-raw" "$work/f-curl" || echo "    MISMATCH: sn --format=raw differs from curl's bytes"
if [ -n "${SN_BENCH_ONLY_FORMATS:-}" ]; then
  echo "$((goals - missed)) of $goals goals met"
fi
