#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times the Python binding's to_json() against veltrac_write_json alone on
one table (the realistic table: `veltrac_make_table OUT`), best of many runs
each, and checks the target: to_json() at most 1.5 times the writer.

    VELTRAC_LIBRARY=build/libveltrac.so.1 PYTHONPATH=python \\
        bench/python_to_json.py /tmp/realistic.smbios

The writer alone is called through ctypes as the binding calls it (the call,
the block released with veltrac_free), so the difference is what the binding
adds: turning the block into a str. The former way (ctypes.string_at, then
bytes.decode: two copies) is timed too."""

import ctypes
import sys
import time

import veltrac
from veltrac import _lib  # the binding's own handle on the library

TARGET = 1.5


def best(run, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times)


def main(path, repeat=200):
    with open(path, "rb") as f:
        table = veltrac.open_table(f.read())
    handle = table._handle

    def writer_alone():
        block, size = ctypes.c_void_p(), ctypes.c_size_t()
        _lib.veltrac_write_json(handle, 0, ctypes.byref(block), ctypes.byref(size))
        _lib.veltrac_free(block)

    def two_copies():
        block, size = ctypes.c_void_p(), ctypes.c_size_t()
        _lib.veltrac_write_json(handle, 0, ctypes.byref(block), ctypes.byref(size))
        try:
            return ctypes.string_at(block, size.value).decode("utf-8")
        finally:
            _lib.veltrac_free(block)

    size = len(table.to_json())
    for run in (writer_alone, table.to_json, two_copies):  # warm up
        run()
    alone = best(writer_alone, repeat)
    to_json = best(table.to_json, repeat)
    former = best(two_copies, repeat)
    print(f"{path}: {len(table)} structures, document {size} bytes")
    print(f"veltrac_write_json alone   {alone * 1e3:8.3f} ms")
    print(f"to_json()                  {to_json * 1e3:8.3f} ms  ({to_json / alone:.2f} x)")
    print(f"string_at + decode (1.1)   {former * 1e3:8.3f} ms  ({former / alone:.2f} x)")
    table.close()
    return 0 if to_json <= TARGET * alone else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
