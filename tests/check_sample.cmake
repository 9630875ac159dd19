# SPDX-License-Identifier: MIT
# The committed sample table is exactly what its description builds (with
# OPTIONS, such as --dump, given to mktable).
execute_process(COMMAND ${MKTABLE} ${OPTIONS} ${DESCRIPTION} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mktable failed on ${DESCRIPTION}")
endif()
file(SHA256 ${OUT} built)
file(SHA256 ${TABLE} committed)
if(NOT built STREQUAL committed)
  message(FATAL_ERROR "${TABLE} differs from what ${DESCRIPTION} describes; rebuild it with\n"
    "  mktable ${OPTIONS} ${DESCRIPTION} ${TABLE}")
endif()
