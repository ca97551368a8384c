# Shared by run.sh and test.sh: installs what is missing from Debian's packages and builds.

set -euo pipefail

QUENDALE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages the program needs to build and run.
QUENDALE_PACKAGES=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins
  libsqlite3-dev libzip-dev libssl-dev fonts-liberation librsvg2-bin libxlsxwriter-dev pkg-config
  libzint-dev
)
# What the test suite needs on top.
# python3-openpyxl reads exported workbooks back as a spreadsheet program would; Xvfb, openbox,
# xprop (x11-utils) and Xlib give the stacking-order test a real display with a window manager;
# libzxing-dev reads the printed labels' codes back as a scanner would.
QUENDALE_TEST_PACKAGES=(libgtest-dev poppler-utils python3-openpyxl xvfb openbox x11-utils libx11-dev
  libzxing-dev)
# The format and static checks.
QUENDALE_LINT_PACKAGES=(clang-format clang-tidy git)
# What building and checking the Debian package needs on top (scripts/package.sh, package_check.sh).
QUENDALE_PACKAGING_PACKAGES=(dpkg-dev fakeroot file lintian desktop-file-utils appstream)
# What bench/run.sh needs on top: an X display with a window manager, and Xlib for timing
# start-up from outside the program; sqlite3, a baseline of the spreadsheet import and of the
# automatic copy; cairo, whose PDF surface is a baseline of the report.
QUENDALE_BENCH_PACKAGES=(xvfb openbox libx11-dev sqlite3 libcairo2-dev)

install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# build_tree DIR BUILD_TYPE [cmake options...]
build_tree() {
  local dir="$1" type="$2"
  shift 2
  cmake -S "$QUENDALE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" --parallel
}
