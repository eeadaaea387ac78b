# shellcheck shell=bash
# The Debian packages ./play and ./run-tests install (as root, with apt-get),
# and how they are installed: both source this file, so what the game needs
# is written once.

# What the game needs to build and to open its window. The build will not
# configure without the test framework, so it is here too.
THARN_GAME_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libsdl2-dev)
# What only the tests need: the sanitizer and fuzz builds, the format check,
# the benchmarks, the window tests under Xvfb, and the desktop installer,
# which is built with MinGW-w64 and tried under Wine.
THARN_TEST_PACKAGES=(clang clang-format libclang-rt-14-dev libgmock-dev libbenchmark-dev libpng-dev xvfb xauth
                     g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
                     wine wine64 gcab cabextract)

tharn_installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed ]]; }

# Prints those of the packages named that are not installed, one a line.
tharn_missing_packages() {
  local p
  for p; do
    tharn_installed "$p" || echo "$p"
  done
}

# Another install may hold one of apt's locks. apt waits for the package
# database's (DPkg::Lock::Timeout) but refuses the others at once, so a
# refused lock is tried again, within the same ten minutes.
tharn_apt_get() {
  local deadline=$((SECONDS + 600)) errors
  errors=$(mktemp)
  until apt-get -qq -o DPkg::Lock::Timeout=600 "$@" 2>"$errors"; do
    if ! grep -q "Could not get lock" "$errors" || ((SECONDS >= deadline)); then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    sleep 5
  done
  rm -f "$errors"
}

# Installs the packages named (as root); WHO names the script in what it says.
# What cannot be had is left for the caller to find with tharn_missing_packages.
tharn_install_packages() {
  local who=$1 p
  shift
  echo "$who: installing $*"
  export DEBIAN_FRONTEND=noninteractive
  tharn_apt_get update || echo "$who: apt-get update failed" >&2
  if ! tharn_apt_get install -y --no-install-recommends "$@" >/dev/null; then
    # One package that cannot be had must not keep the others out.
    for p; do
      if ! tharn_installed "$p"; then
        tharn_apt_get install -y --no-install-recommends "$p" >/dev/null || true
      fi
    done
  fi
}
