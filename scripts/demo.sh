#!/bin/sh
# Sets up and builds sn, then shows a few commands at work against sn-sandbox, a local
# stand-in for the Sonaris API on 127.0.0.1. Everything runs in a throwaway home
# directory: your own ~/.sonaris is never read or written.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh
# A build folder of its own: ./scripts/test.sh configures build/ with other settings, and
# sharing one would rebuild everything, and make CMake complain, each time the other ran.
build=build-demo
cmake -S . -B "$build" -G Ninja >/dev/null
# Only what the demo runs.
cmake --build "$build" --target sn sn-sandbox

home=$(mktemp -d)
sandbox_pid=""
cleanup() {
  if [ -n "$sandbox_pid" ]; then
    kill "$sandbox_pid" 2>/dev/null || true
    wait "$sandbox_pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The first access token serves six requests; the seventh command finds it expired and
# shows, in debug mode, sn fetching a new one and retrying.
"$build/sandbox/sn-sandbox" --token-uses 6 >"$home/sandbox.out" &
sandbox_pid=$!
origin=""
for _ in $(seq 100); do
  origin=$(sed -n 's/^sn-sandbox listening on //p' "$home/sandbox.out")
  [ -n "$origin" ] && break
  sleep 0.1
done
if [ -z "$origin" ]; then
  echo "sn-sandbox did not start" >&2
  exit 1
fi

cat >"$home/.sonaris" <<CONFIG
access_token: ""
api_host: $origin
refresh_token: sandbox-refresh-token
retries_delay_ms: 100
retries_max: 1
CONFIG
chmod 600 "$home/.sonaris"

title_on="" title_off="" command_on=""
if [ -t 1 ] && [ -z "${NO_COLOR:-}" ] && [ "${TERM:-}" != "dumb" ]; then
  title_on=$(printf '\033[1;36m') title_off=$(printf '\033[0m') command_on=$(printf '\033[1m')
fi

# Prints a title and the command line, then runs sn with the throwaway home. A failing sn
# does not end the demo: its exit status is shown instead.
show() {
  title=$1
  shift
  printf '\n%s== %s%s\n%s$ sn' "$title_on" "$title" "$title_off" "$command_on"
  for arg in "$@"; do
    case $arg in
      *" "*) printf " '%s'" "$arg" ;;
      *) printf ' %s' "$arg" ;;
    esac
  done
  printf '%s\n' "$title_off"
  status=0
  HOME="$home" "$build/sn" "$@" || status=$?
  [ "$status" -eq 0 ] || printf '(sn exited with status %s)\n' "$status"
}

echo "sn-sandbox is serving a made-up Sonaris catalogue at $origin"
show "Search the catalogue for an artist" search "tomas velde" --type=artists --limit=2
show "One artist's metadata" artists metadata --id=1054
show "Spotify editorial playlists from Sweden, by followers" \
  playlists list --platform=spotify --editorial=true --code2=SE --sortColumn=followers --limit=2
show "Tracks with over a million Spotify plays, most played first" \
  tracks list --min_spotify_plays=1000000 --sortColumn=spotify_plays --limit=2
show "An artist's four- and five-star milestones on Spotify or Deezer (list flags)" \
  artists milestones --id=1054 --stars=4,5 --platforms=spotify,deezer --limit=2
show "A genre by its id" genres get --id=462945
show "The access token has expired: --debug shows sn renewing it and retrying" \
  --debug tracks metadata --id=7234567
show "A date not written YYYY-MM-DD is refused with status 400, as the service would; sn \
retries once (retries_max: 1), prints the answer and exits 1" \
  artists fan-metrics --id=1054 --platform=spotify --since=2025/06/01
echo
echo "Done. Your own ~/.sonaris was not touched."
