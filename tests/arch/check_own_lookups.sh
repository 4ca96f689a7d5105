#!/usr/bin/env bash
# Fails on a search of a window's children that can reach into another window: the program's
# windows are children of the window that opened them and share control names, so a recursive
# findChild or findChildren finds another window's box. Lookups go through ui/own_child.h
# (OwnChild, OwnChildren, OwnControl); a search of direct children only is allowed.
# Usage: check_own_lookups.sh <src folder>
set -u
src=${1:?usage: check_own_lookups.sh <src folder>}
status=0
for f in $(find "$src" -name '*.cpp' -o -name '*.h' | sort); do
  case "$f" in */ui/own_child.h) continue ;; esac
  hits=$(perl -ne '
    next if m{^\s*//};
    s{//.*$}{};
    s{"(?:[^"\\]|\\.)*"}{""}g;
    print "$ARGV:$.: $_" if /\bfindChild(?:ren)?\s*</ && !/Qt::FindDirectChildrenOnly/;
    close ARGV if eof;
  ' "$f")
  if [ -n "$hits" ]; then
    echo "$hits"
    status=1
  fi
done
[ $status -eq 0 ] && echo "every lookup by name keeps to its own window"
exit $status
