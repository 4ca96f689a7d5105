#!/usr/bin/env bash
# leak_verdict.sh passes a run whose only fault is leaks with no frame of ours, and keeps every
# other failure: a leak with a frame of ours, a failed test, another sanitizer report.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
# A fake test program: prints what it is given, then exits with 1 as a leak report does.
fake() {
  local name=$1 out=$2 err=$3
  printf '#!/usr/bin/env bash\nprintf "%%b" "%s"\nprintf "%%b" "%s" >&2\nexit 1\n' "$out" "$err" >"$dir/$name"
  chmod +x "$dir/$name"
}
leak='==1==ERROR: LeakSanitizer: detected memory leaks\\n\\nIndirect leak of 56 byte(s) in 1 object(s) allocated from:\\n    #0 0x7f in __interceptor_calloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:77\\n'
check() {
  local what=$1 want=$2 name=$3
  shift 3
  bash "$here/leak_verdict.sh" "$dir/$name" "$@" >/dev/null 2>&1
  local got=$?
  if { [ "$want" = pass ] && [ $got -ne 0 ]; } || { [ "$want" = fail ] && [ $got -eq 0 ]; }; then
    echo "FAILED: $what (exit $got)"
    status=1
  fi
}
fake tavri_engine_only '[  PASSED  ] 4 tests.\\n' "$leak"'    #1 0x7f  (<unknown module>)\\n'
check "leaks of the engine alone" pass tavri_engine_only
fake tavri_ours '[  PASSED  ] 4 tests.\\n' "$leak"'    #1 0x5 in tavri::FrmGE::Load() ../src/globe/forms/frm_ge.cpp:80\\n'
check "a leak from a function of ours" fail tavri_ours
fake tavri_in_program '[  PASSED  ] 4 tests.\\n' "$leak"'    #1 0x5  (/build/tests/globe/tavri_in_program+0x94ab56)\\n'
check "a leak from the test program's own code" fail tavri_in_program
fake tavri_failed '[  FAILED  ] 1 test.\\n' "$leak"'    #1 0x7f  (<unknown module>)\\n'
check "a failed test" fail tavri_failed
# ctest lists the tests before it runs any: a listing prints no verdict line of its own.
fake tavri_listing 'Globe.\\n  Draws\\n' "$leak"'    #1 0x7f  (<unknown module>)\\n'
check "a listing whose only leaks are the engine's" pass tavri_listing --gtest_list_tests
check "the same output from a run, which passed nothing" fail tavri_listing
fake tavri_listing_ours 'Globe.\\n  Draws\\n' "$leak"'    #1 0x5 in main ../tests/globe/globe_window_test.cpp:242\\n'
check "a listing that leaks from a file of ours" fail tavri_listing_ours --gtest_list_tests
fake tavri_overflow '[  PASSED  ] 4 tests.\\n' '==1==ERROR: AddressSanitizer: heap-buffer-overflow\\n'"$leak"
check "another sanitizer report" fail tavri_overflow
[ $status -eq 0 ] && echo "the leak verdict keeps to leaks of ours"
exit $status
