#!/bin/sh
# Installs the Debian packages that building, testing and formatting sn need
# (CONTRIBUTING.md asks for clang-format; the completion tests for the shells;
# the package's check for lintian; nginx, for the benchmark's runs over TLS and
# the test of a batch over one HTTP/2 connection).
# Quiet and without network access when everything is already present.
set -eu

# libcurl's headers are the same for each of its TLS builds; sn opens the GnuTLS
# one (libcurl3-gnutls) at run time.
packages="g++ cmake ninja-build pkg-config libcurl4-openssl-dev libcurl3-gnutls libsimdjson-dev \
libyaml-cpp-dev libgtest-dev libgmock-dev libcpp-httplib-dev libssl-dev zlib1g-dev \
python3 curl jq clang libclang-rt-14-dev dpkg-dev file groff-base man-db \
zsh fish bash-completion clang-format lintian nginx-light"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  # shellcheck disable=SC2086
  $sudo_cmd apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
