# The shared library carries its SONAME and exports exactly the names that
# the header declares with VELTRAC_API.
include(${MODULE})
veltrac_exported_names(${HEADER} expected)

find_program(NM nm REQUIRED)
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  string(REGEX MATCH "([^ ]+)$" _ "${line}")
  list(APPEND exported ${CMAKE_MATCH_1})
endforeach()
list(SORT exported)

set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "declared but not exported: ${missing}\nexported but not declared: ${extra}")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "Library soname: \\[libveltrac\\.so\\.1\\]")
  message(FATAL_ERROR "SONAME is not libveltrac.so.1:\n${dynamic}")
endif()
list(LENGTH exported count)
message(STATUS "${count} names exported, SONAME libveltrac.so.1")
