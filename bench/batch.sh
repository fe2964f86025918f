#!/usr/bin/env bash
# Many questions in one run: 1,000 `artists metadata` lookups through a proxy that adds a
# round trip of 50 ms, with nginx (TLS, HTTP/2) in front of sn-sandbox. Compares sn batch
# with xargs -P 16 sn, a loop of sn (timed on 100 lines, scaled) and curl --parallel given
# the same addresses and token; then 1,000 lookups against --rate-limit 20, the memory of a
# batch of 100,000 lines against one of 1,000 (without the proxy), and the CPU time per
# request of sn batch and curl. Rounds run every command once in rotating order; medians,
# spreads and the load average are printed.
#
#   SN_BIN=build/sn SANDBOX_BIN=build/sandbox/sn-sandbox ./bench/batch.sh
#   SN_BATCH_ROUNDS=3 SN_BATCH_LINES=1000 SN_BATCH_RTT_MS=50 SN_BATCH_BIG=100000  (the defaults)
#   SN_BATCH_PARTS="lookups rate memory cpu"   (the default: all four; cpu needs valgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
sn=$(realpath "${SN_BIN:-build/sn}")
sandbox=$(realpath "${SANDBOX_BIN:-build/sandbox/sn-sandbox}")
rounds=${SN_BATCH_ROUNDS:-3}
lines=${SN_BATCH_LINES:-1000}
rtt=${SN_BATCH_RTT_MS:-50}
big=${SN_BATCH_BIG:-100000}
parts=" ${SN_BATCH_PARTS:-lookups rate memory cpu} "
parallel=16
. bench/common.sh
# Only the run's CA is trusted, through CURL_CA_BUNDLE. A CA directory in the environment
# (SSL_CERT_DIR=/etc/ssl/certs on some machines) costs GnuTLS, which reads every file of it
# for each connection, some 200 M instructions: more than a thousand lookups cost.
unset SSL_CERT_DIR SSL_CERT_FILE

# The chain: client -> latency proxy -> nginx (TLS, HTTP/2) -> sandbox; without nginx the
# proxy talks to the sandbox over plain HTTP. Sets $service, the origin the clients use.
start_chain() {  # sandbox options...
  start_sandbox "$@"
  local upstream=${origin#http://} scheme=http
  if command -v nginx >/dev/null; then
    start_tls_proxy
    upstream=${tls_origin#https://}
    scheme=https
  fi
  local port
  port=$(free_port)
  python3 bench/latency_proxy.py "$port" "$upstream" "$rtt" >"$work/proxy.out" 2>>"$work/proxy.err" &
  pids+=("$!")
  for _ in $(seq 300); do grep -q listening "$work/proxy.out" && break; sleep 0.1; done
  service="$scheme://127.0.0.1:$port"
}

# Opens nginx's kept-alive connections to the sandbox before anything is timed, so that no
# burst of new ones meets the sandbox's short listening queue (see start_tls_proxy).
warm_up() {
  [ -n "${tls_origin:-}" ] || return 0
  for _ in 1 2 3; do
    seq 1 64 | sed "s|.*|url = \"$tls_origin/api/artist/&\"|" |
      curl -s --cacert "$tls_ca" --parallel --parallel-max 32 -K - >/dev/null 2>&1 || true
  done
}

export HOME="$work/home"
mkdir -p "$HOME"
configure() {  # origin
  printf 'access_token: ""\napi_host: %s\nrefresh_token: sandbox-refresh-token\nretries_delay_ms: 500\nretries_max: 3\n' \
    "$1" >"$HOME/.sonaris"
  chmod 600 "$HOME/.sonaris"
  "$sn" artists metadata --id=1 >/dev/null  # the token, once
  token=$(sed -n 's/^access_token: //p' "$HOME/.sonaris" | tr -d '"')
}
# The chain without the proxy: client -> nginx (TLS, HTTP/2) -> sandbox, or the sandbox alone
# without nginx. Sets $service and $token.
start_direct() {
  stop_servers
  start_sandbox
  service=$origin
  if command -v nginx >/dev/null; then
    start_tls_proxy
    warm_up
    service=$tls_origin
    export CURL_CA_BUNDLE=$tls_ca
  fi
  configure "$service"
}
# curl's configuration for the lookups of the ids in a file: the CA, the token (a header given
# in the file goes with every address, once), an address per id.
curl_config() {  # ids output
  : >"$2"
  [ -n "${tls_ca:-}" ] && printf 'cacert = "%s"\n' "$tls_ca" >>"$2"
  printf 'header = "Authorization: Bearer %s"\n' "$token" >>"$2"
  sed "s|.*|url = \"$service/api/artist/&\"|" "$1" >>"$2"
}
seq 1 "$lines" >"$work/ids.txt"
head -100 "$work/ids.txt" >"$work/ids100.txt"

calc() { awk "BEGIN { print $1 }"; }
load() { cut -d' ' -f1 /proc/loadavg; }
declare -A times cpus loads
timed() {  # name scale command...: wall and CPU seconds (user + system) times scale, the load
  local name=$1 scale=$2
  shift 2
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" || true
  read -r wall user system <"$work/time"
  times[$name]+="$(calc "$wall * $scale") "
  cpus[$name]+="$(calc "($user + $system) * $scale") "
  loads[$name]+="$(load) "
}
run_case() {  # name
  case "$1" in
    batch) timed batch 1 sh -c "exec '$sn' batch --parallel $parallel --each 'artists metadata --id={}' '$work/ids.txt' >'$work/out.batch' 2>/dev/null" ;;
    xargs) timed xargs 1 sh -c "xargs -P $parallel -I{} sh -c \"'$sn' artists metadata --id={} >/dev/null 2>&1 || echo {} >>'$work/lost'\" <'$work/ids.txt'" ;;
    loop) timed loop "$lines / 100" sh -c "while read -r id; do '$sn' artists metadata --id=\"\$id\" >/dev/null 2>&1; done <'$work/ids100.txt'" ;;
    curl) timed curl 1 sh -c "exec curl -s --parallel --parallel-max $parallel -K '$work/curl.cfg' >/dev/null 2>&1" ;;
  esac
}
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
spread() { tr ' ' '\n' | grep -v '^$' | sort -g | awk 'NR==1{lo=$1} {hi=$1} END {printf "%.2f-%.2f", lo, hi}'; }

