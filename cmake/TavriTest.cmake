# tavri_add_test(<name> [FORMS] [FULL_ARRAYS] SOURCES <files>...)
# One test executable per tests/<folder>. FORMS tests link the Qt forms and run offscreen;
# they are skipped in a core-only build. FULL_ARRAYS runs the whole executable once more, as the
# test <name>.FullArrays, with the shared test markets' maxima equal to their counts
# (tests/support/full_arrays.h).
function(tavri_add_test name)
  cmake_parse_arguments(T "FORMS;FULL_ARRAYS" "" "SOURCES" ${ARGN})
  if(T_FORMS AND TAVRI_CORE_ONLY)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  # The executables that share one precompiled header: those with Qt and those without.
  if(T_FORMS)
    set_property(GLOBAL APPEND PROPERTY TAVRI_FORM_TEST_TARGETS ${name})
  else()
    set_property(GLOBAL APPEND PROPERTY TAVRI_CORE_TEST_TARGETS ${name})
  endif()
  target_link_libraries(${name} PRIVATE tavri_testsupport GTest::gtest GTest::gmock)
  if(T_FORMS)
    target_link_libraries(${name} PRIVATE tavri_formsupport)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(TAVRI_TEST_LSAN_OPTIONS)
    list(APPEND properties ENVIRONMENT_MODIFICATION "${TAVRI_TEST_LSAN_OPTIONS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${properties})
  if(T_FULL_ARRAYS)
    add_test(NAME ${name}.FullArrays COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}.FullArrays PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVRI_FULL_ARRAYS=1")
    if(TAVRI_TEST_LSAN_OPTIONS)
      set_tests_properties(${name}.FullArrays PROPERTIES ENVIRONMENT_MODIFICATION "${TAVRI_TEST_LSAN_OPTIONS}")
    endif()
  endif()
endfunction()

# tavri_test_sources(<name> <files>...)
# Adds sources to a test executable made by tavri_add_test; nothing when that executable is not
# made here (a FORMS executable in a core-only build).
function(tavri_test_sources name)
  if(TARGET ${name})
    target_sources(${name} PRIVATE ${ARGN})
  endif()
endfunction()
