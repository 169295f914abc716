# shellcheck shell=bash
# Installs the Debian packages that the project uses and fetches what is built from source.

PACKAGES=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest cmake ninja-build dpkg-dev patch
  clang-format clang-tidy
  wine wine64 xvfb xauth xcompmgr fonts-wqy-zenhei imagemagick
  # Without it, a Wine process now and then finds its fixed addresses taken and cannot start.
  wine64-preloader
  osslsigncode openssl aria2
  # What the unpacked nginx and vsftpd link against.
  libcrypt1 libpcre2-8-0 libssl3 zlib1g libcap2 libpam0g libwrap0
)
DEPS=$BUILD/deps

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local package missing=()
  for package in "${PACKAGES[@]}"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] ||
      missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0
  stage "Installing ${missing[*]}" \
    "This needs Debian 12, its package servers, and root or sudo. Or install them by hand."
  # One unreachable source of the machine's must not stop us; the install fails if it mattered.
  quietly as_root apt-get update || true
  quietly as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install --yes --no-install-recommends "${missing[@]}"
}

# apt-get with package lists of its own under build/, so the machine's stay as they are.
private_apt() {
  apt-get -o "Dir::Etc::sourcelist=$DEPS/apt/sources.list" \
    -o "Dir::Etc::sourceparts=$DEPS/apt/sources.list.d" \
    -o "Dir::State::lists=$DEPS/apt/lists" -o "Dir::Cache=$DEPS/apt/cache" \
    -o "APT::Sandbox::User=$(id -un)" "$@"
}

# Copies the machine's package sources, each with a twin for source packages.
prepare_private_apt() {
  local file
  mkdir -p "$DEPS"/apt/{sources.list.d,lists/partial,cache/archives/partial}
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
    [[ -r $file ]] || continue
    sed -E -e '/^deb-src /d' -e 's/^deb (.*)/deb \1\ndeb-src \1/' \
      -e 's/^Types:.*/Types: deb deb-src/' "$file" >"$DEPS/apt/${file#/etc/apt/}"
  done
  private_apt update >"$DEPS/apt/update.log" 2>&1 || true
}

# The servers are unpacked, not installed: installing would start them, open to the network.
fetch_sources() (
  local package
  mkdir "$DEPS/download" && cd "$DEPS/download" || exit
  private_apt source --download-only tinyxml minizip expat && private_apt download nginx vsftpd ||
    exit
  for package in tinyxml minizip expat; do dpkg-source -x "$package"_*.dsc "$DEPS/$package" || exit; done
  # Debian's own build switches TinyXML's stream interface on. It would bring the C++ locales into
  # the DLL: half its size, and handles that outlive it. The security patches stay.
  patch --reverse -p1 -d "$DEPS/tinyxml" -i debian/patches/enforce-use-stl.patch || exit
  for package in nginx vsftpd; do dpkg -x "$package"_*.deb "$DEPS/$package" || exit; done
)

ensure_sources() {
  # A folder fetched before expat was needed lacks it.
  [[ -f $DEPS/complete && -d $DEPS/expat ]] && return
  stage "Fetching TinyXML, minizip, expat, nginx and vsftpd from Debian" \
    "Check that Debian's package servers can be reached; see build/deps/apt/update.log."
  rm -rf "$DEPS"
  prepare_private_apt
  quietly fetch_sources
  rm -rf "$DEPS/apt" "$DEPS/download"
  touch "$DEPS/complete"
}
