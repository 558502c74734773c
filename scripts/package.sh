#!/usr/bin/env bash
# Builds the Debian package as a distribution would: Debian's own compiler and linker flags
# (dpkg-buildflags, with every hardening feature: fortify, stack protector, PIE, full RELRO with
# bindnow), no tests, installed under /usr, stripped by CPack. Prints the path of the .deb.
# The build goes to build/package, or to the folder given as the first argument.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" >&2
dir="${1:-$root/build/package}"

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CFLAGS="$(dpkg-buildflags --get CFLAGS)"
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# CMake takes CFLAGS, CXXFLAGS and LDFLAGS from the environment but not CPPFLAGS, which carries
# _FORTIFY_SOURCE; debhelper passes it along with the compiler flags in the same way.
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS

rm -rf "$dir"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_STRIP="$root/packaging/strip-like-debian.sh" -DTOLVENQUI_BUILD_TESTS=OFF >&2
cmake --build "$dir" -j "$(nproc)" >&2
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/tolvenqui_*.deb
