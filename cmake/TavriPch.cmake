# Precompiled headers: the headers nearly every file includes are parsed once per group of targets
# rather than once per file. Called after every target exists.
#
#   forms       the standard library, the Sheet, Session and the Qt Widgets every form uses
#   core tests  the standard library, the Sheet, Session and GoogleTest; made once and shared by
#               every test executable that does not link Qt (REUSE_FROM)
#   form tests  the form set with GoogleTest; made once and shared by every form test executable
#
# tavri_core has none: with the standard headers read from a precompiled header, GCC 12 warns
# about the standard library's own code inlined into the core (-Warray-bounds and
# -Wstringop-overflow inside std::string) where a plain build of the same file is silent.
#
# A file built with options of its own (the vectorised passes of calc/, code for another
# instruction set) cannot use a header compiled without them: it is left out. clang refuses a
# header shared between targets whose definitions differ, so with clang each target makes its own.

set(TAVRI_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map> <memory> <optional> <span>
  <string> <string_view> <utility> <vector>)
set(TAVRI_PCH_BASE ${TAVRI_PCH_STD} "${PROJECT_SOURCE_DIR}/src/base/sheet.h")
set(TAVRI_PCH_SESSION "${PROJECT_SOURCE_DIR}/src/session/session.h")
set(TAVRI_PCH_QT
  <QAction> <QApplication> <QComboBox> <QEvent> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit>
  <QPushButton> <QString> <QTabWidget> <QVBoxLayout> <QWidget>)
set(TAVRI_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# Leaves out of a target's precompiled header every source with compile options of its own.
function(_tavri_pch_skip_own_options target)
  get_target_property(sources ${target} SOURCES)
  foreach(s IN LISTS sources)
    get_source_file_property(opts "${s}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(flags "${s}" TARGET_DIRECTORY ${target} COMPILE_FLAGS)
    if(opts OR flags)
      set_source_files_properties("${s}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The first target makes the header; the others use it (GCC) or make their own (clang).
function(_tavri_pch_group)
  cmake_parse_arguments(G "" "" "TARGETS;HEADERS" ${ARGN})
  set(donor "")
  foreach(t IN LISTS G_TARGETS)
    if(NOT TARGET ${t})
      continue()
    endif()
    _tavri_pch_skip_own_options(${t})
    # The same false -Warray-bounds / -Wstringop-overflow reports inside std::string that keep the
    # header away from tavri_core appear in test bodies built with it; a build without
    # precompiled headers keeps both warnings for the same files.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${t} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
    if(donor STREQUAL "" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_precompile_headers(${t} PRIVATE ${G_HEADERS})
      if(donor STREQUAL "")
        set(donor ${t})
      endif()
    else()
      target_precompile_headers(${t} REUSE_FROM ${donor})
    endif()
  endforeach()
endfunction()

function(tavri_precompile_headers)
  # Checked in every build, with or without precompiled headers, so a header that moves breaks
  # the configure of whoever moved it rather than only the test command's build.
  foreach(h "${PROJECT_SOURCE_DIR}/src/base/sheet.h" ${TAVRI_PCH_SESSION})
    if(NOT EXISTS "${h}")
      message(FATAL_ERROR "Precompiled header list names ${h}, which does not exist")
    endif()
  endforeach()
  if(NOT TAVRI_PCH)
    return()
  endif()
  get_property(core_tests GLOBAL PROPERTY TAVRI_CORE_TEST_TARGETS)
  _tavri_pch_group(TARGETS tavri_testsupport ${core_tests}
    HEADERS ${TAVRI_PCH_BASE} ${TAVRI_PCH_SESSION} ${TAVRI_PCH_GTEST})
  if(NOT TAVRI_CORE_ONLY)
    _tavri_pch_group(TARGETS tavri_forms HEADERS ${TAVRI_PCH_BASE} ${TAVRI_PCH_SESSION} ${TAVRI_PCH_QT})
    get_property(form_tests GLOBAL PROPERTY TAVRI_FORM_TEST_TARGETS)
    _tavri_pch_group(TARGETS ${form_tests}
      HEADERS ${TAVRI_PCH_BASE} ${TAVRI_PCH_SESSION} ${TAVRI_PCH_QT} ${TAVRI_PCH_GTEST})
  endif()
endfunction()
