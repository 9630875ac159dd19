# SPDX-License-Identifier: MIT
# The committed schema and field reference are what the generator writes
# from the type descriptors.
#   cmake -DGENERATOR=... -DSOURCE_DIR=... -DWORK_DIR=... -P check_generated.cmake
#     [-DSEEDS=TABLE|TABLE|...]
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" seeds "${SEEDS}")
execute_process(COMMAND ${GENERATOR} ${WORK_DIR}/veltrac.schema.json ${WORK_DIR}/fields.md
  ${seeds} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the schema generator failed (${result})")
endif()
set(stale "")
foreach(pair "schema/veltrac.schema.json;veltrac.schema.json" "docs/fields.md;fields.md")
  list(GET pair 0 committed)
  list(GET pair 1 generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${SOURCE_DIR}/${committed} ${WORK_DIR}/${generated} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    execute_process(COMMAND diff -u ${SOURCE_DIR}/${committed} ${WORK_DIR}/${generated}
      OUTPUT_VARIABLE diff)
    string(SUBSTRING "${diff}" 0 4000 diff)
    message("${diff}")
    list(APPEND stale ${committed})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "${stale}: not what the type descriptors give. Regenerate with\n"
    "  cmake --build build --target schema\nand commit the result.")
endif()
