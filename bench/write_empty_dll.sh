#!/usr/bin/env bash
# write_empty_dll.sh OBJDUMP DLL OUTPUT: the C source of a DLL that imports all that DLL imports,
# and has nothing else but an AppInit.
set -euo pipefail

names=$("$1" -p "$2" | awk '/DLL Name:/ { listing = 1 } /^$/ { listing = 0 }
  listing && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' | sort -u)
{
  for name in $names; do echo "extern void* __imp_$name;"; done
  echo '__declspec(dllexport) void* const imports[] = {'
  for name in $names; do echo "    &__imp_$name,"; done
  echo '};'
  echo '__declspec(dllexport) int AppInit(void) { return 1; }'
} >"$3"
