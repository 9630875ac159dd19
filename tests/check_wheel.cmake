# SPDX-License-Identifier: MIT
# Builds the Python package's wheel from python/pyproject.toml offline, with
# the system's setuptools, from a copy of python/ (the build writes beside
# its sources), checks what the wheel holds, and runs the Python tests
# against the module imported from the wheel itself.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
file(COPY ${SOURCE}/python/pyproject.toml ${SOURCE}/python/README.md ${SOURCE}/python/veltrac
  DESTINATION ${WORK}/src PATTERN "__pycache__" EXCLUDE)
execute_process(COMMAND ${PYTHON} -m pip wheel --no-build-isolation --no-deps --no-index
    -w ${WORK}/dist ${WORK}/src
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the wheel failed:\n${out}")
endif()
file(GLOB wheel ${WORK}/dist/veltrac-${VERSION}-py3-none-any.whl)
if(NOT wheel)
  message(FATAL_ERROR "no wheel veltrac-${VERSION}-py3-none-any.whl in ${WORK}/dist")
endif()
execute_process(COMMAND ${PYTHON} -c "import sys, zipfile
names = sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not '.dist-info/' in n)
print(';'.join(names))" ${wheel}
  OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE)
set(expected "veltrac/__init__.py;veltrac/fleet.py;veltrac/py.typed")
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "the wheel holds ${names}, not ${expected}")
endif()
set(ENV{PYTHONPATH} ${wheel})
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
execute_process(COMMAND ${PYTHON} -m pytest -q -p no:cacheprovider ${SOURCE}/python/tests
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Python tests fail against the wheel:\n${out}")
endif()
