#!/usr/bin/env bash
# Many questions in one run: 1,000 `artists metadata` lookups through a proxy that adds a
# round trip of 50 ms, with nginx (TLS, HTTP/2) in front of sn-sandbox. Compares sn batch
# with xargs -P 16 sn, a loop of sn (timed on 100 lines, scaled) and curl --parallel given
# the same addresses and token; then 1,000 lookups against --rate-limit 20. Rounds run every
# command once in rotating order; medians, spreads and the load average are printed.
#
#   SN_BIN=build/sn SANDBOX_BIN=build/sandbox/sn-sandbox ./bench/batch.sh
#   SN_BATCH_ROUNDS=3 SN_BATCH_LINES=1000 SN_BATCH_RTT_MS=50   (the defaults)
set -euo pipefail
cd "$(dirname "$0")/.."
sn=$(realpath "${SN_BIN:-build/sn}")
sandbox=$(realpath "${SANDBOX_BIN:-build/sandbox/sn-sandbox}")
rounds=${SN_BATCH_ROUNDS:-3}
lines=${SN_BATCH_LINES:-1000}
rtt=${SN_BATCH_RTT_MS:-50}
parallel=16

work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() {  # file pattern
  for _ in $(seq 300); do grep -q "$2" "$1" 2>/dev/null && return; sleep 0.1; done
  echo "not started: $1" >&2; exit 1
}

# The chain: client -> latency proxy -> nginx (TLS, HTTP/2) -> sandbox; without nginx the
# proxy talks to the sandbox over plain HTTP.
start_chain() {  # sandbox options...
  local sb_port ng_port px_port
  sb_port=$(free_port)
  "$sandbox" --port "$sb_port" "$@" >"$work/sandbox.out" &
  pids+=("$!")
  wait_for "$work/sandbox.out" "listening"
  upstream="127.0.0.1:$sb_port"
  scheme=http
  if command -v nginx >/dev/null; then
    ng_port=$(free_port)
    [ -f "$work/cert.pem" ] || openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
      -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
    mkdir -p "$work/nginx/logs"
    cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 4096; }
http {
  log_format conn '\$connection \$server_protocol \$status \$request_uri';
  access_log $work/nginx/logs/access.log conn;
  client_body_temp_path $work/nginx; proxy_temp_path $work/nginx;
  upstream sandbox { server $upstream; keepalive 64; }
  server {
    listen 127.0.0.1:$ng_port ssl http2;
    http2_max_concurrent_streams 128;
    keepalive_requests 100000;
    ssl_certificate $work/cert.pem;
    ssl_certificate_key $work/key.pem;
    location / { proxy_pass http://sandbox; proxy_http_version 1.1; proxy_set_header Connection ""; }
  }
}
CONF
    nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
    pids+=("$!")
    sleep 0.5
    upstream="127.0.0.1:$ng_port"
    scheme=https
  fi
  px_port=$(free_port)
  python3 bench/latency_proxy.py "$px_port" "$upstream" "$rtt" >"$work/proxy.out" &
  pids+=("$!")
  wait_for "$work/proxy.out" "listening"
  origin="$scheme://127.0.0.1:$px_port"
}

export HOME="$work/home" SSL_CERT_FILE="$work/cert.pem"
mkdir -p "$HOME"
configure() {
  printf 'access_token: ""\napi_host: %s\nrefresh_token: sandbox-refresh-token\nretries_delay_ms: 500\nretries_max: 3\n' \
    "$origin" >"$HOME/.sonaris"
  chmod 600 "$HOME/.sonaris"
  "$sn" artists metadata --id=1 >/dev/null  # the token, once
}
seq 1 "$lines" >"$work/ids.txt"
head -100 "$work/ids.txt" >"$work/ids100.txt"

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
declare -A times
run_case() {  # name
  local start end
  start=$(now)
  case "$1" in
    batch) "$sn" batch --parallel "$parallel" --each 'artists metadata --id={}' "$work/ids.txt" >"$work/out.batch" 2>/dev/null || true ;;
    xargs) xargs -P "$parallel" -I{} sh -c "'$sn' artists metadata --id={} >/dev/null 2>&1 || echo {} >>'$work/lost'" <"$work/ids.txt" ;;
    loop) while read -r id; do "$sn" artists metadata --id="$id" >/dev/null 2>&1 || true; done <"$work/ids100.txt" ;;
    curl) curl -s --parallel --parallel-max "$parallel" -K "$work/curl.cfg" >/dev/null ;;
  esac
  end=$(now)
  local t
  t=$(calc "$end - $start")
  [ "$1" = loop ] && t=$(calc "$t * $lines / 100")
  times[$1]+="$t "
}
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
spread() { tr ' ' '\n' | grep -v '^$' | sort -g | awk 'NR==1{lo=$1} {hi=$1} END {printf "%.2f-%.2f", lo, hi}'; }

start_chain
configure
token=$(sed -n 's/^access_token: //p' "$HOME/.sonaris" | tr -d '"')
: >"$work/curl.cfg"
while read -r id; do
  printf 'url = "%s/api/artist/%s"\nheader = "Authorization: Bearer %s"\n' "$origin" "$id" "$token" >>"$work/curl.cfg"
  [ "$scheme" = https ] && printf 'cacert = "%s"\n' "$work/cert.pem" >>"$work/curl.cfg"
done <"$work/ids.txt"

cases=(batch xargs curl loop)
for r in $(seq "$rounds"); do
  for i in "${!cases[@]}"; do
    run_case "${cases[$(((i + r) % ${#cases[@]}))]}"
  done
done
floor=$(calc "$lines / $parallel * $rtt / 1000 + 2 * $rtt / 1000")
echo "service: $scheme through a proxy adding ${rtt} ms of round trip; $lines lookups; $rounds rounds; load $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'floor %.2f s\n' "$floor"
for c in "${cases[@]}"; do
  m=$(echo "${times[$c]}" | median)
  printf '  %-8s median %7.2f s  (spread %s)  %.2f× floor\n' "$c" "$m" "$(echo "${times[$c]}" | spread)" "$(calc "$m / $floor")"
done
if [ -f "$work/nginx/logs/access.log" ]; then
  echo "  connections nginx saw for the batch's last round: $(grep -c ' /api/artist/' "$work/nginx/logs/access.log" >/dev/null; awk '{print $1}' "$work/nginx/logs/access.log" | sort -u | wc -l) (all cases)"
fi

# Against a service that allows 20 requests a second.
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=()
start_chain --rate-limit 20
configure
start=$(now)
"$sn" batch --parallel "$parallel" --each 'artists metadata --id={}' "$work/ids.txt" >"$work/out.rate" 2>"$work/err.rate" || true
end=$(now)
printf 'rate limit 20/s: sn batch %.1f s (goal <= %.1f s), %s lines without a 200; load %s\n' \
  "$(calc "$end - $start")" "$(calc "$lines / 20 * 1.15")" \
  "$(grep -vc '"status":200' "$work/out.rate" || true)" "$(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$work/lost"
head -200 "$work/ids.txt" | xargs -P "$parallel" -I{} sh -c "'$sn' artists metadata --id={} >/dev/null 2>&1 || echo {} >>'$work/lost'"
printf 'rate limit 20/s: xargs -P %s sn lost %s of 200 lines\n' "$parallel" "$(wc -l <"$work/lost" 2>/dev/null || echo 0)"
