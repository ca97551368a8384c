#!/usr/bin/env bash
# Builds the Debian package build/package/quendale_<version>_amd64.deb: a Release build with
# Debian's hardening flags, installed by CMake's install rules and packed by CPack.
# Usage: scripts/package.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}" "${QUENDALE_PACKAGING_PACKAGES[@]}"
tree="$QUENDALE_ROOT/build/package-tree"
out="$QUENDALE_ROOT/build/package"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS: the fortify define travels with the compiler flags.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
build_tree "$tree" Release -DQUENDALE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
rm -f "$out"/quendale_*.deb
(cd "$tree" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/quendale_*_amd64.deb
