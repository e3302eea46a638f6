# Configures a small project with the link check of cmake/QvLayering.cmake (cmake -P, no
# compiler): the users named, a target and a folder of targets, reach the forbidden folder
# directly, through a library of another folder and through a link kept to the linking itself,
# and a forbidden target of a folder they may use; configuring fails naming each, and neither a
# user that keeps clear, nor a folder whose name only begins like the forbidden one, nor a target
# that only shares the forbidden one's folder.
#   cmake -DLAYERING=cmake/QvLayering.cmake -DWORK=<folder> -DGENERATOR=<generator> -P tst_forbidlinks.cmake

set(dir ${WORK}/project)
file(REMOVE_RECURSE ${dir})
set(folders member memberless low tests/data tests/support)
set(project "cmake_minimum_required(VERSION 3.25)\nproject(forbidlinks NONE)\ninclude(${LAYERING})\n")
foreach(folder ${folders})
  string(APPEND project "add_subdirectory(${folder})\n")
endforeach()
string(APPEND project "qv_forbid_links(fixture tests/data REACHING member forbidden)\n")
file(WRITE ${dir}/CMakeLists.txt "${project}")
file(WRITE ${dir}/member/CMakeLists.txt "add_library(member INTERFACE)")
file(WRITE ${dir}/memberless/CMakeLists.txt "add_library(near INTERFACE)")
file(WRITE ${dir}/low/CMakeLists.txt
     "add_library(low INTERFACE)\nadd_library(bridge STATIC IMPORTED)\nadd_library(carrier INTERFACE)\n"
     "target_link_libraries(carrier INTERFACE member)\nadd_library(forbidden INTERFACE)\n"
     "add_library(sharer INTERFACE)\ntarget_link_libraries(sharer INTERFACE forbidden)")
file(WRITE ${dir}/tests/data/CMakeLists.txt
     "add_library(apart INTERFACE)\ntarget_link_libraries(apart INTERFACE low near bridge)\n"
     "add_library(direct INTERFACE)\ntarget_link_libraries(direct INTERFACE member)\n"
     "add_library(through INTERFACE)\ntarget_link_libraries(through INTERFACE carrier)\n"
     "add_library(linkonly INTERFACE)\ntarget_link_libraries(linkonly INTERFACE $<LINK_ONLY:member>)\n"
     "add_library(named INTERFACE)\ntarget_link_libraries(named INTERFACE sharer)")
file(WRITE ${dir}/tests/support/CMakeLists.txt
     "add_library(fixture INTERFACE)\ntarget_link_libraries(fixture INTERFACE carrier)\n"
     "add_library(elsewhere INTERFACE)\ntarget_link_libraries(elsewhere INTERFACE member)")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -G ${GENERATOR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "\n  " " " output "${output}")

set(failures)
if(result EQUAL 0)
  list(APPEND failures "the project whose users reach the forbidden folder configures")
endif()
foreach(named "fixture reaches member (member/)" "direct reaches member (member/)"
              "through reaches member (member/)" "linkonly reaches member (member/)"
              "named reaches forbidden")
  string(FIND "${output}" "${named}" found)
  if(found EQUAL -1)
    list(APPEND failures "not named: ${named}")
  endif()
endforeach()
foreach(unnamed "apart reaches" "near" "elsewhere reaches" "named reaches sharer" "named reaches forbidden (")
  string(FIND "${output}" "${unnamed}" found)
  if(NOT found EQUAL -1)
    list(APPEND failures "named, though it keeps clear or is no user: ${unnamed}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" listed)
  message(FATAL_ERROR "${listed}\n--- the project's output:\n${output}")
endif()
