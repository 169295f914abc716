# shellcheck shell=bash
# ./dev format and ./dev lint.

# What each folder of src/ may include besides itself.
declare -A LAYERS_BELOW=(
  [win]=''
  [util]='win'
  [download]='util|win'
  [notify]='download|util|win'
  [ui/draw]='util|win'
  [ui/core]='ui/draw|util|win'
  [ui/controls]='ui/core|ui/draw|util|win'
  [ui/builder]='ui|util|win'
  [update]='notify|download|ui|util|win'
  [dll]='update|notify|download|util|win'
)

list_sources() {
  find . -path ./build -prune -o \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -print0
}

check_format() {
  stage "Checking the formatting" "Run ./dev format."
  list_sources | xargs -0 clang-format --dry-run --Werror
}

check_layers() {
  stage "Checking the layers" "An include above runs upwards: move the shared piece down instead."
  local layer allowed status=0
  for layer in "${!LAYERS_BELOW[@]}"; do
    allowed=$layer${LAYERS_BELOW[$layer]:+|${LAYERS_BELOW[$layer]}}
    if grep -rsnP "^#include \"(?!($allowed)/).*/" "src/$layer"; then status=1; fi
  done
  return "$status"
}

check_com_owners() {
  stage "Checking COM owners" "ComPtr::Attach adds a reference of its own: use win::AdoptCom."
  ! grep -rsnP '(\.|->)Attach\(' src
}

command_format() {
  ensure_packages
  if [[ ${1:-} == --check ]]; then
    check_format
  else
    list_sources | xargs -0 clang-format -i
  fi
}

command_lint() {
  ensure_packages
  check_layers
  check_com_owners
  check_format
  # clang cannot read GCC's precompiled headers, so it gets compile commands without them.
  configure lint
  stage "Running clang-tidy" "Mend the findings above; ./dev lint FILE checks one file again."
  quietly cmake --preset lint
  local headers
  headers=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include/c++
  if (($# > 0)); then printf '%s\0' "$@"; else list_sources; fi | grep -z '\.cpp$' |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy --quiet -p "$BUILD/lint" \
      --extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-Wno-everything \
      "--extra-arg=-isystem$headers" "--extra-arg=-isystem$headers/x86_64-w64-mingw32" \
      2> >(grep -v ' generated\.$' >&2)
}
