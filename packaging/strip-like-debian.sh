#!/bin/sh
# Strips a binary as Debian's dh_strip does: debug symbols and the compilers' .comment and
# .note sections go, so the packaged program carries only what it runs with.
exec strip --remove-section=.comment --remove-section=.note "$@"
