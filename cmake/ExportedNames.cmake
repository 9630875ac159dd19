# SPDX-License-Identifier: MIT
# veltrac_exported_names(<header> <out-var> [<macro>]): the names that
# <header> declares with <macro> (VELTRAC_API by default; VELTRAC_API_1_2 marks
# the names added in 1.2), one declaration per line: the identifier right
# before the declaration's "(", "[" or ";".
function(veltrac_exported_names header out)
  set(macro VELTRAC_API)
  if(ARGC GREATER 2)
    set(macro ${ARGV2})
  endif()
  file(READ ${header} content)
  # CMake lists cannot hold unbalanced brackets; an array's "[" counts as "(".
  string(REPLACE "[" "(" content "${content}")
  string(REGEX MATCHALL "${macro}[ \t][^;(\n]*[;(]" declarations "${content}")
  set(names)
  foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ \t]*[;(]$" _ "${declaration}")
    set(name "${CMAKE_MATCH_1}")
    if(name AND NOT name MATCHES "^__")
      list(APPEND names ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
