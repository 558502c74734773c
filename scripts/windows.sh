#!/usr/bin/env bash
# Builds and tests the Windows edition with Debian's packages only, and leaves in build/windows/
# its installer (tolvenqui-<version>-win64-setup.exe) and its portable zip
# (tolvenqui-<version>-win64.zip):
#
#   1. Qt's qtbase, libthai and libdatrie from Debian's sources (a private apt list under
#      build/windows/apt; the machine's apt configuration is left alone), checked against the
#      SHA-256 sums of their .dsc files, cross-built with mingw-w64. A built Qt is kept and
#      reused while its sources, its configuration and the compiler stay the same.
#   2. The program cross-built with warnings as errors, and its core and window tests run
#      under Wine through CMake's cross-compiling emulator.
#   3. The edition's folder, zipped and wrapped in an NSIS installer.
#   4. The end-to-end test under Wine, Xvfb and openbox (tests/windows/wine_e2e.py).
#
# TOLVENQUI_WINDOWS_JOBS sets the number of parallel jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" "$root/scripts/windows-packages.txt"
jobs="${TOLVENQUI_WINDOWS_JOBS:-$(nproc)}"
out="$root/build/windows"
mkdir -p "$out"
triplet=x86_64-w64-mingw32
toolchain="$root/packaging/windows/mingw-w64-x86_64.cmake"
started=$SECONDS
step() { echo "== windows: $* ($((SECONDS - started)) s)"; }

# ---------------------------------------------------------------------------------- sources
apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$out/src"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_private=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")

# Downloads a source package's .dsc and upstream tarball (all that is built from), each checked
# by apt against the signed index, then the tarball against the .dsc's own SHA-256; prints the
# tarball's path.
fetch_source() {
    local source_package="$1"
    local uris
    uris="$(apt-get -qq "${apt_private[@]}" source --print-uris "$source_package" | grep "^'")"
    local dsc tarball uri file size hash
    while read -r uri file size hash; do
        uri="${uri//\'/}"
        case "$file" in
            *.dsc) dsc="$file" ;;
            *.orig.tar.*) tarball="$file" ;;
            *) continue ;;
        esac
        if [ ! -f "$out/src/$file" ] || ! echo "${hash#SHA256:}  $out/src/$file" | sha256sum -c --status; then
            /usr/lib/apt/apt-helper "${apt_private[@]}" download-file "$uri" "$out/src/$file" "$hash" >/dev/null
        fi
    done <<<"$uris"
    local want
    want="$(awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && $3 == "'"$tarball"'" {print $1}' "$out/src/$dsc")"
    [ -n "$want" ] || { echo "windows: $dsc names no $tarball" >&2; return 1; }
    echo "$want  $out/src/$tarball" | sha256sum -c --status ||
        { echo "windows: $tarball does not match $dsc" >&2; return 1; }
    echo "$out/src/$tarball"
}

step "fetching sources"
apt-get -qq "${apt_private[@]}" update
# Qt for Windows must be the very release of the build machine's Qt tools (moc, rcc, uic).
qt_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)"
[ -n "$qt_version" ] || { echo "windows: qt6-base-dev is not installed (scripts/install-deps.sh)" >&2; exit 1; }
qt_tarball="$(fetch_source "qt6-base=$qt_version")"
thai_tarball="$(fetch_source libthai)"
datrie_tarball="$(fetch_source libdatrie)"

# Unpacks a tarball afresh into build/windows/src and prints the folder it made.
unpack() {
    local tarball="$1" top
    top="$(tar -tf "$tarball" | head -1 | cut -d/ -f1)"
    rm -rf "${out:?}/src/$top"
    tar -xf "$tarball" -C "$out/src"
    echo "$out/src/$top"
}

# A stamp of everything a build depends on: when it matches the one left by the last build, the
# build is reused.
stamp_of() { (cat "$@"; "$triplet-g++-posix" --version) | sha256sum | cut -d' ' -f1; }

