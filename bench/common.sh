# What the benchmark scripts share, sourced by bench/run.sh and bench/batch.sh from the
# repository's root: a work folder, the servers they start (killed on exit), sn-sandbox, and
# nginx serving TLS and HTTP/2 in front of it. Needs $sandbox, the sn-sandbox to run.

# Outputs go to memory (tmpfs) when the machine has it. On a disk the file system writes
# back each run's output while the next runs, on the same two processors: the figures
# then measure the disk and grow with the size of the output, which for sn is fixed by
# its indented format (21 MB against curl's 13 MB here), not by its own work.
work=$(mktemp -d -p /dev/shm sn-bench.XXXXXX 2>/dev/null || mktemp -d)
pids=()
stop_servers() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
cleanup() {
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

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

# Starts nginx with TLS (a CA made for the run) and HTTP/2 in front of $origin on a free port
# of 127.0.0.1; sets $tls_origin and $tls_ca. The arguments are more directives for its
# server block (gzip, say). Its access log, $tls_log, holds "connection protocol status
# target time taken" for each request. Needs nginx and openssl.
start_tls_proxy() {
  local dir="$work/tls-${#pids[@]}"
  mkdir -p "$dir/tmp"
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=sn bench CA" \
    -keyout "$dir/ca.key" -out "$dir/ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$dir/server.key" \
    -out "$dir/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1\n' >"$dir/san.ext"
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" \
    -CAcreateserial -days 1 -extfile "$dir/san.ext" -out "$dir/server.pem" 2>/dev/null
  local port
  port=$(free_port)
  cat >"$dir/nginx.conf" <<CONF
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
  log_format conn '\$connection \$server_protocol \$status \$request_uri \$request_time';
  access_log $dir/access.log conn;
  client_body_temp_path $dir/tmp/body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
  # Kept alive: the sandbox's listening queue holds 5 connections, and a burst of new ones
  # beyond that waits a second for the SYN to be sent again.
  upstream origin { server ${origin#http://}; keepalive 64; }
  server {
    listen 127.0.0.1:$port ssl http2;
    http2_max_concurrent_streams 128;
    keepalive_requests 100000;
    ssl_certificate $dir/server.pem;
    ssl_certificate_key $dir/server.key;
    $*
    location / {
      proxy_pass http://origin;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      # Passed on as it comes, so that no temporary file (which the workers, not root, would
      # write in this run's private folder) stands between the sandbox and the client.
      proxy_buffering off;
    }
  }
}
CONF
  nginx -c "$dir/nginx.conf" -p "$dir" -e "$dir/error.log"
  for _ in $(seq 100); do [ -s "$dir/nginx.pid" ] && break; sleep 0.1; done
  pids+=("$(cat "$dir/nginx.pid")")
  tls_origin="https://127.0.0.1:$port"
  tls_ca="$dir/ca.pem"
  tls_log="$dir/access.log"
}
