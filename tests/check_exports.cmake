# The shared library carries its SONAME and exports exactly the names that
# the header declares with VELTRAC_API.
cmake_minimum_required(VERSION 3.20)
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

# The header must declare the whole documented interface: the entry points,
# dispatch, lookup and bit-field functions, both buffers, and the decoder and
# formatter families (types 0 to 39; no type 31, no formatter for type 22).
set(documented decodeSMBIOS2XML decodeSMBIOS2C free_smbios_info DirectToTypeN CreateXML
  FindString ParseBitFields strBuf szXMLTags)
foreach(type RANGE 0 39)
  if(NOT type EQUAL 31)
    list(APPEND documented FillType${type})
    if(NOT type EQUAL 22)
      list(APPEND documented FormXMLString_Type${type})
    endif()
  endif()
endforeach()
set(undeclared ${documented})
list(REMOVE_ITEM undeclared ${expected})
if(undeclared)
  message(FATAL_ERROR "not declared with VELTRAC_API: ${undeclared}")
endif()
foreach(name FillType31 FormXMLString_Type22 FormXMLString_Type31)
  if(name IN_LIST expected)
    message(FATAL_ERROR "${name} is declared, but no such function is documented")
  endif()
endforeach()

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