# ---------------------------------------------------------------------------------- Qt
qt="$out/qt"
qt_flags=(-release -shared -opensource -confirm-license -nomake examples -nomake tests
    -qt-host-path /usr -xplatform win32-g++
    -no-dbus -no-opengl -no-feature-vulkan -no-feature-sql -no-feature-network -no-feature-xml
    -no-feature-concurrent -no-feature-printsupport -no-feature-jpeg -no-icu -no-zstd
    # Debian's source lacks the wintab headers that tablet events need.
    -no-feature-tabletevent
    -qt-freetype -qt-harfbuzz -qt-zlib -qt-pcre -qt-libpng -feature-gif -feature-accessibility)
qt_stamp="$(printf '%s\n' "${qt_flags[@]}" | stamp_of "$qt_tarball" - "$toolchain")"
if [ "$(cat "$qt/.tolvenqui-stamp" 2>/dev/null)" != "$qt_stamp" ]; then
    step "building Qt $qt_version for Windows"
    qt_source="$(unpack "$qt_tarball")"
    rm -rf "$out/qt-build" "$qt"
    mkdir -p "$out/qt-build"
    (cd "$out/qt-build" &&
        "$qt_source/configure" -prefix "$qt" "${qt_flags[@]}" -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$out/qt-configure.log" &&
        cmake --build . --parallel "$jobs" >"$out/qt-build.log" &&
        cmake --install . >"$out/qt-install.log") ||
        { tail -40 "$out/qt-build.log" "$out/qt-configure.log" 2>/dev/null; exit 1; }
    # Qt's own licences travel with the edition.
    mkdir -p "$qt/licenses"
    cp "$qt_source/LICENSES/LGPL-3.0-only.txt" "$qt_source/LICENSES/GPL-3.0-only.txt" "$qt/licenses/"
    rm -rf "$out/qt-build" "$qt_source"
    echo "$qt_stamp" >"$qt/.tolvenqui-stamp"
else
    step "reusing Qt $qt_version for Windows"
fi

# ---------------------------------------------------------------------------------- libthai
thai="$out/thai"
thai_stamp="$(echo "$qt_stamp" | stamp_of "$thai_tarball" "$datrie_tarball" -)"
if [ "$(cat "$thai/.tolvenqui-stamp" 2>/dev/null)" != "$thai_stamp" ]; then
    step "building libdatrie and libthai for Windows"
    rm -rf "$thai"
    host=(--host="$triplet" CC="$triplet-gcc-posix" --prefix="$thai" --disable-static
        --disable-doxygen-doc)
    datrie_source="$(unpack "$datrie_tarball")"
    # Only the library is built: its trietool would need iconv, which mingw-w64 lacks.
    (cd "$datrie_source" &&
        ./configure "${host[@]}" ac_cv_func_iconv_open=yes datrie_cv_langinfo_codeset=yes &&
        make -C datrie -j "$jobs" install && make install-pkgconfigDATA) >"$out/datrie.log" 2>&1 ||
        { tail -40 "$out/datrie.log"; exit 1; }
    thai_source="$(unpack "$thai_tarball")"
    # The dictionary is Debian's own (libthai-data); it is the same file on every system.
    (cd "$thai_source" &&
        PKG_CONFIG_LIBDIR="$thai/lib/pkgconfig" PKG_CONFIG_PATH='' ./configure "${host[@]}" --disable-dict &&
        make -C include install && make -C src -j "$jobs" install) >"$out/thai.log" 2>&1 ||
        { tail -40 "$out/thai.log"; exit 1; }
    # Qt loads libthai by the name "thai".
    cp "$thai/bin/libthai-0.dll" "$thai/bin/thai.dll"
    mkdir -p "$thai/licenses"
    cp "$thai_source/COPYING" "$thai/licenses/libthai.txt"
    cp "$datrie_source/COPYING" "$thai/licenses/libdatrie.txt"
    rm -rf "$datrie_source" "$thai_source"
    echo "$thai_stamp" >"$thai/.tolvenqui-stamp"
fi

