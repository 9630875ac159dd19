# SPDX-License-Identifier: MIT
# The tool's command line as a shell sees it: its options, and a one-line
# error naming the file with a non-zero exit for a file it cannot decode.
function(run expected_rc expected_out expected_err)
  execute_process(COMMAND ${TOOL} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${expected_rc}")
    message(FATAL_ERROR "veltrac ${ARGN}: exit ${rc}, expected ${expected_rc}\n${err}")
  endif()
  if(NOT out MATCHES "${expected_out}")
    message(FATAL_ERROR "veltrac ${ARGN}: standard output\n${out}\ndoes not match ${expected_out}")
  endif()
  if(NOT err MATCHES "${expected_err}")
    message(FATAL_ERROR "veltrac ${ARGN}: standard error\n${err}\ndoes not match ${expected_err}")
  endif()
endfunction()

file(WRITE ${WORK}/empty.bin "")
run(0 "^Usage: veltrac " "^$" --help)
run(0 "^veltrac [0-9]+\\.[0-9]+\\.[0-9]+\n$" "^$" --version)
# Without FILE the running machine's table is read.
set(ENV{VELTRAC_SYSFS_DMI_DIR} ${WORK}/no-firmware)
run(1 "^$" "^veltrac: ${WORK}/no-firmware: No such file or directory\n$")
run(2 "^$" "^veltrac: unknown option '--bogus'\n" --bogus)
run(2 "^$" "^veltrac: several FILEs need --json-lines\n" ${WORK}/empty.bin ${WORK}/empty.bin)
run(1 "^$" "^veltrac: ${WORK}/missing.bin: No such file or directory\n$" ${WORK}/missing.bin)
run(1 "^$" "^veltrac: ${WORK}/empty.bin: no SMBIOS structure in it\n$" ${WORK}/empty.bin)
run(1 "^$" "^veltrac: ${WORK}: Is a directory\n$" ${WORK})
run(0 "^SMBIOS version unknown, 64 structures, [0-9]+ bytes\n\nHandle 0x0000, type 0 " "^$"
  -- ${TABLE})
run(0 "^<SMBIOS>.*</SMBIOS>$" "^$" --xml ${TABLE})
run(0 "^\\{\"smbios\":\\{.*\\]\\}\n$" "^$" --json ${TABLE})
run(0 "^2666 MHz\n2666 MHz\n$" "^$" -s processor-frequency ${TABLE})
