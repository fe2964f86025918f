# The goals of --format on the large answer, sourced by bench/run.sh once it has measured
# its own: it uses run.sh's sandbox of the large answer ($home, $url, $auth, $work, $sn)
# and its helpers (measure, rows, goal, ratio, load_of), and prints its own part of the
# report. All commands take turns in one measurement, so that their ratios hold at one load.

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
# The same bytes as the peers write, which is what makes the ratios fair.
cmp -s "$work/f-csv" "$work/f-jq-csv" || echo "    note: sn's csv differs from jq's @csv (quoting of texts and numbers)"
cmp -s "$work/f-raw" "$work/f-curl" || echo "    MISMATCH: sn --format=raw differs from curl's bytes"
