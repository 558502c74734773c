#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test: once as built,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, then runs the fuzzers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_suite() {
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

# Only the fuzzers are built here (clang, libFuzzer, both sanitizers); each runs for a bounded
# time on a copy of its seed corpus.
run_fuzzers() {
    local dir="$1"
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTOLVENQUI_BUILD_FUZZ=ON -DTOLVENQUI_BUILD_UI=OFF -DTOLVENQUI_BUILD_TESTS=OFF
    cmake --build "$dir" -j "$jobs" --target tolvenqui_fuzzers
    ctest --test-dir "$dir/fuzz" -L fuzz --output-on-failure -j "$jobs"
}

# Builds the Debian package, installs it and runs the end-to-end test against the installed
# program through its bin/ link. With TOLVENQUI_APT_INSTALL=1 (CI, as root) the package is
# installed for real with apt-get, which also proves its dependencies resolve; otherwise it is
# unpacked into a temporary root and apt-get only simulates the installation.
check_package() {
    local dir="$1"
    rm -f "$dir"/tolvenqui_*.deb
    (cd "$dir" && cpack -G DEB)
    local deb
    deb="$(ls "$dir"/tolvenqui_*.deb)"
    local program
    if [ "${TOLVENQUI_APT_INSTALL:-0}" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
        program=/usr/bin/tolvenqui
    else
        apt-get install --simulate -qq "$deb" >/dev/null
        rm -rf "$dir/package-root"
        dpkg-deb -x "$deb" "$dir/package-root"
        program="$dir/package-root/usr/bin/tolvenqui"
    fi
    desktop-file-validate "${program%/bin/tolvenqui}/share/applications/"*.desktop
    appstreamcli validate --no-net "${program%/bin/tolvenqui}/share/metainfo/"*.metainfo.xml
    TOLVENQUI_E2E_PROGRAM="$program" ctest --test-dir "$dir" -L e2e --output-on-failure
    if [ "${TOLVENQUI_APT_INSTALL:-0}" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tolvenqui
    fi
}

# The tree is formatted with the root .clang-format; any difference fails the run.
(cd "$root" && git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror)

run_suite "$root/build/test"
check_package "$root/build/test"
# The sanitizer run is also the leak check: AddressSanitizer carries LeakSanitizer, which is on
# by default on x86-64 Linux and fails any test process that leaks. That costs nothing beyond
# this run, where valgrind would be a fourth and much slower one. detect_leaks is set anyway
# so that no inherited ASAN_OPTIONS turns it off; the leak_check_is_live test shows it works.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1" \
    run_suite "$root/build/sanitize" -DTOLVENQUI_SANITIZE=ON
run_fuzzers "$root/build/fuzz"
echo "All tests passed."
