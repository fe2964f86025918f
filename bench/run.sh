#!/usr/bin/env bash
# Measures sn against its goals on answers served by sn-sandbox and prints, for each goal,
# the ratio measured, the target and whether it was met. Run by hand; the tests never run it:
#
#   ./bench/run.sh [build-dir]         (default build-dir: build-bench; sn and sn-sandbox are built first)
#   SN_BENCH_RUNS=20 ./bench/run.sh    (timed runs per command, default and least 10; medians reported)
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
install_missing hyperfine hyperfine /usr/bin/time time curl curl jq jq valgrind valgrind g++ g++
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

# Outputs go to memory (tmpfs) when the machine has it. On a disk the file system writes
# back each run's output while the next runs, on the same two processors: the figures
# then measure the disk and grow with the size of the output, which for sn is fixed by
# its indented format (21 MB against curl's 13 MB here), not by its own work.
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a sandbox with the given options and sets $origin to its address.
start_sandbox() {
  local out="$work/sandbox-${#pids[@]}.out"
  "$sandbox" "$@" >"$out" &
  pids+=("$!")
  origin=""
  for _ in $(seq 300); do
    origin=$(sed -n 's/^sn-sandbox listening on //p' "$out")
    [ -n "$origin" ] && return
    sleep 0.1
  done
  echo "sn-sandbox did not start" >&2
  exit 1
}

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
wall() { jq -r ".results[$2].median" "$1"; }
cpu() { jq -r ".results[$2] | .user + .system" "$1"; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%8.1f ms", s * 1000 }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k * 1024 / 1e6 }'; }
row() {  # label json index
  printf '    %-40s %s %s   (spread %s, load %s)\n' "$1" "$(ms "$(wall "$2" "$3")")" \
    "$(ms "$(cpu "$2" "$3")")" "$(ms "$(jq -r ".results[$3].spread" "$2")" | tr -s ' ')" \
    "$(jq -r .load "$2")"
}
# User-space instructions of a command under callgrind (children not followed): a count
# that the host's load does not move, unlike the times.
instructions() {  # command...
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p' | tail -n 1
}
# One goal: label, measured value, "<=" or ">=", target, unit (default ×).
goals=0
missed=0
goal() {
  local ok
  ok=$(awk -v v="$2" -v t="$4" -v op="$3" 'BEGIN { print (op == "<=" ? v <= t : v >= t) ? "met" : "MISSED" }')
  goals=$((goals + 1))
  [ "$ok" = met ] || missed=$((missed + 1))
  local unit=${5:-×}
  printf '    goal: %-44s %7.2f%s   target %s %s%s   %s\n' "$1" "$2" "$unit" "$3" "$4" "$unit" "$ok"
}

export TERM=xterm-256color
unset NO_COLOR
# Both sides of the terminal comparison run under the same small pseudo-terminal driver.
g++ -O2 -o "$work/pty_run" bench/pty_run.cpp -lutil
pty_run="$work/pty_run"
# The printer alone, for its own cost and for documents the sandbox does not serve.
g++ -std=c++20 -O2 -Isrc -o "$work/json_print" bench/json_print.cpp src/lib/json/*.cpp \
  src/lib/io/page_advice.cpp src/lib/text/*.cpp -lsimdjson
json_print="$work/json_print"
printer_cpu_ms() { "$json_print" "$@" --runs "$runs" 2>&1 >/dev/null | awk '/^cpu_ms/ { print $2 }'; }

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

large=(
  "sn > file" "HOME=$home $sn tracks list > $work/sn.json"
  "curl -o file" "curl -s -H '$auth' '$url' -o $work/curl.json"
  "curl | jq . > file" "curl -s -H '$auth' '$url' | jq . > $work/jq.json")
command -v gojq >/dev/null && large+=("curl | gojq . > file" "curl -s -H '$auth' '$url' | gojq . > $work/gojq.json")
command -v http >/dev/null && large+=("httpie > file" "http --ignore-stdin --pretty=format GET '$url' '$auth' > $work/http.json")
measure "$work/large.json" -- "${large[@]}"
printer_ms=$(printer_cpu_ms "$work/body.json")
sn_instructions=$(HOME=$home instructions "$sn" tracks list)
curl_instructions=$(instructions curl -s -H "$auth" "$url" -o "$work/curl.json")
printer_instructions=$(instructions "$json_print" "$work/body.json")

timed="/usr/bin/time -f %M -o $peak_file"
peak_sn=$(median_peak "HOME=$home $timed $sn tracks list > $work/sn.json")
peak_sn_tty=$(median_peak "HOME=$home $pty_run '$timed $sn tracks list'")
peak_max=$((peak_sn > peak_sn_tty ? peak_sn : peak_sn_tty))

# (4) The same answer on a terminal, against cat of the very bytes sn wrote to it.
HOME=$home "$pty_run" "$sn tracks list" "$work/sn.tty"
tty_bytes=$(wc -c <"$work/sn.tty")
measure "$work/tty.json" -- \
  "sn on a terminal" "HOME=$home $pty_run '$sn tracks list'" \
  "cat of its bytes on a terminal" "$pty_run 'cat $work/sn.tty'"

# (3) A small answer.
start_sandbox
home_small=$(make_home small 3)
small_url="$origin/api/search?limit=3&q=tomas+velde&type=tracks"
small_auth="Authorization: Bearer $(access_token)"
small_bytes=$(curl -s -H "$small_auth" "$small_url" | wc -c)
small_sn="HOME=$home_small $sn search 'tomas velde' --type=tracks --limit=3"
eval "$small_sn" >/dev/null
small=(
  "sn > file" "$small_sn > $work/small-sn.json"
  "curl > file" "curl -s -H '$small_auth' '$small_url' > $work/small-curl.json"
  "curl | jq . > file" "curl -s -H '$small_auth' '$small_url' | jq . > $work/small-jq.json")
command -v gojq >/dev/null &&
  small+=("curl | gojq . > file" "curl -s -H '$small_auth' '$small_url' | gojq . > $work/small-gojq.json")
measure "$work/small.json" -- "${small[@]}"

# (2) Start-up. The completion command may not exist (yet): it is left out when it fails.
printf '#include <iostream>\nint main() { std::cout << "hello\\n"; }\n' >"$work/hello.cpp"
g++ -O2 -o "$work/hello" "$work/hello.cpp"
startup=("sn --help" "$sn --help" "sn frobnicate" "$sn frobnicate")
if "$sn" __complete tr >/dev/null 2>&1; then
  startup+=("sn __complete tr" "$sn __complete tr")
  complete_note=""
else
  complete_note="    (sn __complete tr failed, so it is left out)"
fi
measure "$work/startup.json" -N -i -- "hello (C++)" "$work/hello" "${startup[@]}" "jq --help" "jq --help"

# Repeated member names: nested objects that each repeat a name against the same without.
"$json_print" --nested "$nested_levels" "$nested_bytes" --repeat >"$work/repeat.json"
"$json_print" --nested "$nested_levels" "$nested_bytes" --distinct >"$work/distinct.json"
repeat_ms=$(printer_cpu_ms "$work/repeat.json")
distinct_ms=$(printer_cpu_ms "$work/distinct.json")

# One sn run through two retries must stay on one connection.
start_sandbox --fail-status 503 --fail-count 2
home_retry=$(make_home retry 3)
HOME=$home_retry "$sn" genres list >/dev/null 2>&1 || true
stats=$(curl -s "$origin/sandbox/stats")

echo
echo "sn benchmarks, $(date -u +%Y-%m-%d), medians of $runs runs"
echo "outputs on $(df --output=fstype "$work" | tail -n 1) ($work)"
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) CPUs, Linux $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '    %-40s %11s %11s\n' "" "wall" "CPU"
printf '(1) large answer: %s bytes, %s track objects\n' "$body_bytes" "$tracks"
row "sn > file" "$work/large.json" 0
row "curl -s URL -o file" "$work/large.json" 1
for ((i = 2; i < ${#large[@]} / 2; i++)); do row "${large[2 * i]}" "$work/large.json" "$i"; done
printf '    %-40s %8.1f M instructions (sn), %.1f M (curl -o), %.1f M (printer alone)\n' \
  "user-space, callgrind" "$(div "$sn_instructions" 1e6)" "$(div "$curl_instructions" 1e6)" \
  "$(div "$printer_instructions" 1e6)"
goal "sn, user-space instructions" "$(div "$sn_instructions" 1e6)" "<=" 250 " M"
goal "sn / curl -o file, wall" "$(div "$(wall "$work/large.json" 0)" "$(wall "$work/large.json" 1)")" "<=" 2.5
goal "sn / curl -o file, CPU" "$(div "$(cpu "$work/large.json" 0)" "$(cpu "$work/large.json" 1)")" "<=" 2.5
goal "curl | jq . / sn, wall" "$(div "$(wall "$work/large.json" 2)" "$(wall "$work/large.json" 0)")" ">=" 12
goal "curl | jq . / sn, CPU" "$(div "$(cpu "$work/large.json" 2)" "$(cpu "$work/large.json" 0)")" ">=" 12
if command -v gojq >/dev/null; then
  goal "curl | gojq . / sn, wall" "$(div "$(wall "$work/large.json" 3)" "$(wall "$work/large.json" 0)")" ">=" 10
fi
goal "peak memory / body ($(mb "$peak_max"))" "$(div "$((peak_max * 1024))" "$body_bytes")" "<=" 3
printf '    sn'"'"'s own work: %.2f ms CPU per MB of answer decoding and printing (printer alone);\n' \
  "$(div "$printer_ms" "$body_mb")"
printf '      %.2f ms CPU per MB for all sn does beyond curl -o (start-up, body, printing, more output)\n' \
  "$(div "$(awk -v a="$(cpu "$work/large.json" 0)" -v b="$(cpu "$work/large.json" 1)" 'BEGIN { print (a - b) * 1000 }')" "$body_mb")"
printf '(2) start-up\n'
row "C++ hello" "$work/startup.json" 0
for ((i = 1; i < ${#startup[@]} / 2 + 1; i++)); do
  row "${startup[2 * i - 2]}" "$work/startup.json" "$i"
  goal "${startup[2 * i - 2]} / hello, wall" "$(div "$(wall "$work/startup.json" "$i")" "$(wall "$work/startup.json" 0)")" "<=" 2
done
jq_help=$((${#startup[@]} / 2 + 1))
row "jq --help" "$work/startup.json" "$jq_help"
goal "sn --help / jq --help, wall" "$(div "$(wall "$work/startup.json" 1)" "$(wall "$work/startup.json" "$jq_help")")" "<=" 1
[ -n "$complete_note" ] && echo "$complete_note"
printf '(3) small answer: %s bytes\n' "$small_bytes"
row "sn > file" "$work/small.json" 0
row "curl > file" "$work/small.json" 1
row "curl | jq . > file" "$work/small.json" 2
command -v gojq >/dev/null && row "curl | gojq . > file" "$work/small.json" 3
goal "sn / curl alone, wall" "$(div "$(wall "$work/small.json" 0)" "$(wall "$work/small.json" 1)")" "<=" 1.15
goal "sn / curl | jq ., wall" "$(div "$(wall "$work/small.json" 0)" "$(wall "$work/small.json" 2)")" "<=" 1
command -v gojq >/dev/null &&
  goal "sn / curl | gojq ., wall" "$(div "$(wall "$work/small.json" 0)" "$(wall "$work/small.json" 3)")" "<=" 1
printf '(4) terminal: %s bytes of coloured output\n' "$tty_bytes"
row "sn on a terminal" "$work/tty.json" 0
row "cat of the same bytes on a terminal" "$work/tty.json" 1
goal "sn / cat on a terminal, wall" "$(div "$(wall "$work/tty.json" 0)" "$(wall "$work/tty.json" 1)")" "<=" 1.3
printf '(5) repeated member names: %s nested objects, %s bytes (printer alone, CPU)\n' \
  "$nested_levels" "$(wc -c <"$work/repeat.json")"
printf '    %-40s %8.1f ms\n    %-40s %8.1f ms\n' "each repeats a name" "$repeat_ms" "no name repeats" "$distinct_ms"
goal "repeats / no repeats, CPU" "$(div "$repeat_ms" "$distinct_ms")" "<=" 2
printf '(6) one run through two retries (503, 503, 200): %s connection(s), %s requests (target 1 connection)\n' \
  "$(jq .connections <<<"$stats")" "$(jq .requests <<<"$stats")"
echo "$((goals - missed)) of $goals goals met"
