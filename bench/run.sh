#!/usr/bin/env bash
# Benchmarks sn against what a user would otherwise reach for, curl piped into jq, on
# answers served by sn-sandbox, and prints the ratios measured side by side. Run by hand;
# the tests never run it:
#
#   ./bench/run.sh [build-dir]         (default build-dir: build; sn and sn-sandbox are built first)
#   SN_BENCH_RUNS=20 ./bench/run.sh    (timed runs per command, default 10; medians are reported)
#
# Needs hyperfine, GNU time, curl, jq and g++. Missing Debian packages are installed with
# apt-get (as root, or through sudo); by hand that is
#   sudo apt-get install hyperfine time curl jq g++
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${SN_BENCH_RUNS:-10}
large_bytes=13000000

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
install_missing hyperfine hyperfine /usr/bin/time time curl curl jq jq g++ g++

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target sn sn-sandbox >/dev/null
sn=$(realpath "$build/sn")
sandbox=$(realpath "$build/sandbox/sn-sandbox")

work=$(mktemp -d)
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

# Times name/command pairs with hyperfine, into a JSON file read by the report below.
measure() {  # json-file [hyperfine options] -- name command ...
  local json=$1
  shift
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local commands=()
  while [ $# -gt 0 ]; do commands+=(-n "$1" "$2"); shift 2; done
  hyperfine --style none --warmup 2 --runs "$runs" "${options[@]}" --export-json "$json" "${commands[@]}" >/dev/null
}

# Median peak resident memory in kilobytes of five runs of a shell command that writes its
# figure with /usr/bin/time -o "$peak_file".
peak_file="$work/peak"
median_peak() {
  local values=()
  for _ in 1 2 3 4 5; do
    sh -c "$1" >/dev/null 2>&1
    values+=("$(tail -n 1 "$peak_file")")
  done
  printf '%s\n' "${values[@]}" | sort -n | sed -n 3p
}

ms() { awk -v s="$1" 'BEGIN { printf "%8.1f ms", s * 1000 }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%6.1f MB", k / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%6.1f×", a / b }'; }
verdict() { awk -v v="$1" -v t="$2" -v dir="$3" 'BEGIN { ok = dir == "min" ? v >= t : v <= t; print ok ? "met" : "MISSED" }'; }

export TERM=xterm-256color
unset NO_COLOR
# Both sides of the terminal comparisons run under the same small pseudo-terminal driver.
g++ -O2 -o "$work/pty_run" bench/pty_run.cpp -lutil
pty_run="$work/pty_run"

# (a) The large answer.
start_sandbox --large-bytes "$large_bytes"
home=$(make_home large 3)
token=$(access_token)
url="$origin/api/track/list/filter"
auth="Authorization: Bearer $token"
body_bytes=$(curl -s -H "$auth" "$url" | wc -c)
tracks=$(curl -s -H "$auth" "$url" | jq '.obj | length')
HOME=$home "$sn" tracks list >/dev/null  # fetches and stores sn's access token once

measure "$work/large-file.json" -- \
  "sn > file" "HOME=$home $sn tracks list > $work/sn.json" \
  "curl | jq . > file" "curl -s -H '$auth' '$url' | jq . > $work/jq.json"
measure "$work/large-tty.json" -- \
  "sn on a terminal" "HOME=$home $pty_run '$sn tracks list'" \
  "curl | jq -C . on a terminal" "$pty_run \"curl -s -H '$auth' '$url' | jq -C .\""

# What the terminal itself costs: the bytes sn wrote to it, replayed by cat.
HOME=$home "$pty_run" "$sn tracks list" "$work/sn.tty"
tty_bytes=$(wc -c <"$work/sn.tty")
measure "$work/tty-floor.json" -- "cat on a terminal" "$pty_run 'cat $work/sn.tty'"

timed="/usr/bin/time -f %M -o $peak_file"
peak_sn=$(median_peak "HOME=$home $timed $sn tracks list > $work/sn.json")
peak_sn_tty=$(median_peak "HOME=$home $pty_run '$timed $sn tracks list'")
peak_jq=$(median_peak "curl -s -H '$auth' '$url' | $timed jq . > $work/jq.json")
peak_curl=$(median_peak "$timed curl -s -H '$auth' '$url' | jq . > $work/jq.json")

# (b) A small answer.
start_sandbox
home_small=$(make_home small 3)
small_url="$origin/api/search?limit=3&q=tomas+velde&type=tracks"
small_auth="Authorization: Bearer $(access_token)"
small_bytes=$(curl -s -H "$small_auth" "$small_url" | wc -c)
small_sn="HOME=$home_small $sn search 'tomas velde' --type=tracks --limit=3"
eval "$small_sn" >/dev/null
measure "$work/small.json" -- \
  "sn > file" "$small_sn > $work/small-sn.json" \
  "curl | jq . > file" "curl -s -H '$small_auth' '$small_url' | jq . > $work/small-jq.json" \
  "curl > file" "curl -s -H '$small_auth' '$small_url' > $work/small-curl.json"

# (c) Start-up.
printf '#include <iostream>\nint main() { std::cout << "hello\\n"; }\n' >"$work/hello.cpp"
g++ -O2 -o "$work/hello" "$work/hello.cpp"
measure "$work/startup.json" -N -- "sn --help" "$sn --help" "hello (C++)" "$work/hello"

# (d) Connections of one run that needs two retries.
start_sandbox --fail-status 503 --fail-count 2
home_retry=$(make_home retry 3)
HOME=$home_retry "$sn" genres list >/dev/null
stats=$(curl -s "$origin/sandbox/stats")

# Report. Wall time is what a user waits; CPU time (user + system, all processes of a
# command) is steadier on a busy machine, so both are shown.
wall() { jq -r ".results[$2].median" "$1"; }
cpu() { jq -r ".results[$2] | .user + .system" "$1"; }
row() {  # label json index
  printf '    %-28s %s %s\n' "$1" "$(ms "$(wall "$2" "$3")")" "$(ms "$(cpu "$2" "$3")")"
}
faster() {  # label json slow-index fast-index target
  local w c
  w=$(awk -v a="$(wall "$2" "$3")" -v b="$(wall "$2" "$4")" 'BEGIN { print a / b }')
  c=$(awk -v a="$(cpu "$2" "$3")" -v b="$(cpu "$2" "$4")" 'BEGIN { print a / b }')
  printf '    %-28s %10s %10s' "$1" "$(ratio "$w" 1)" "$(ratio "$c" 1)"
  if [ -n "${5:-}" ]; then printf '   target %s×: %s' "$5" "$(verdict "$w" "$5" min)"; fi
  printf '\n'
}
peak_max=$(( peak_sn > peak_sn_tty ? peak_sn : peak_sn_tty ))

echo
echo "sn benchmarks, $(date -u +%Y-%m-%d), medians of $runs runs"
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) CPUs, Linux $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '    %-28s %10s %10s\n' "" "wall" "CPU"
printf '(a) large answer: %s bytes, %s track objects\n' "$body_bytes" "$tracks"
row "sn > file" "$work/large-file.json" 0
row "curl | jq . > file" "$work/large-file.json" 1
faster "sn faster" "$work/large-file.json" 1 0 10
row "sn on a terminal" "$work/large-tty.json" 0
row "curl | jq -C . on a terminal" "$work/large-tty.json" 1
faster "sn faster" "$work/large-tty.json" 1 0 10
row "cat of sn's $((tty_bytes / 1000000)) MB on a terminal" "$work/tty-floor.json" 0
printf '    peak memory: sn %s to a file, %s on a terminal = %s the body (target 3×: %s); jq %s, curl %s\n' \
  "$(mb "$peak_sn" | sed 's/^ *//')" "$(mb "$peak_sn_tty" | sed 's/^ *//')" "$(ratio "$peak_max" "$((body_bytes / 1000))" | sed 's/^ *//')" \
  "$(verdict "$((peak_max * 1000))" "$((3 * body_bytes))" max)" "$(mb "$peak_jq" | sed 's/^ *//')" "$(mb "$peak_curl" | sed 's/^ *//')"
printf '(b) small answer: %s bytes\n' "$small_bytes"
row "sn > file" "$work/small.json" 0
row "curl | jq . > file" "$work/small.json" 1
row "curl > file" "$work/small.json" 2
faster "sn faster than curl | jq" "$work/small.json" 1 0 1
faster "sn faster than curl alone" "$work/small.json" 2 0
printf '(c) start-up\n'
row "sn --help" "$work/startup.json" 0
row "C++ hello" "$work/startup.json" 1
faster "hello faster" "$work/startup.json" 0 1
printf '(d) one sn run through two retries (503, 503, 200): %s connection(s), %s requests (target 1 connection: %s)\n' \
  "$(jq .connections <<<"$stats")" "$(jq .requests <<<"$stats")" "$(verdict "$(jq .connections <<<"$stats")" 1 max)"
