# How a test program compiles. The code under test is built as the program builds it, in the
# libraries; a test's own sources (those under tests/) gain nothing from the optimiser and
# compile in three quarters of the time without it, their line tables kept for a crash's
# backtrace. A test program stays out of unity batches: its sources are its own.
function(_qv_test_program target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    string(FIND "${path}" "${CMAKE_SOURCE_DIR}/tests/" at)
    if(at EQUAL 0)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -O0)
    endif()
  endforeach()
endfunction()

# qv_add_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One QtTest executable per tested class or window; every test runs offscreen so that
# CI needs no display, and against its own temporary database folder (see tests/support).
function(qv_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  _qv_test_program(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_SOURCE_DIR=${CMAKE_SOURCE_DIR};LC_ALL=C.UTF-8")
endfunction()

# qv_add_asan_test(NAME name SOURCES a.cpp ... INSTRUMENT lib ... LIBS lib ...)
# A test that also runs under AddressSanitizer while the suite is built without it: the test
# and the libraries named in INSTRUMENT (copies of them built with the sanitizer, in place of
# the plain ones) are instrumented, so that a use of freed memory in their code stops the test.
# Keep INSTRUMENT to the few libraries the test is about; the rest link as they are.
function(qv_add_asan_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;INSTRUMENT;LIBS" ${ARGN})
  set(asan_flags -fsanitize=address -fno-omit-frame-pointer)
  set(instrumented)
  foreach(lib ${T_INSTRUMENT})
    if(NOT TARGET ${lib}_asan)
      get_target_property(sources ${lib} SOURCES)
      get_target_property(dir ${lib} SOURCE_DIR)
      list(TRANSFORM sources PREPEND "${dir}/" REGEX "^[^/]")
      get_target_property(includes ${lib} INCLUDE_DIRECTORIES)
      get_target_property(links ${lib} LINK_LIBRARIES)
      add_library(${lib}_asan STATIC EXCLUDE_FROM_ALL ${sources})
      target_include_directories(${lib}_asan PUBLIC ${includes})
      target_link_libraries(${lib}_asan PUBLIC ${links})
      target_compile_options(${lib}_asan PRIVATE ${asan_flags})
    endif()
    list(APPEND instrumented ${lib}_asan)
  endforeach()
  add_executable(${T_NAME} ${T_SOURCES})
  _qv_test_program(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${asan_flags})
  target_link_options(${T_NAME} PRIVATE -fsanitize=address)
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${instrumented} ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # Qt and the font libraries keep memory until exit on purpose: leaks are not this test's matter.
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_SOURCE_DIR=${CMAKE_SOURCE_DIR};LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
endfunction()
