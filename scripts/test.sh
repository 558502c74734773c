#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test: once as built,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, then runs the fuzzers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

# Warnings are errors here and in CI only; a user's or a distribution's build keeps them warnings.
build_only() {
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVENQUI_WERROR=ON "$@"
    cmake --build "$dir" -j "$jobs"
}

run_suite() {
    local dir="$1"; shift
    build_only "$dir" "$@"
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

# Builds the Debian package as a distribution would (scripts/package.sh), holds it to lintian,
# installs it and runs the end-to-end test of the test build against the installed program
# through its games/ link. With TOLVENQUI_APT_INSTALL=1 (CI, as root) the package is installed
# for real with apt-get, which also proves its dependencies resolve; otherwise it is unpacked
# into a temporary root and apt-get only simulates the installation.
check_package() {
    local tests="$1"
    local deb
    deb="$("$root/scripts/package.sh" "$root/build/package")"
    # Informational tags are shown too; each one the package overrides says why in its overrides.
    lintian --pedantic --info --fail-on error,warning "$deb"
    local usr
    if [ "${TOLVENQUI_APT_INSTALL:-0}" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
        usr=/usr
        man -w tolvenqui >/dev/null
        man -w -L th tolvenqui | grep -q '/th/'
    else
        apt-get install --simulate -qq "$deb" >/dev/null
        rm -rf "$root/build/package/root"
        dpkg-deb -x "$deb" "$root/build/package/root"
        usr="$root/build/package/root/usr"
    fi
    local page
    for page in "$usr/share/man/man6/tolvenqui.6.gz" "$usr/share/man/th/man6/tolvenqui.6.gz"; do
        # The manual renders with no groff warning, in English and in Thai.
        MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null | (! grep .)
        # As man writes it for a pager (less, more), bold is an overstrike: a character, a
        # backspace and the character again (italic: an underscore, a backspace, the character).
        # A terminal loses a Thai mark set so, so none may touch a Thai character; the Latin
        # words in bold show that the formatting is there to be checked.
        local rendered
        rendered="$(MAN_KEEP_FORMATTING=1 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)"
        grep -q $'\b' <<<"$rendered"
        if LC_ALL=C.UTF-8 grep -nP '[\x{0E00}-\x{0E7F}]\x08|\x08[\x{0E00}-\x{0E7F}]' \
            <<<"$rendered"; then
            echo "$page sets Thai text in bold or italic, which a terminal mangles" >&2
            return 1
        fi
    done
    # The package's own entry and metainfo, named from its file list: where it is installed for
    # real, the system's folders hold other programs' files too.
    local contents entry metainfo
    contents="$(dpkg-deb -c "$deb")"
    entry="${usr%/usr}/$(grep -o 'usr/share/applications/[^ /]*\.desktop$' <<<"$contents")"
    metainfo="${usr%/usr}/$(grep -o 'usr/share/metainfo/[^ /]*\.xml$' <<<"$contents")"
    desktop-file-validate "$entry"
    appstreamcli validate --no-net "$metainfo"
    # The installed program with real clients: X11 with and without a window manager, the
    # AT-SPI bus, the Orca screen reader, a Wayland compositor, high scale factors, and no display
    # at all; started as the menu entry starts it, by the full path its Exec names (a launcher's
    # PATH, such as a systemd user session's, may lack the games folder).
    local command
    command="$(sed -n 's/^Exec=//p' "$entry")"
    if [[ "$command" != /* || ! -x "${usr%/usr}$command" ]]; then
        echo "the menu entry's Exec is not the installed program's full path: $command" >&2
        return 1
    fi
    TOLVENQUI_E2E_PROGRAM="${usr%/usr}$command" ctest --test-dir "$tests" -L e2e --output-on-failure
    if [ "${TOLVENQUI_APT_INSTALL:-0}" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tolvenqui
    fi
}

# The tree is formatted with the root .clang-format; any difference fails the run.
(cd "$root" && git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror)

run_suite "$root/build/test"
# Every build type must build; these two are the ones users and distributions meet most besides
# the test build, and Clang builds the whole project too.
build_only "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTOLVENQUI_BUILD_TESTS=ON
CC=clang CXX=clang++ build_only "$root/build/clang"
check_package "$root/build/test"
# The sanitizer run is also the leak check: AddressSanitizer carries LeakSanitizer, which is on
# by default on x86-64 Linux and fails any test process that leaks. That costs nothing beyond
# this run, where valgrind would be a fourth and much slower one. detect_leaks is set anyway
# so that no inherited ASAN_OPTIONS turns it off; the leak_check_is_live test shows it works.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1" \
    run_suite "$root/build/sanitize" -DTOLVENQUI_SANITIZE=ON
run_fuzzers "$root/build/fuzz"
# The Windows edition, cross-built and tested under Wine. TOLVENQUI_SKIP_WINDOWS=1 leaves it out
# of a quick local run; CI always runs it.
if [ "${TOLVENQUI_SKIP_WINDOWS:-0}" = 1 ] && [ "${CI:-}" != true ]; then
    echo "The Windows stage is skipped (TOLVENQUI_SKIP_WINDOWS=1)."
else
    TOLVENQUI_WINDOWS_JOBS="$jobs" "$root/scripts/windows.sh"
fi
echo "All tests passed."
