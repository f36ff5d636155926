#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libqt6opengl6-dev libgl-dev libqt6svg6
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libfmt-dev
  unicode-data libbz2-dev
  locales
  xvfb xauth fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
have_root() {
  [ ${#sudo_cmd[@]} -eq 0 ] || command -v sudo >/dev/null
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  have_root || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The log tests write Chinese text in a double-byte code page; they skip
# when this locale is missing.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gbk$'; then
  if have_root; then
    "${sudo_cmd[@]}" localedef -i zh_CN -f GBK zh_CN.GBK || echo "could not generate zh_CN.GBK" >&2
  else
    echo "zh_CN.GBK missing and no root: the GBK log tests will skip" >&2
  fi
fi
