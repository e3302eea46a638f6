# How every target of the tree compiles and links, set once before the folders are added. The
# whole suite must build and run on a two-core CI machine well inside its time limit;
# scripts/test prints how long the build and the tests took.
#
# Libraries compile in unity batches: CMake joins a library's sources sixteen at a time into one
# translation unit (a third less processor time than its default of eight), so that the Qt and
# standard headers they share are parsed once per batch instead of once per file. A file-local
# name (in an anonymous namespace, or static) must therefore be unique within its library; two
# files of one library that each define, say, `namespace { QString valueText(...) }` fail with
# "redefinition of '{anonymous}::valueText'". Give such helpers names of their own, or share one.
# Test programs are one file each and stay out of the batches. -DCMAKE_UNITY_BUILD=OFF compiles
# file by file.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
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

# moc reads every header a file includes, to learn the macros in force, and AUTOMOC hands it the
# compiler's own include directories and Qt's besides the project's: moc then reads the standard
# library, the C headers and Qt's headers for every file it runs on, which take nine tenths of its
# time and declare nothing in the project's classes. It runs through a small wrapper that leaves
# those directories out; the project's headers are read and tracked as before. The one thing Qt's
# headers add to the generated code is the includes they ask for with Q_MOC_INCLUDE, for types of
# their own properties; a class of ours that uses a type in a property, signal or slot includes
# its header (or the moc output fails to compile and says which type is incomplete). Set on every
# target of the tree once all are defined.
set(QV_MOC_SKIPPED "")
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  list(APPEND QV_MOC_SKIPPED "\"-I${dir}\"")
endforeach()
if(QT6_INSTALL_PREFIX AND QT6_INSTALL_HEADERS)
  list(APPEND QV_MOC_SKIPPED "\"-I${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}\"*")
endif()
list(JOIN QV_MOC_SKIPPED "|" QV_MOC_SKIPPED)
set(QV_MOC "")
foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NONE)
  if(NOT QV_MOC AND TARGET Qt6::moc)
    get_target_property(QV_MOC Qt6::moc ${property})
  endif()
endforeach()
if(QV_MOC AND QV_MOC_SKIPPED)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/QvMoc.sh.in ${CMAKE_BINARY_DIR}/qv_moc.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  function(_qv_moc_through_wrapper dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/qv_moc.sh)
      endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory ${subdirectories})
      _qv_moc_through_wrapper(${subdirectory})
    endforeach()
  endfunction()
  cmake_language(DEFER CALL _qv_moc_through_wrapper ${CMAKE_SOURCE_DIR})
endif()
