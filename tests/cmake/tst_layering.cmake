# Configures two small projects with the layer check (cmake -P, no compiler): one that keeps
# every rule configures; one that breaks each rule once fails, naming every breach and nothing
# it may do.
#   cmake -DLAYERING=cmake/QvLayering.cmake -DWORK=<folder> -DGENERATOR=<generator> -P tst_layering.cmake

# The layers of both projects: mid and side share a rank; mid/inner is a row of its own under
# mid, below it; tests are exempt.
set(layers "RANKS low 0 mid/inner 1 mid 2 side 2 high 3 EXEMPT tests")

function(write_project name)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  set(project "cmake_minimum_required(VERSION 3.25)\nproject(${name} NONE)\ninclude(${LAYERING})\n")
  foreach(folder low mid mid/inner side high tests)
    file(MAKE_DIRECTORY ${dir}/${folder})
    string(APPEND project "add_subdirectory(${folder})\n")
  endforeach()
  string(APPEND project "qv_check_layers(${layers})\n")
  file(WRITE ${dir}/CMakeLists.txt "${project}")
  # Each folder's library, and what it links and includes: ARGN holds pairs "folder lines".
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending file text)
    file(APPEND ${dir}/${file} "${text}\n")
  endwhile()
endfunction()

function(configure name out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/${name} -B ${WORK}/${name}/build -G ${GENERATOR}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The message wraps long lines: joined again, it reads as written.
  string(REGEX REPLACE "\n  " " " output "${output}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures)

# Everything a layer may do: include and link lower ranks (in quotes or angle brackets, named from
# the tree's root or climbed to with ../), its own sub-folders, a sub-row beneath it, a file beside
# it, a header of another library; the tests use any layer.
write_project(kept
  low/CMakeLists.txt "add_library(low INTERFACE)"
  low/a.h "#include <vector>"
  mid/CMakeLists.txt "add_library(mid INTERFACE)\ntarget_link_libraries(mid INTERFACE low inner)"
  mid/b.h "#include \"low/a.h\"\n#include \"mid/deep/c.h\"\n#include \"mid/inner/d.h\"\n#include \"beside.h\"\n#include \"QtCore/qglobal.h\""
  mid/deep/c.h "#include \"mid/b.h\"\n#include \"../b.h\"\n#include \"./../inner/d.h\""
  mid/inner/CMakeLists.txt "add_library(inner INTERFACE)\ntarget_link_libraries(inner INTERFACE low)"
  mid/inner/d.h "#include \"low/a.h\""
  side/CMakeLists.txt "add_library(side INTERFACE)\ntarget_link_libraries(side INTERFACE low)"
  side/e.cpp "#include \"low/a.h\"\n#include <low/a.h>\n#include <QtCore/qglobal.h>"
  high/CMakeLists.txt "add_library(high INTERFACE)\ntarget_link_libraries(high INTERFACE mid side)"
  high/f.cpp "#include \"mid/b.h\"\n#include \"side/e.h\"\n#include \"../low/a.h\""
  tests/CMakeLists.txt "add_library(probe INTERFACE)\ntarget_link_libraries(probe INTERFACE high)"
  tests/t.cpp "#include \"high/f.h\"")
configure(kept result output)
if(NOT result EQUAL 0)
  list(APPEND failures "the project that keeps the layers does not configure:\n${output}")
endif()

# One breach of each kind; an include that climbs with ../ is read where it lands, in a higher
# folder or out of the tree.
write_project(broken
  low/CMakeLists.txt "add_library(low INTERFACE)\ntarget_link_libraries(low INTERFACE mid)"
  low/a.cpp "#include \"mid/b.h\""
  mid/CMakeLists.txt "add_library(mid INTERFACE)\ntarget_link_libraries(mid INTERFACE side)"
  mid/b.cpp "  #  include \"side/e.h\""
  mid/inner/CMakeLists.txt "add_library(inner INTERFACE)"
  mid/inner/d.cpp "#include \"mid/b.h\""
  mid/inner/h.cpp "#include \"../b.h\""
  side/CMakeLists.txt "add_library(side INTERFACE)\ntarget_link_libraries(side INTERFACE probe)"
  side/e.cpp "#include \"tests/t.h\""
  side/g.cpp "#include <high/f.h>"
  side/k.cpp "#include \"../high/f.h\"\n#include \"low/../high/f.h\"\n#include \"../../elsewhere/high/f.h\""
  high/CMakeLists.txt "add_library(high INTERFACE)"
  tests/CMakeLists.txt "add_library(probe INTERFACE)")
configure(broken result output)
if(result EQUAL 0)
  list(APPEND failures "the project that breaks the layers configures")
endif()
foreach(breach
    "low/a.cpp includes \"mid/b.h\": low/ (rank 0) uses only its own folder and lower ranks, not mid/ (rank 2)"
    "mid/b.cpp includes \"side/e.h\": mid/ (rank 2) uses only its own folder and lower ranks, not side/ (rank 2)"
    "mid/inner/d.cpp includes \"mid/b.h\": mid/inner/ (rank 1) uses only its own folder and lower ranks, not mid/ (rank 2)"
    "side/e.cpp includes \"tests/t.h\": tests/ is exempt from the layers: no layer uses it"
    "side/g.cpp includes <high/f.h>: side/ (rank 2) uses only its own folder and lower ranks, not high/ (rank 3)"
    "mid/inner/h.cpp includes \"../b.h\": mid/inner/ (rank 1) uses only its own folder and lower ranks, not mid/ (rank 2)"
    "side/k.cpp includes \"../high/f.h\": side/ (rank 2) uses only its own folder and lower ranks, not high/ (rank 3)"
    "side/k.cpp includes \"low/../high/f.h\": side/ (rank 2) uses only its own folder and lower ranks, not high/ (rank 3)"
    "side/k.cpp includes \"../../elsewhere/high/f.h\": it climbs out of the source tree"
    "target low links mid: low/ (rank 0) uses only its own folder and lower ranks, not mid/ (rank 2)"
    "target mid links side: mid/ (rank 2) uses only its own folder and lower ranks, not side/ (rank 2)"
    "target side links probe: tests/ is exempt from the layers: no layer uses it")
  string(FIND "${output}" "${breach}" found)
  if(found EQUAL -1)
    list(APPEND failures "the breach is not named: ${breach}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" listed)
  message(FATAL_ERROR "${listed}\n--- the broken project's output:\n${output}")
endif()
