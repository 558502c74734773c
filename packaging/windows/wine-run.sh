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
# A Wine server started by the program itself would inherit, and hold open, the pipe the caller
# reads the program's output from; one of its own, away from that pipe, lingers for a minute.
wineserver -p 60 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
