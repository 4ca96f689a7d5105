#!/bin/sh
# The compiler launcher: ccache for every object file, the compiler itself for a precompiled
# header. A precompiled header holds the absolute paths of the tree that built it; served from the
# cache to another tree (a fresh clone, a second work tree) with the same sources, it names headers
# that tree includes under other paths, and every declaration in them is defined twice.
for arg in "$@"; do
  case "$arg" in
    *.gch) exec "$@" ;;
  esac
done
exec "$TAVRI_CCACHE" "$@"
