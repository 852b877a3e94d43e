#!/usr/bin/env bash
# The library exports its four entry points and nothing else.
set -euo pipefail
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')
expected="DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer "
if [ "$actual" != "$expected" ]; then
  echo "exports: $actual" >&2
  exit 1
fi
