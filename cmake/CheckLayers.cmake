# The layering test (run by ctest as build.layers; see tests/layers/CMakeLists.txt).
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPROBES=<file of name|pass-or-fail|header lines> -P CheckLayers.cmake
# 1. No source (of a layer, a test, a benchmark or a fuzz target) includes a path that climbs with ".."
#    or starts at "/": those are the only spellings that step around the include roots.
# 2. Each probe target is built: a "fail" probe must fail, and on its own include (so that it does not
#    pass by failing for another reason); a "pass" probe must compile.

set(faults "")

file(GLOB_RECURSE layer_sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/host/*.h ${SOURCE_DIR}/host/*.cpp ${SOURCE_DIR}/packages/*.h ${SOURCE_DIR}/packages/*.cpp
     ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp
     ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)
foreach(f ${layer_sources})
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    if(line MATCHES "[\"<](/|[^\">]*\\.\\./)")
      list(APPEND faults "${f}: ${line}: an include that climbs out of the include roots")
    endif()
  endforeach()
endforeach()

file(STRINGS ${PROBES} probes)
set(passed 0)
set(refused 0)
foreach(p ${probes})
  string(REPLACE "|" ";" fields "${p}")
  list(GET fields 0 target)
  list(GET fields 1 expect)
  list(LENGTH fields n)
  set(header "")
  if(n GREATER 2)
    list(GET fields 2 header)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass")
    if(rc EQUAL 0)
      math(EXPR passed "${passed} + 1")
    else()
      list(APPEND faults "${target} must compile but does not:\n${out}")
    endif()
  else()
    string(REPLACE "." "\\." header_re "${header}")
    if(rc EQUAL 0)
      list(APPEND faults "${target} compiled: including \"${header}\" there must fail")
    elseif(out MATCHES "${header_re}[\"']?(: No such file or directory| file not found)")
      math(EXPR refused "${refused} + 1")
    else()
      list(APPEND faults "${target} failed, but not on its include of \"${header}\":\n${out}")
    endif()
  endif()
endforeach()

if(faults)
  string(REPLACE ";" "\n" text "${faults}")
  message(FATAL_ERROR "layering broken:\n${text}")
endif()
if(passed EQUAL 0 OR refused EQUAL 0)
  message(FATAL_ERROR "layering test: no probe was checked (${PROBES})")
endif()
message(STATUS "layering holds: ${refused} wrong includes refused, ${passed} declared ones compiled, "
               "no include climbs with \"..\"")
