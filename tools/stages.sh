# shellcheck shell=bash
# Shows which stage ./dev is in, says what to do when one fails, and cleans up at the end.

stage_name=
stage_advice=
cleanups=()

# stage NAME ADVICE
stage() {
  stage_name=$1
  stage_advice=$2
  printf '==> %s\n' "$1"
}

# Runs a command and shows its output only when it fails.
quietly() {
  "$@" >"$BUILD/stage.log" 2>&1 && return
  cat "$BUILD/stage.log" >&2
  return 1
}

# Has a function run when ./dev ends, before those that were named earlier.
at_exit() {
  cleanups=("$1" "${cleanups[@]}")
}

finish() {
  local status=$? cleanup
  for cleanup in "${cleanups[@]}"; do "$cleanup" || true; done
  if ((status != 0)) && [[ -n $stage_name ]]; then
    printf '\nFailed: %s\n%s\n' "$stage_name" "$stage_advice" >&2
  fi
  exit "$status"
}

trap finish EXIT
trap 'exit 130' INT TERM HUP
