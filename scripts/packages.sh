# Debian packages the build needs, and a function that installs the missing ones.
# Sourced by ./test and ./play.

PELUMIA_BUILD_PACKAGES=(
  cmake ninja-build pkg-config clang libclang-rt-14-dev g++
  libsdl2-dev libasound2-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libmpg123-dev
  libfreetype-dev libfontconfig-dev fonts-nanum libpng-dev
)
PELUMIA_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev)

# Installs whichever of the given packages are missing; does nothing (and needs
# no network) when all are there.
pelumia_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These Debian packages are needed: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
