# SPDX-License-Identifier: MIT
# Every FILES entry (';'-separated) has no RPATH or RUNPATH entry that the
# loader would read relative to the current directory: each is absolute or
# starts with $ORIGIN. An empty entry (a doubled or trailing ':') means the
# current directory, where anyone who can write it can plant a library.
# Also included by check_install.cmake, with READELF and FILES set.
if(NOT READELF)
  message(FATAL_ERROR "no readelf to read the dynamic sections with")
endif()
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file}: missing")
  endif()
  execute_process(COMMAND ${READELF} -d "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic
    ERROR_VARIABLE dynamic)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${file}: readelf failed:\n${dynamic}")
  endif()
  string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*\\[[^\n]*\\]" paths "${dynamic}")
  foreach(line IN LISTS paths)
    string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" value "${line}")
    # The parts between the ':' separators; an empty one is refused first.
    string(REPLACE ":" ";" parts "${value}")
    string(LENGTH "${value}" length)
    if(length EQUAL 0 OR value MATCHES "^:" OR value MATCHES ":$" OR value MATCHES "::")
      message(FATAL_ERROR "${file}: an empty entry in [${value}]")
    endif()
    foreach(entry IN LISTS parts)
      if(NOT entry MATCHES "^/" AND NOT entry MATCHES "^\\$ORIGIN(/|$)")
        message(FATAL_ERROR "${file}: a relative entry '${entry}' in [${value}]")
      endif()
    endforeach()
  endforeach()
endforeach()
