#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: CMake's cross-compiling emulator, through which
# CTest and GoogleTest's test discovery start the tests. scripts/windows.sh sets WINEPREFIX and
# WINEPATH (the folders of the DLLs of Qt, libthai and GCC).
set -euo pipefail
export WINEDEBUG="${WINEDEBUG:--all}"
# Qt's messages go to standard error, where CTest reads them, even without a console.
export QT_FORCE_STDERR_LOGGING=1
# Wine keeps the Linux side's QT_* variables from Windows programs, so that a Linux desktop's Qt
# settings do not reach them, and hands on WINEQT_* as QT_*: the tests' own (QT_QPA_PLATFORM,
# QT_SCALE_FACTOR) go that way.
while IFS='=' read -r name _; do
    export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Z_]*=')
# Wine's server and services, when this program is the one that starts them, inherit its output
# and keep it open after it ends: the caller would wait for ever on a pipe. So the program
# writes into files, passed on once it has ended.
outputs="$(mktemp -d)"
trap 'rm -rf "$outputs"' EXIT
status=0
wine "$@" </dev/null >"$outputs/out" 2>"$outputs/err" || status=$?
cat "$outputs/out"
cat "$outputs/err" >&2
exit "$status"
