# SPDX-License-Identifier: MIT
# Configuring with -DVELTRAC_BUILD_TOOL=OFF alone works and leaves out the
# tool and the tests (which run it); asking for the tests without the tool
# is refused with the reason.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/plain -DVELTRAC_BUILD_TOOL=OFF
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring with -DVELTRAC_BUILD_TOOL=OFF failed:\n${out}")
endif()
file(STRINGS ${WORK}/plain/CMakeCache.txt tests REGEX "^VELTRAC_BUILD_TESTS:BOOL=")
if(NOT tests STREQUAL "VELTRAC_BUILD_TESTS:BOOL=OFF")
  message(FATAL_ERROR "the tests are not off: ${tests}")
endif()
foreach(dir tools tests)
  if(EXISTS ${WORK}/plain/${dir})
    message(FATAL_ERROR "${dir}/ is configured without the tool")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/both -DVELTRAC_BUILD_TOOL=OFF
    -DVELTRAC_BUILD_TESTS=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "the tests run the tool")
  message(FATAL_ERROR "tests without the tool were not refused:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
