#!/usr/bin/env bash
# Measures sn against its goals on answers served by sn-sandbox and prints, for each goal,
# the ratio measured, the target and whether it was met. Run by hand; the tests never run it:
#
#   ./bench/run.sh [build-dir]         (default build-dir: build-bench; sn and sn-sandbox are built first)
#   SN_BENCH_RUNS=20 ./bench/run.sh    (timed runs per command, default and least 10; medians reported)
#   SN_BENCH_ONLY_SHAPES=1 ./bench/run.sh   (goals 7 and 8 alone: the answer shapes and TLS)
#   SN_BIN=... SANDBOX_BIN=... ./bench/run.sh   (measure these binaries as they are, building nothing)
#
# Needs hyperfine, GNU time, curl, jq, valgrind and g++ (and libsimdjson-dev for the printer
# driver); gojq and httpie are compared with when they can be had. Missing Debian packages are
# installed with apt-get (as root, or through sudo); by hand that is
#   sudo apt-get install hyperfine time curl jq valgrind g++ gojq httpie
set -euo pipefail
cd "$(dirname "$0")/.."
# A folder of its own: the tests' build/ has other settings, and sharing it would rebuild
# everything each time the other ran.
build=${1:-build-bench}
runs=${SN_BENCH_RUNS:-10}
[ "$runs" -lt 10 ] && runs=10
large_bytes=13000000
pace_bytes_per_second=100000000  # the paced case: a network of 800 Mbit/s
nested_levels=1000
nested_bytes=20000000

