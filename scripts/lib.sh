# Shared by the scripts: install what is missing, configure and build a preset.
# shellcheck shell=bash
VYM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VYM_PRESET=${VYM_PRESET:-release}

vym_install_packages() {
  local missing=() pkg
  while read -r pkg; do
    [ -z "$pkg" ] || [ "${pkg#\#}" != "$pkg" ] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done <"$VYM_ROOT/scripts/packages.txt"
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

vym_build() {
  local preset=${1:-$VYM_PRESET}
  cd "$VYM_ROOT" || return 1
  cmake --preset "$preset" >/dev/null || return 1
  cmake --build --preset "$preset" -- -l 8 || return 1
}

vym_bin() { echo "$VYM_ROOT/build/${VYM_PRESET}/bin"; }