# The licences of all the edition carries besides the program's own.
licenses="$out/licenses"
rm -rf "$licenses"
mkdir -p "$licenses"
cp "$qt/licenses/LGPL-3.0-only.txt" "$licenses/qt-LGPL-3.0-only.txt"
cp "$qt/licenses/GPL-3.0-only.txt" "$licenses/qt-GPL-3.0-only.txt"
cp "$thai/licenses/"*.txt "$licenses/"
cp /usr/share/doc/libthai-data/copyright "$licenses/libthai-data.txt"
cp /usr/share/doc/fonts-tlwg-kinnari-ttf/copyright "$licenses/fonts-tlwg.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$licenses/fonts-dejavu.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licenses/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licenses/mingw-w64-winpthreads.txt"

# ---------------------------------------------------------------------------------- the program
# The tools that run on this machine while the edition builds (the passage compiler), and the
# Linux program the end-to-end test compares the Windows one with.
step "building the Linux tools"
host_build="$out/host"
cmake -S "$root" -B "$host_build" -DCMAKE_BUILD_TYPE=Release >"$out/host-configure.log" ||
    { cat "$out/host-configure.log"; exit 1; }
cmake --build "$host_build" -j "$jobs" --target tolvenqui_passagec tolvenqui tolvenqui_expected_reading \
    >"$out/host-build.log" || { tail -40 "$out/host-build.log"; exit 1; }

# Wine runs the tests and the end-to-end test in a prefix of its own, with the DLLs of Qt,
# libthai and GCC on its PATH; nothing of the user's own Wine is touched, and no menu entry of
# the Linux desktop is made for the installed edition.
export WINEPREFIX="$out/wine"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wineboot --init >/dev/null 2>&1
gcc_dir="$(dirname "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)")"
export WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$thai/bin");$(winepath -w "$gcc_dir");$(winepath -w "/usr/$triplet/lib")"
export QT_PLUGIN_PATH="$(winepath -w "$qt/plugins")"
# One Wine server for the whole stage, so that each test starts in a moment (a server that is
# still up is kept).
wineserver -p </dev/null >/dev/null 2>&1 || true
# Wine's own services start with the first program and would keep that program's output pipe
# open: they start here, away from any pipe a test is read through.
wine cmd /c exit </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

step "cross-building the program"
app="$out/app"
cmake -S "$root" -B "$app" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVENQUI_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/packaging/windows/wine-run.sh" \
    -DTOLVENQUI_HOST_PASSAGEC="$host_build/tools/tolvenqui_passagec" \
    -DTOLVENQUI_LIBTHAI_PREFIX="$thai" -DTOLVENQUI_LICENSE_DIR="$licenses" >"$out/app-configure.log" ||
    { cat "$out/app-configure.log"; exit 1; }
cmake --build "$app" -j "$jobs"

step "running the tests under Wine"
ctest --test-dir "$app" --output-on-failure -j "$jobs" --timeout 600

# ---------------------------------------------------------------------------------- the edition
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$app/CMakeCache.txt")"
name="tolvenqui-$version-win64"
stage="$out/stage"
rm -rf "$stage"
cmake --install "$app" --prefix "$stage/Tolvenqui" >/dev/null
"$triplet-strip" "$stage/Tolvenqui/"*.exe "$stage/Tolvenqui/"*.dll "$stage/Tolvenqui/"*/*.dll

step "making $name.zip"
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -r -X -9 "$out/$name.zip" Tolvenqui)

step "making $name-setup.exe"
# The uninstaller removes exactly what was installed: each file, then each folder, deepest first.
(cd "$stage/Tolvenqui" &&
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|' &&
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|') \
    >"$out/uninstall-files.nsh"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage/Tolvenqui" \
    -DOUTFILE="$out/$name-setup.exe" -DUNINSTALL_FILES="$out/uninstall-files.nsh" \
    -DICON="$app/generated/tolvenqui.ico" "$root/packaging/windows/tolvenqui.nsi"

step "the end-to-end test under Wine"
/usr/bin/python3 "$root/tests/windows/wine_e2e.py" "$out/$name-setup.exe" "$out/$name.zip" \
    "$host_build/tests/desktop/tolvenqui_expected_reading" "$host_build/bin/tolvenqui" \
    "$out/screenshots"

ls -l "$out/$name-setup.exe" "$out/$name.zip"
step "done"