install_missing() {  # command package ...
  local missing=()
  while [ $# -gt 0 ]; do
    command -v "$1" >/dev/null 2>&1 || missing+=("$2")
    shift 2
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
install_missing hyperfine hyperfine /usr/bin/time time curl curl jq jq valgrind valgrind g++ g++ \
  nginx nginx-light openssl openssl python3 python3
# The peers are optional: a machine whose archive lacks them is measured without them.
install_missing gojq gojq http httpie 2>/dev/null || true

if [ -n "${SN_BIN:-}" ] && [ -n "${SANDBOX_BIN:-}" ]; then
  sn=$(realpath "$SN_BIN")
  sandbox=$(realpath "$SANDBOX_BIN")
else
  cmake -S . -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target sn sn-sandbox >/dev/null
  sn=$(realpath "$build/sn")
  sandbox=$(realpath "$build/sandbox/sn-sandbox")
fi

. bench/common.sh

# A home directory for sn whose .sonaris points at $origin; prints its path.
make_home() {  # name retries_max
  local home="$work/home-$1"
  mkdir -p "$home"
  printf 'access_token: ""\napi_host: %s\nrefresh_token: sandbox-refresh-token\nretries_delay_ms: 0\nretries_max: %s\n' \
    "$origin" "$2" >"$home/.sonaris"
  chmod 600 "$home/.sonaris"
  echo "$home"
}

access_token() { curl -s -X POST -d '{"refreshtoken":"sandbox-refresh-token"}' "$origin/api/token" | jq -r .token; }

# Times name/command pairs with hyperfine, into a JSON file read by the report below. The
# commands take turns, in five rounds of a fifth of the runs each: this host's speed moves by
# a third from one minute to the next, and a ratio of two commands timed minutes apart
# measured that as much as the commands.
rounds=5
measure() {  # json-file [hyperfine options] -- name command ...
  local json=$1
  shift
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local commands=()
  while [ $# -gt 0 ]; do commands+=(-n "$1" "$2"); shift 2; done
  local per_round=$(((runs + rounds - 1) / rounds)) parts=() count=$((${#commands[@]} / 3))
  for round in $(seq "$rounds"); do
    # Each round starts with the next command, so that no command always runs
    # first (or right after a heavy one).
    local turn=() k
    for ((k = 0; k < count; k++)); do
      local at=$(((k + round) % count * 3))
      turn+=("${commands[@]:at:3}")
    done
    # hyperfine's warnings about outliers would bury the report; they are kept for a failure.
    if ! hyperfine --style none --warmup 1 --runs "$per_round" "${options[@]}" \
      --export-json "$json.$round" "${turn[@]}" >/dev/null 2>"$work/hyperfine.err"; then
      cat "$work/hyperfine.err" >&2
      exit 1
    fi
    parts+=("$json.$round")
  done
  # One result per command (in the order given), over all rounds: the median of every run,
  # the mean CPU times; and the load average when the rounds ended.
  local names
  names=$(for ((k = 0; k < count; k++)); do printf '%s\n' "${commands[k * 3 + 1]}"; done | jq -R . | jq -s .)
  jq -s --argjson names "$names" --arg load "$(cut -d' ' -f1-3 /proc/loadavg)" '{load: $load,
    results: [$names[] as $name | [.[].results[] | select(.command == $name)]
    | {command: .[0].command, times: (map(.times) | add),
       user: (map(.user) | add / length), system: (map(.system) | add / length)}
    | .median = (.times | sort | if length % 2 == 1 then .[length / 2 | floor]
                                 else (.[length / 2 - 1] + .[length / 2]) / 2 end)
    | .spread = ((.times | max) - (.times | min))]}' \
    "${parts[@]}" >"$json"
}

# Median peak resident memory in KiB (GNU time's %M) of five runs of a shell command that
# writes its figure with /usr/bin/time -o "$peak_file".
peak_file="$work/peak"
median_peak() {
  local values=()
  for _ in 1 2 3 4 5; do
    sh -c "$1" >/dev/null 2>&1
    values+=("$(tail -n 1 "$peak_file")")
  done
  printf '%s\n' "${values[@]}" | sort -n | sed -n 3p
}

# Wall time is what a user waits; CPU time (user + system, all processes of a command) is
# steadier on a busy machine, so both are shown. Figures in seconds.
# Results are looked up by the name a command was measured under, so that a peer that is
# not installed leaves no hole in the numbering.
result() { jq -r --arg name "$2" ".results[] | select(.command == \$name) | $3" "$1"; }
wall() { result "$1" "$2" .median; }
cpu() { result "$1" "$2" '.user + .system'; }
load_of() { jq -r .load "$1"; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%8.1f ms", s * 1000 }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k * 1024 / 1e6 }'; }
row() {  # json name [label]
  printf '    %-40s %s %s   (spread %s, load %s)\n' "${3:-$2}" "$(ms "$(wall "$1" "$2")")" \
    "$(ms "$(cpu "$1" "$2")")" "$(ms "$(result "$1" "$2" .spread)" | tr -s ' ')" \
    "$(load_of "$1")"
}
rows() {  # json name...: a row for each name that was measured
  local json=$1 name
  shift
  for name in "$@"; do
    [ -n "$(result "$json" "$name" .command)" ] && row "$json" "$name"
  done
  return 0
}
ratio() { div "$(wall "$1" "$2")" "$(wall "$1" "$3")"; }  # json a b: wall a / wall b
measured() { [ -n "$(result "$1" "$2" .command)" ]; }
# User-space instructions of a command under callgrind (children not followed): a count
# that the host's load does not move, unlike the times.
instructions() {  # command...
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p' | tail -n 1
}
# One goal of the issue's list: its number, label, measured value, "<=" or ">=", target,
# the load average when it was measured, and a unit (default ×).
goals=0
missed=0
goal() {  # number label value op target load [unit]
  local ok
  ok=$(awk -v v="$3" -v t="$5" -v op="$4" 'BEGIN { print (op == "<=" ? v <= t : v >= t) ? "met" : "MISSED" }')
  goals=$((goals + 1))
  [ "$ok" = met ] || missed=$((missed + 1))
  local unit=${7:-×}
  printf '    goal %s: %-42s %7.2f%s   target %s %s%s   %-6s (load %s)\n' "$1" "$2" "$3" "$unit" \
    "$4" "$5" "$unit" "$ok" "$6"
}

# SN_BENCH_ONLY_SHAPES=1 measures goals 7 and 8 alone (every answer shape, and TLS), which
# take a quarter of the whole run.
only_shapes=${SN_BENCH_ONLY_SHAPES:-}

# Appends to the array named $1 the peers that sn is compared with on one answer, each a name
# and a command: curl to a file, curl into jq and into gojq (when installed), and with "httpie"
# as $5 httpie too (when installed). $2 is the Authorization header, $3 the URL, and the
# outputs go to $work/$4<peer>.json.
add_peers() {  # array auth url output-prefix [httpie]
  local -n into=$1
  local auth=$2 url=$3 out="$work/$4"
  into+=("curl -o file" "curl -s -H '$auth' '$url' -o ${out}curl.json"
    "curl | jq . > file" "curl -s -H '$auth' '$url' | jq . > ${out}jq.json")
  command -v gojq >/dev/null && into+=("curl | gojq . > file" "curl -s -H '$auth' '$url' | gojq . > ${out}gojq.json")
  if [ "${5:-}" = httpie ] && command -v http >/dev/null; then
    into+=("httpie > file" "http --ignore-stdin --pretty=format GET '$url' '$auth' > ${out}http.json")
  fi
  return 0
}

# bench/formats.sh run alone measures its part and nothing else.
if [ -n "${SN_BENCH_ONLY_FORMATS:-}" ]; then
  . bench/formats.sh
  exit 0
fi

export TERM=xterm-256color
unset NO_COLOR
# Both sides of the terminal comparison run under the same small pseudo-terminal driver.
g++ -O2 -o "$work/pty_run" bench/pty_run.cpp -lutil
pty_run="$work/pty_run"
# The printer alone, for its own cost and for documents the sandbox does not serve.
g++ -std=c++20 -O2 -Isrc -o "$work/json_print" bench/json_print.cpp src/lib/json/*.cpp \
  src/lib/io/page_advice.cpp src/lib/text/*.cpp -lsimdjson
json_print="$work/json_print"
# simdjson's own parser, for scale beside the instructions of goal 3.
g++ -std=c++20 -O2 -o "$work/library_parse" bench/library_parse.cpp -lsimdjson
printer_cpu_ms() { "$json_print" "$@" --runs "$runs" 2>&1 >/dev/null | awk '/^cpu_ms/ { print $2 }'; }

# The numbers (1) to (6) are those of the goals in the performance issue; (7) repeats the
# goals of (1) to (3) on each answer shape of the corpus (bench/shapes.py).

# (1) The large answer, and the peers that are installed.
start_sandbox --large-bytes "$large_bytes"
home=$(make_home large 3)
token=$(access_token)
url="$origin/api/track/list/filter"
auth="Authorization: Bearer $token"
curl -s -H "$auth" "$url" -o "$work/body.json"
body_bytes=$(wc -c <"$work/body.json")
body_mb=$(awk -v b="$body_bytes" 'BEGIN { print b / 1e6 }')
tracks=$(jq '.obj | length' "$work/body.json")
HOME=$home "$sn" tracks list >/dev/null  # fetches and stores sn's access token once
timed="/usr/bin/time -f %M -o $peak_file"  # peak memory: median_peak reads what it writes

if [ -z "$only_shapes" ]; then
  large=("sn > file" "HOME=$home $sn tracks list > $work/sn.json")
  add_peers large "$auth" "$url" "" httpie
  measure "$work/large.json" -- "${large[@]}"
  printer_ms=$(printer_cpu_ms "$work/body.json")
  # (3) The instructions of the same answer, which the load does not move.
  sn_instructions=$(HOME=$home instructions "$sn" tracks list)
  curl_instructions=$(instructions curl -s -H "$auth" "$url" -o "$work/curl.json")
  printer_instructions=$(instructions "$json_print" "$work/body.json")
  library_parse_instructions=$(instructions "$work/library_parse" "$work/body.json")
  library_minify_instructions=$(instructions "$work/library_parse" "$work/body.json" --minify)

  peak_sn=$(median_peak "HOME=$home $timed $sn tracks list > $work/sn.json")
  peak_sn_tty=$(median_peak "HOME=$home $pty_run '$timed $sn tracks list'")
  peak_max=$((peak_sn > peak_sn_tty ? peak_sn : peak_sn_tty))
  peak_load=$(cut -d' ' -f1-3 /proc/loadavg)

  # (6) The same answer on a terminal, against cat of the very bytes sn wrote to it.
  HOME=$home "$pty_run" "$sn tracks list" "$work/sn.tty"
  tty_bytes=$(wc -c <"$work/sn.tty")
  # How fast a pseudo-terminal relays moves more than anything sn does: cat of the same bytes
  # took from 0.5 to 0.9 s from one run of this script to the next, with spreads of a third
  # of a second within one. Three times the runs keep one slow minute from setting the ratio.
  runs_before=$runs
  runs=$((runs * 3))
  measure "$work/tty.json" -- \
    "sn on a terminal" "HOME=$home $pty_run '$sn tracks list'" \
    "cat of its bytes on a terminal" "$pty_run 'cat $work/sn.tty'"
  runs=$runs_before

  # (2) The same answer sent at a network's pace: the sandbox holds each 64 KB piece until
  # the rate allows it, so that the time a client can use while bytes arrive shows.
  start_sandbox --large-bytes "$large_bytes" --pace-bytes-per-second "$pace_bytes_per_second"
  home_paced=$(make_home paced 3)
  paced_auth="Authorization: Bearer $(access_token)"
  paced_url="$origin/api/track/list/filter"
  HOME=$home_paced "$sn" tracks list >/dev/null
  measure "$work/paced.json" -- \
    "sn > file" "HOME=$home_paced $sn tracks list > $work/paced-sn.json" \
    "curl -o file" "curl -s -H '$paced_auth' '$paced_url' -o $work/paced-curl.json"

  # (4) A small answer.
  start_sandbox
  home_small=$(make_home small 3)
  small_url="$origin/api/search?limit=3&q=tomas+velde&type=tracks"
  small_auth="Authorization: Bearer $(access_token)"
  small_bytes=$(curl -s -H "$small_auth" "$small_url" | wc -c)
  small_sn="HOME=$home_small $sn search 'tomas velde' --type=tracks --limit=3"
  eval "$small_sn" >/dev/null
  small=("sn > file" "$small_sn > $work/small-sn.json")
  add_peers small "$small_auth" "$small_url" small- httpie
  measure "$work/small.json" -- "${small[@]}"

  # (5) Start-up. The completion command may not exist (yet): it is left out when it fails.
  printf '#include <iostream>\nint main() { std::cout << "hello\\n"; }\n' >"$work/hello.cpp"
  g++ -O2 -o "$work/hello" "$work/hello.cpp"
  startup=("sn --help" "$sn --help" "sn frobnicate" "$sn frobnicate")
  if "$sn" __complete tr >/dev/null 2>&1; then
    startup+=("sn __complete tr" "$sn __complete tr")
    complete_note=""
  else
    complete_note="    (sn __complete tr failed, so it is left out)"
  fi
  # A start takes 3 to 4 ms and its runs spread by half of that, so ten of them gave a
  # ratio that moved by a tenth from one run of this script to the next: starts are timed
  # ten times as often, which takes a few seconds.
  runs_before=$runs
  runs=$((runs * 10))
  measure "$work/startup.json" -N -i -- "hello (C++)" "$work/hello" "${startup[@]}" "jq --help" "jq --help"
  runs=$runs_before
  # Page faults, which the load does not move (the median of five starts).
  faults() { for _ in 1 2 3 4 5; do /usr/bin/time -f %R "$@" 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 3p; }
  faults_sn=$(faults "$sn" --help)
  faults_jq=$(faults jq --help)

  # (6) Repeated member names: nested objects that each repeat a name against the same without.
  "$json_print" --nested "$nested_levels" "$nested_bytes" --repeat >"$work/repeat.json"
  "$json_print" --nested "$nested_levels" "$nested_bytes" --distinct >"$work/distinct.json"
  repeat_ms=$(printer_cpu_ms "$work/repeat.json")
  distinct_ms=$(printer_cpu_ms "$work/distinct.json")
  printer_load=$(cut -d' ' -f1-3 /proc/loadavg)

  # One sn run through two retries must stay on one connection.
  start_sandbox --fail-status 503 --fail-count 2
  home_retry=$(make_home retry 3)
  HOME=$home_retry "$sn" genres list >/dev/null 2>&1 || true
  stats=$(curl -s "$origin/sandbox/stats")
fi

# (7) Every answer shape: the sandbox's tracks (the answer of goal 1, served from its file so
# that all shapes go the same way) and the corpus that bench/shapes.py writes with its fixed
# seed. Each shape is measured as goals 1 to 3 measure the tracks; the worst is the figure.
mkdir -p "$work/shapes"
python3 bench/shapes.py "$work/shapes" "$large_bytes"
cp "$work/body.json" "$work/shapes/tracks.json"
shape_names=(tracks metrics text irregular series)
for shape in "${shape_names[@]}"; do
  file="$work/shapes/$shape.json"
  start_sandbox --large-file "$file"
  shape_home=$(make_home "shape-$shape" 3)
  shape_auth="Authorization: Bearer $(access_token)"
  shape_url="$origin/api/track/list/filter"
  HOME=$shape_home "$sn" tracks list >"$work/shape-sn.json"
  shape_cmds=("sn > file" "HOME=$shape_home $sn tracks list > $work/shape-sn.json")
  add_peers shape_cmds "$shape_auth" "$shape_url" shape-
  measure "$work/shape-$shape.json" -- "${shape_cmds[@]}"
  eval "shape_instructions_$shape=\$(HOME=\$shape_home instructions \"\$sn\" tracks list)"
  eval "shape_peak_$shape=\$(median_peak \"HOME=\$shape_home \$timed \$sn tracks list > \$work/shape-sn.json\")"
  eval "shape_peak_load_$shape='$(cut -d' ' -f1-3 /proc/loadavg)'"
  start_sandbox --large-file "$file" --pace-bytes-per-second "$pace_bytes_per_second"
  paced_home=$(make_home "shape-paced-$shape" 3)
  paced_shape_auth="Authorization: Bearer $(access_token)"
  HOME=$paced_home "$sn" tracks list >/dev/null
  measure "$work/shape-paced-$shape.json" -- \
    "sn > file" "HOME=$paced_home $sn tracks list > $work/shape-paced-sn.json" \
    "curl -o file" "curl -s -H '$paced_shape_auth' '$origin/api/track/list/filter' -o $work/shape-paced-curl.json"
  kill "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
done

# (8) The tracks over TLS, HTTP/2 and gzip: nginx in front of a sandbox, against curl asking
# for the same compressed answer. sn asks for every coding its libcurl decodes, and trusts
# the run's CA through CURL_CA_BUNDLE.
start_sandbox --large-file "$work/shapes/tracks.json"
start_tls_proxy 'gzip on; gzip_proxied any; gzip_types application/json;'
tls_home="$work/home-tls"
mkdir -p "$tls_home"
printf 'access_token: ""\napi_host: %s\nrefresh_token: sandbox-refresh-token\nretries_delay_ms: 0\nretries_max: 3\n' \
  "$tls_origin" >"$tls_home/.sonaris"
chmod 600 "$tls_home/.sonaris"
tls_sn="HOME=$tls_home CURL_CA_BUNDLE=$tls_ca $sn tracks list"
eval "$tls_sn" >/dev/null
tls_token=$(curl -s --cacert "$tls_ca" -X POST -d '{"refreshtoken":"sandbox-refresh-token"}' \
  "$tls_origin/api/token" | jq -r .token)
tls_url="$tls_origin/api/track/list/filter"
measure "$work/tls.json" -- \
  "sn > file" "$tls_sn > $work/tls-sn.json" \
  "curl --compressed -o file" "curl -s --cacert '$tls_ca' --compressed -H 'Authorization: Bearer $tls_token' '$tls_url' -o $work/tls-curl.json"
tls_wire=$(curl -s --cacert "$tls_ca" -H 'Accept-Encoding: gzip' -H "Authorization: Bearer $tls_token" "$tls_url" | wc -c)
peak_tls=$(median_peak "HOME=$tls_home CURL_CA_BUNDLE=$tls_ca $timed $sn tracks list > $work/tls-sn.json")
peak_tls_load=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "sn benchmarks, $(date -u +%Y-%m-%d), medians of $runs runs"
echo "outputs on $(df --output=fstype "$work" | tail -n 1) ($work)"
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) CPUs, Linux $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "goals numbered as in the performance issue; each time beside the spread of its runs and the load"
printf '    %-40s %11s %11s\n' "" "wall" "CPU"

if [ -z "$only_shapes" ]; then
  L="$work/large.json"
  printf '(1) large answer: %s bytes, %s track objects, to a file\n' "$body_bytes" "$tracks"
  rows "$L" "sn > file" "curl -o file" "curl | jq . > file" "curl | gojq . > file" "httpie > file"
  goal 1 "sn / curl -o file, wall" "$(ratio "$L" "sn > file" "curl -o file")" "<=" 2.5 "$(load_of "$L")"
  goal 1 "curl | jq . / sn, wall" "$(ratio "$L" "curl | jq . > file" "sn > file")" ">=" 12 "$(load_of "$L")"
  if measured "$L" "curl | gojq . > file"; then
    goal 1 "curl | gojq . / sn, wall" "$(ratio "$L" "curl | gojq . > file" "sn > file")" ">=" 10 "$(load_of "$L")"
  else
    echo "    (gojq is not installed: its part of goal 1 is not measured)"
  fi
  goal 1 "peak memory / body ($(mb "$peak_max"))" "$(div "$((peak_max * 1024))" "$body_bytes")" "<=" 3 "$peak_load"
  printf '    also: sn / curl -o file, CPU %.2f×; sn'"'"'s own work %.2f ms CPU per MB (printer alone),\n' \
    "$(div "$(cpu "$L" "sn > file")" "$(cpu "$L" "curl -o file")")" "$(div "$printer_ms" "$body_mb")"
  printf '      %.2f ms CPU per MB for all sn does beyond curl -o (start-up, body, printing, more output)\n' \
    "$(div "$(awk -v a="$(cpu "$L" "sn > file")" -v b="$(cpu "$L" "curl -o file")" 'BEGIN { print (a - b) * 1000 }')" "$body_mb")"

  P="$work/paced.json"
  printf '(2) the same answer sent at %s MB/s\n' "$((pace_bytes_per_second / 1000000))"
  rows "$P" "sn > file" "curl -o file"
  goal 2 "sn / curl -o file, wall" "$(ratio "$P" "sn > file" "curl -o file")" "<=" 1.2 "$(load_of "$P")"

  printf '(3) user-space instructions of the large answer (callgrind; the load does not move them)\n'
  printf '    %-40s %8.1f M (curl -o: %.1f M; printer alone, file read included: %.1f M)\n' \
    "sn > file" "$(div "$sn_instructions" 1e6)" "$(div "$curl_instructions" 1e6)" \
    "$(div "$printer_instructions" 1e6)"
  printf '    %-40s %8.1f M (with its own serializer, no indentation: %.1f M)\n' \
    "simdjson's own parser, file read included" "$(div "$library_parse_instructions" 1e6)" \
    "$(div "$library_minify_instructions" 1e6)"
  goal 3 "sn, user-space instructions" "$(div "$sn_instructions" 1e6)" "<=" 250 "any" " M"

  S="$work/small.json"
  printf '(4) small answer: %s bytes\n' "$small_bytes"
  rows "$S" "sn > file" "curl -o file" "curl | jq . > file" "curl | gojq . > file" "httpie > file"
  goal 4 "sn / curl -o file, wall" "$(ratio "$S" "sn > file" "curl -o file")" "<=" 1.15 "$(load_of "$S")"
  for peer in "curl | jq . > file" "curl | gojq . > file" "httpie > file"; do
    if measured "$S" "$peer"; then
      goal 4 "sn / ${peer% > file}, wall" "$(ratio "$S" "sn > file" "$peer")" "<=" 1 "$(load_of "$S")"
    else
      echo "    (${peer% > file} is not installed: its part of goal 4 is not measured)"
    fi
  done

  U="$work/startup.json"
  printf '(5) start-up (medians of %s runs)\n' "$((runs * 10))"
  rows "$U" "hello (C++)" "sn --help" "sn frobnicate" "sn __complete tr" "jq --help"
  goal 5 "sn --help / jq --help, wall" "$(ratio "$U" "sn --help" "jq --help")" "<=" 1 "$(load_of "$U")"
  printf '    also, / C++ hello, wall:'
  for name in "sn --help" "sn frobnicate" "sn __complete tr"; do
    measured "$U" "$name" && printf ' %s %.2f×' "$name" "$(ratio "$U" "$name" "hello (C++)")"
  done
  echo
  [ -n "$complete_note" ] && echo "$complete_note"
  printf '    page faults: sn --help %s, jq --help %s\n' "$faults_sn" "$faults_jq"

  T="$work/tty.json"
  printf '(6) terminal: %s bytes of coloured output (medians of %s runs)\n' "$tty_bytes" "$((runs * 3))"
  rows "$T" "sn on a terminal" "cat of its bytes on a terminal"
  goal 6 "sn / cat on a terminal, wall" "$(ratio "$T" "sn on a terminal" "cat of its bytes on a terminal")" "<=" 1.3 "$(load_of "$T")"
  printf '(6) repeated member names: %s nested objects, %s bytes (printer alone, CPU)\n' \
    "$nested_levels" "$(wc -c <"$work/repeat.json")"
  printf '    %-40s %8.1f ms\n    %-40s %8.1f ms\n' "each repeats a name" "$repeat_ms" "no name repeats" "$distinct_ms"
  goal 6 "repeats / no repeats, CPU" "$(div "$repeat_ms" "$distinct_ms")" "<=" 2 "$printer_load"

  printf 'one run through two retries (503, 503, 200): %s connection(s), %s requests (target 1 connection)\n' \
    "$(jq .connections <<<"$stats")" "$(jq .requests <<<"$stats")"
fi

for shape in "${shape_names[@]}"; do
  file="$work/shapes/$shape.json"
  bytes=$(wc -c <"$file")
  J="$work/shape-$shape.json"
  printf '(7) shape %s: %s bytes\n' "$shape" "$bytes"
  rows "$J" "sn > file" "curl -o file" "curl | jq . > file" "curl | gojq . > file"
  goal 7 "$shape: sn / curl -o file, wall" "$(ratio "$J" "sn > file" "curl -o file")" "<=" 2.5 "$(load_of "$J")"
  goal 7 "$shape: curl | jq . / sn, wall" "$(ratio "$J" "curl | jq . > file" "sn > file")" ">=" 12 "$(load_of "$J")"
  measured "$J" "curl | gojq . > file" &&
    goal 7 "$shape: curl | gojq . / sn, wall" "$(ratio "$J" "curl | gojq . > file" "sn > file")" ">=" 10 "$(load_of "$J")"
  peak=$(eval echo "\$shape_peak_$shape")
  goal 7 "$shape: peak memory / body ($(mb "$peak"))" "$(div "$((peak * 1024))" "$bytes")" "<=" 3 \
    "$(eval echo "\$shape_peak_load_$shape")"
  JP="$work/shape-paced-$shape.json"
  goal 7 "$shape: at 100 MB/s, sn / curl -o file" "$(ratio "$JP" "sn > file" "curl -o file")" "<=" 1.2 "$(load_of "$JP")"
  goal 7 "$shape: instructions per byte" "$(div "$(eval echo "\$shape_instructions_$shape")" "$bytes")" "<=" 20 "any" " "
done

TL="$work/tls.json"
printf '(8) the tracks over TLS, HTTP/2 and gzip (nginx): %s bytes decoded, %s on the wire\n' \
  "$(wc -c <"$work/shapes/tracks.json")" "$tls_wire"
rows "$TL" "sn > file" "curl --compressed -o file"
goal 8 "sn / curl --compressed -o file, wall" "$(ratio "$TL" "sn > file" "curl --compressed -o file")" "<=" 1.3 "$(load_of "$TL")"
goal 8 "peak memory / decoded body ($(mb "$peak_tls"))" \
  "$(div "$((peak_tls * 1024))" "$(wc -c <"$work/shapes/tracks.json")")" "<=" 3 "$peak_tls_load"

[ -z "$only_shapes" ] && . bench/formats.sh
echo "$((goals - missed)) of $goals goals met"
[ -n "$only_shapes" ] && exit 0
SN_BIN="$sn" SANDBOX_BIN="$sandbox" ./bench/batch.sh  # many questions in one run
