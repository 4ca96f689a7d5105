#!/usr/bin/env bash
# Fails when a compiled library of the program holds writable data: a mutable namespace-scope
# variable, a function-local static (its guard or its storage), or a defined extern variable.
# Constants live in read-only sections and pass. app/main.cpp is not part of these libraries.
# Qt's own caches that its headers instantiate in our objects (meta-type ids, signal argument
# types; an unoptimised build keeps them out of line) are Qt's, not ours, and pass too, and so do
# the markers AddressSanitizer adds beside each global (__odr_asan.*).
set -u
status=0
for lib in "$@"; do
  # Object symbols in .data, .bss and thread-local sections; .data.rel.ro is read-only after load.
  hits=$(objdump -t -C "$lib" 2>/dev/null | awk '
    /^In archive/ || /file format/ { next }
    $0 ~ /[[:space:]]O[[:space:]]/ {
      sec = ""
      for (i = 1; i <= NF; i++) if ($i ~ /^\.(data|bss|tbss|tdata)/) { sec = $i; break }
      if (sec == "" || sec ~ /^\.data\.rel\.ro/) next
      print
    }' |
    grep -v -E 'DW.ref.|QMetaTypeInterfaceWrapper|QtPrivate::ConnectionTypes|QMetaTypeIdQObject|std::__ioinit|qt_meta_|staticMetaObject|__dso_handle|__TMC_END__|qt_resource|qInitResources|_GLOBAL__|__odr_asan' || true)
  if [ -n "$hits" ]; then
    echo "Writable data in $(basename "$lib"):"
    echo "$hits"
    status=1
  fi
done
[ $status -eq 0 ] && echo "no mutable global state"
exit $status
