# How every target of the tree compiles and links, set once before the folders are added. The
# whole suite must build and run on a two-core CI machine well inside its time limit;
# scripts/test prints how long the build and the tests took.
#
# Libraries compile in unity batches: CMake joins a library's sources a few at a time into one
# translation unit, so that the Qt and standard headers they share are parsed once per batch
# instead of once per file. A file-local name (in an anonymous namespace, or static) must
# therefore be unique within its library; two files of one library that each define, say,
# `namespace { QString valueText(...) }` fail with "redefinition of '{anonymous}::valueText'".
# Give such helpers names of their own, or share one. Test programs are one file each and stay
# out of the batches. -DCMAKE_UNITY_BUILD=OFF compiles file by file.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()

# Debug information of the optimised build: line tables by default, which is what a crash's
# backtrace needs (functions, inlined calls, files and lines) at three quarters of the compile
# time of full information. QV_DEBUG_INFO=full adds variables and types for stepping through
# code in a debugger. Debug builds keep full information.
set(QV_DEBUG_INFO "lines" CACHE STRING "Debug information of RelWithDebInfo builds: lines or full")
set_property(CACHE QV_DEBUG_INFO PROPERTY STRINGS lines full)
if(QV_DEBUG_INFO STREQUAL "lines")
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
                         "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
elseif(NOT QV_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "QV_DEBUG_INFO is '${QV_DEBUG_INFO}': use lines or full")
endif()

# LLVM's linker (Debian's lld, installed by scripts/setup) links a test program several times
# faster than the default one; without it the default links.
option(QV_USE_LLD "Link with lld where the compiler can use it" ON)
if(QV_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QV_HAVE_LLD)
  if(QV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
