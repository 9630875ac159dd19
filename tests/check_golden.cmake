# SPDX-License-Identifier: MIT
# veltrac --xml prints the sample table as the golden document, byte for
# byte.
execute_process(COMMAND ${TOOL} --xml ${TABLE} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "veltrac failed on ${TABLE}")
endif()
file(SHA256 ${OUT} printed)
file(SHA256 ${GOLDEN} golden)
if(NOT printed STREQUAL golden)
  execute_process(COMMAND diff -u ${GOLDEN} ${OUT})
  message(FATAL_ERROR "the document of ${TABLE} differs from ${GOLDEN}; if the change is meant, "
    "update it with\n  veltrac --xml ${TABLE} > ${GOLDEN}")
endif()
