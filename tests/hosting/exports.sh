#!/usr/bin/env bash
# The library exports its four entry points and nothing else. A local symbol that a build keeps in the
# dynamic table (the address sanitizer's does) is not an export.
set -euo pipefail
actual=$(readelf --dyn-syms -W "$1" | awk '$5 != "LOCAL" && $7 != "UND" && $8 != "" && $1 ~ /^[0-9]+:$/ {print $8}' |
  sed 's/@.*//' | sort -u | tr '\n' ' ')
expected="DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer "
if [ "$actual" != "$expected" ]; then
  echo "exports: $actual" >&2
  exit 1
fi
