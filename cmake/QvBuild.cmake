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
# The tests of a folder's program are batched too; a test with a program of its own is not (see
# QvTesting.cmake). -DCMAKE_UNITY_BUILD=OFF compiles file by file.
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
  set(QV_MOC_WRAPPER ${CMAKE_BINARY_DIR}/qv_moc.sh)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/QvMoc.sh.in ${QV_MOC_WRAPPER} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endif()

# qv_mocs_compilation(target out): the file in which AUTOMOC compiles the moc output of the
# target's headers.
function(qv_mocs_compilation target out)
  get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen ${binary_dir}/${target}_autogen)
  endif()
  set(${out} ${autogen}/mocs_compilation.cpp PARENT_SCOPE)
endfunction()

# AUTOMOC compiles the moc output of a target's headers in a file of its own, which parses again
# the Qt and project headers that the target's unity batches have parsed already. A target built
# in unity batches compiles it inside its last batch instead, through a small source of its own
# that includes it. Done for every target of the tree once all are defined.
function(_qv_fold_moc_output target)
  qv_mocs_compilation(${target} mocs)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(folding ${binary_dir}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${folding} CONTENT "#include \"${mocs}\"\n")
  target_sources(${target} PRIVATE ${folding})
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Precompiled headers: the Qt and standard headers that most sources include, parsed once for
# all of them. GCC accepts a precompiled header only where the compiler's flags and macros are
# those it was made with, so each kind of target reuses one made with its own flags: the
# libraries and programs one of their own (optimised), the tests theirs (see QvTesting.cmake).
# Those that link Qt Widgets take the widget classes besides; the others, the data layers among
# them, only Qt Core's. A header that does not fit (GCC says "not used because ...", warned by
# -Winvalid-pch) is parsed as usual and costs only time. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# compiles without them, and so does a build through ccache, which does not cache a compilation
# that uses one ("could not use precompiled header") and whose hits take less than one saves.
if(NOT DEFINED CMAKE_DISABLE_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
set(QV_PCH_CORE_HEADERS <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
    <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant> <algorithm> <array>
    <functional> <memory> <optional> <vector>)
set(QV_PCH_WIDGETS_HEADERS <QAbstractButton> <QApplication> <QColor> <QComboBox> <QDialog> <QFont> <QFrame>
    <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPalette> <QPixmap>
    <QPlainTextEdit> <QPushButton> <QSqlDatabase> <QSqlQuery> <QStyle> <QTableView> <QToolButton> <QTreeWidget>
    <QVBoxLayout> <QWidget>)

# qv_precompile_headers(NAME target HEADERS header ... LIBS lib ... [SEES lib ...] [OPTIONS option ...])
# A target that only makes the precompiled header for others to reuse
# (target_precompile_headers(... REUSE_FROM target)): it compiles with the options given, links
# the libraries given and sees the headers of those in SEES besides. GCC refuses the header
# where a macro it was made with is not defined the same, and linking a Qt module defines one
# (QT_SQL_LIB for Qt Sql): the maker links only what every target reusing it links, and sees
# the headers of the rest without their macros.
function(qv_precompile_headers)
  cmake_parse_arguments(P "" "NAME" "HEADERS;LIBS;SEES;OPTIONS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled for its precompiled header only.\n")
  add_library(${P_NAME} OBJECT ${source})
  set_target_properties(${P_NAME} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS})
  foreach(lib ${P_SEES})
    target_include_directories(${P_NAME} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_options(${P_NAME} PRIVATE ${P_OPTIONS})
  target_precompile_headers(${P_NAME} PRIVATE ${P_HEADERS})
endfunction()

# qv_reuse_precompiled_headers(target owner): the target compiles with the precompiled header of
# <owner>_widgets when Qt Widgets reaches its compilation, with <owner>'s when only Qt Core does,
# and without one when no Qt does (it compiles without -fPIC then, unlike the headers).
function(qv_reuse_precompiled_headers target owner)
  qv_links(${target} compiled COMPILE)
  if(Qt6::Widgets IN_LIST compiled)
    target_precompile_headers(${target} REUSE_FROM ${owner}_widgets)
  elseif(Qt6::Core IN_LIST compiled)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

qv_precompile_headers(NAME qv_pch LIBS Qt6::Core HEADERS ${QV_PCH_CORE_HEADERS})
qv_precompile_headers(NAME qv_pch_widgets LIBS Qt6::Widgets SEES Qt6::Sql
                      HEADERS ${QV_PCH_CORE_HEADERS} ${QV_PCH_WIDGETS_HEADERS})

# Once every target exists: moc through its wrapper, the moc output folded into the unity
# batches and the precompiled headers reused by each target that makes none of its own.
function(_qv_finish_target target)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc AND QV_MOC_WRAPPER)
    set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${QV_MOC_WRAPPER})
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(unity ${target} UNITY_BUILD)
  if(automoc AND unity)
    _qv_fold_moc_output(${target})
  endif()
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
  if(own OR reused OR disabled)
    return()
  endif()
  qv_reuse_precompiled_headers(${target} qv_pch)
endfunction()
function(_qv_finish_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    _qv_finish_target(${target})
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    _qv_finish_targets(${subdirectory})
  endforeach()
endfunction()
cmake_language(DEFER CALL _qv_finish_targets ${CMAKE_SOURCE_DIR})