if [[ $parts == *" lookups "* ]]; then
start_chain
warm_up
export CURL_CA_BUNDLE=${tls_ca:-}  # which sn, like curl, reads before SSL_CERT_FILE
configure "$service"
curl_config "$work/ids.txt" "$work/curl.cfg"

cases=(batch curl xargs loop)
for r in $(seq "$rounds"); do
  for i in "${!cases[@]}"; do
    c=${cases[$(((i + r) % ${#cases[@]}))]}
    if [ "$c" = batch ] && [ -n "${tls_log:-}" ]; then
      : >"$tls_log"  # so that it holds the batch's own requests
      run_case "$c"
      batch_log=$(awk '{print $1, $2}' "$tls_log" | sort | uniq -c |
        awk '{printf "%s%s requests on connection %s (%s)", (NR > 1 ? ", " : ""), $1, $2, $3}')
    else
      run_case "$c"
    fi
  done
done
floor=$(calc "$lines / $parallel * $rtt / 1000 + 2 * $rtt / 1000")
echo "service: $service (nginx, TLS, HTTP/2) through a proxy adding ${rtt} ms of round trip; $lines lookups, $parallel at once; $rounds rounds"
printf 'floor %.2f s (%s / %s round trips of %s ms, and two for the handshake)\n' "$floor" "$lines" "$parallel" "$rtt"
for c in "${cases[@]}"; do
  m=$(echo "${times[$c]}" | median)
  printf '  %-6s wall %7.2f s (spread %s, load %s)  %5.2f× floor  CPU %.2f s (spread %s)\n' "$c" "$m" \
    "$(echo "${times[$c]}" | spread)" "$(echo "${loads[$c]}" | spread)" "$(calc "$m / $floor")" \
    "$(echo "${cpus[$c]}" | median)" "$(echo "${cpus[$c]}" | spread)"
done
echo "  (loop: timed on 100 lines, scaled to $lines)"
printf '  sn batch records with status 200 in the last round: %s of %s\n' "$(grep -c '"status":200' "$work/out.batch" || true)" "$lines"
echo "  nginx's log of the last batch: ${batch_log:-none}"
m_batch=$(echo "${times[batch]}" | median)
printf 'goals: batch/floor %.2f (<= 1.25); loop/batch %.1f (>= 30); xargs/batch %.1f (>= 5); batch/curl %.2f (<= 1.1); CPU batch/curl %.2f (<= 1)\n' \
  "$(calc "$m_batch / $floor")" "$(calc "$(echo "${times[loop]}" | median) / $m_batch")" \
  "$(calc "$(echo "${times[xargs]}" | median) / $m_batch")" "$(calc "$m_batch / $(echo "${times[curl]}" | median)")" \
  "$(calc "$(echo "${cpus[batch]}" | median) / $(echo "${cpus[curl]}" | median)")"

fi

# Against a service that allows 20 requests a second: sn batch as it is, then with --rate 20.
if [[ $parts == *" rate "* ]]; then
stop_servers
start_chain --rate-limit 20
export CURL_CA_BUNDLE=${tls_ca:-}  # which sn, like curl, reads before SSL_CERT_FILE
configure "$service"
for rate in 0 20; do
  # The lookup that fetched the token, or the last batch, counts in the service's second:
  # each batch is timed against a limit of its own.
  sleep 1
  /usr/bin/time -f '%e' -o "$work/time" "$sn" batch --parallel "$parallel" --rate "$rate" \
    --each 'artists metadata --id={}' "$work/ids.txt" >"$work/out.rate" 2>"$work/err.rate" || true
  printf 'rate limit 20/s, sn batch --rate %s: %s s (goal <= %s s), %s of %s lines without a 200; load %s\n  %s\n' \
    "$rate" "$(cat "$work/time")" "$(calc "$lines / 20 * 1.15")" "$(grep -vc '"status":200' "$work/out.rate" || true)" \
    "$lines" "$(load)" "$(tail -1 "$work/err.rate")"
done
rm -f "$work/lost"
sleep 1
head -200 "$work/ids.txt" | xargs -P "$parallel" -I{} sh -c "'$sn' artists metadata --id={} >/dev/null 2>&1 || echo {} >>'$work/lost'"
printf 'rate limit 20/s: xargs -P %s sn lost %s of 200 lines; load %s\n' "$parallel" \
  "$(cat "$work/lost" 2>/dev/null | wc -l)" "$(load)"

fi

# CPU per request: the instructions (callgrind, which the load does not move) of 100 and of
# $lines lookups straight to nginx (or the sandbox), for sn batch and curl --parallel; the
# difference over the lookups between is what each further lookup costs. Both counts are of
# $parallel transfers at once, so that both pay the same set-up of as many handles.
if [[ $parts == *" cpu "* ]]; then
start_direct
instructions() {  # command...: the instructions callgrind counted, children not followed
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" >/dev/null 2>"$work/callgrind.err" || true
  sed -n 's/^summary: //p' "$work/callgrind.out"
}
declare -A counts
for n in 100 "$lines"; do
  ids=$work/ids.txt
  [ "$n" = 100 ] && ids=$work/ids100.txt
  curl_config "$ids" "$work/curl$n.cfg"
  counts[sn$n]=$(instructions "$sn" batch --parallel "$parallel" --each 'artists metadata --id={}' "$ids")
  counts[curl$n]=$(instructions curl -s --parallel --parallel-max "$parallel" -K "$work/curl$n.cfg")
done
for c in sn curl; do
  printf 'CPU, %s: %s instructions for 100 lookups, %s for %s; %s per further lookup\n' "$c" \
    "${counts[${c}100]}" "${counts[$c$lines]}" "$lines" \
    "$(calc "(${counts[$c$lines]} - ${counts[${c}100]}) / ($lines - 100)")"
done
fi

# Memory: the peak of a batch of $big lines against that of $lines lines, without the proxy.
if [[ $parts == *" memory "* ]]; then
start_direct
seq 1 "$big" >"$work/big.txt"
declare -A peaks
for r in 1 2 3; do
  for input in ids big; do
    [ "$input" = big ] && [ "$r" -gt 1 ] && continue
    /usr/bin/time -f '%M' -o "$work/time" "$sn" batch --parallel "$parallel" \
      --each 'artists metadata --id={}' "$work/$input.txt" >/dev/null 2>"$work/err.mem" || true
    peaks[$input]+="$(cat "$work/time") "
    [ "$input" = big ] && big_summary=$(tail -1 "$work/err.mem")
  done
done
p_small=$(echo "${peaks[ids]}" | median)
p_big=$(echo "${peaks[big]}" | median)
printf 'memory: %s lines peak %s KiB (spread %s), %s lines %s KiB: %.2f× (goal <= 1.2); load %s\n  %s\n' \
  "$lines" "$p_small" "$(echo "${peaks[ids]}" | spread)" "$big" "$p_big" "$(calc "$p_big / $p_small")" "$(load)" \
  "$big_summary"
fi
