#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: CMake's cross-compiling emulator, through which
# CTest and GoogleTest's test discovery start the tests. scripts/windows.sh sets WINEPREFIX and
# WINEPATH (the folders of the DLLs of Qt, libthai and GCC).
set -euo pipefail
export WINEDEBUG="${WINEDEBUG:--all}"
# Qt's messages go to standard error, where CTest reads them, even without a console.
export QT_FORCE_STDERR_LOGGING=1
exec wine "$@"
