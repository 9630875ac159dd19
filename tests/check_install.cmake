# SPDX-License-Identifier: MIT
# Installs the project into a scratch prefix and builds and runs a consumer
# against it, once through find_package(veltrac) and once through pkg-config.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
foreach(f lib/libveltrac.so.${VERSION} lib/libveltrac.so.1 lib/libveltrac.so include/veltrac.h include/veltrac_table.h
    lib/pkgconfig/veltrac.pc lib/cmake/veltrac/veltracConfig.cmake bin/veltrac
    share/man/man1/veltrac.1 share/bash-completion/completions/veltrac
    ${PYTHON_DIR}/veltrac/__init__.py ${PYTHON_DIR}/veltrac/fleet.py ${PYTHON_DIR}/veltrac/py.typed)
  if(NOT EXISTS ${WORK}/prefix/${f} AND NOT IS_SYMLINK ${WORK}/prefix/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(ENV{PKG_CONFIG_PATH} ${WORK}/prefix/lib/pkgconfig)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build
    -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS=${C_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${C_FLAGS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the consumer failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the consumer failed:\n${out}")
endif()
foreach(program consumer_cmake consumer_pkgconfig)
  execute_process(COMMAND ${WORK}/build/${program} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} failed")
  endif()
endforeach()

# The installed tool finds the installed library wherever the prefix lies.
execute_process(COMMAND ${WORK}/prefix/bin/veltrac --version RESULT_VARIABLE rc
  OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed tool does not run:\n${out}")
endif()

# Installed, the tool and the library keep no empty or relative RUNPATH entry.
set(FILES ${WORK}/prefix/bin/veltrac ${WORK}/prefix/lib/libveltrac.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/check_runpath.cmake)
