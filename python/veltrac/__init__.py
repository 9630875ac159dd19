# SPDX-License-Identifier: MIT
"""Python binding of libveltrac: SMBIOS tables (any version to 3.8) as Python values.

    import veltrac
    table = veltrac.open_dump("machine.dump")      # a path or the bytes of a dump
    for s in table.structures:
        if s.type == 17:
            print(s["device_locator"], s["size_bytes"])
    print(table.to_json())

Structures carry their fields in the shape of the JSON document: integers in
the unit their key names, enumerations as {"code": ..., "name": ...}, bit
fields as lists of names, null values as None. The binding needs no compiler:
it loads libveltrac.so.1 with ctypes (VELTRAC_LIBRARY names another file).
"""

import ctypes
import glob
import json
import os

__all__ = [
    "VeltracError",
    "Table",
    "Structure",
    "open_dump",
    "open_table",
    "open_system",
    "smbios_version",
]

_OPEN_FORCE = 0x1
_OPEN_PARTIAL = 0x2
_WRITE_PRETTY = 0x1


def smbios_version(major, minor, docrev=0):
    """The version number the library uses: smbios_version(3, 3) for SMBIOS 3.3."""
    return ((major & 0xFF) << 16) | ((minor & 0xFF) << 8) | (docrev & 0xFF)


def _library_candidates():
    named = os.environ.get("VELTRAC_LIBRARY")
    if named:
        yield named
    # Installed in the library's prefix: PREFIX/lib/python3/dist-packages/veltrac,
    # the library in PREFIX/lib or in its multiarch directory PREFIX/lib/TRIPLET.
    here = os.path.dirname(os.path.abspath(__file__))
    lib = os.path.normpath(os.path.join(here, "..", "..", ".."))
    yield os.path.join(lib, "libveltrac.so.1")
    for triplet in sorted(glob.glob(os.path.join(lib, "*", "libveltrac.so.1"))):
        yield triplet
    yield "libveltrac.so.1"


def _load():
    errors = []
    for candidate in _library_candidates():
        if os.sep in candidate and not os.path.exists(candidate):
            continue
        try:
            return ctypes.CDLL(candidate)
        except OSError as e:  # try the next place
            errors.append(str(e))
    raise ImportError("libveltrac.so.1 not found: " + "; ".join(errors))


_lib = _load()
_table_p = ctypes.c_void_p
_status = ctypes.c_int

_lib.veltrac_strerror.argtypes = [_status]
_lib.veltrac_strerror.restype = ctypes.c_char_p
_lib.veltrac_open_table.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint32,
                                    ctypes.c_uint, ctypes.POINTER(_table_p)]
_lib.veltrac_open_table.restype = _status
_lib.veltrac_open_dump.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint,
                                   ctypes.POINTER(_table_p)]
_lib.veltrac_open_dump.restype = _status
_lib.veltrac_open_file.argtypes = [ctypes.c_char_p, ctypes.c_uint, ctypes.POINTER(_table_p)]
_lib.veltrac_open_file.restype = _status
_lib.veltrac_open_system.argtypes = [ctypes.c_uint, ctypes.POINTER(_table_p)]
_lib.veltrac_open_system.restype = _status
_lib.veltrac_close.argtypes = [_table_p]
_lib.veltrac_close.restype = None
_lib.veltrac_count.argtypes = [_table_p]
_lib.veltrac_count.restype = ctypes.c_size_t
_writer = [_table_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_void_p),
           ctypes.POINTER(ctypes.c_size_t)]
for _name in ("veltrac_write_json", "veltrac_write_text"):
    getattr(_lib, _name).argtypes = _writer
    getattr(_lib, _name).restype = _status
_lib.veltrac_write_dump.argtypes = [_table_p, ctypes.POINTER(ctypes.c_void_p),
                                    ctypes.POINTER(ctypes.c_size_t)]
_lib.veltrac_write_dump.restype = _status
_libc = ctypes.CDLL(None)
_libc.free.argtypes = [ctypes.c_void_p]
_libc.free.restype = None


class VeltracError(Exception):
    """A failure the library reported: `status` is its code, the message its text."""

    def __init__(self, status, what=None):
        self.status = status
        message = _lib.veltrac_strerror(status).decode("ascii")
        super().__init__(f"{what}: {message}" if what else message)


def _check(status, what=None):
    if status != 0:
        raise VeltracError(status, what)


def _take(block, size):
    """The bytes of a block the library returned, released afterwards."""
    try:
        return ctypes.string_at(block, size.value)
    finally:
        _libc.free(block)


class Structure:
    """One structure: its header members, its fields by key, its raw form."""

    __slots__ = ("handle", "type", "name", "length", "fields")

    def __init__(self, obj):
        self.handle = obj.pop("handle")
        self.type = obj.pop("type")
        self.name = obj.pop("name")
        self.length = obj.pop("length")
        self.fields = obj

    def __getitem__(self, key):
        return self.fields[key]

    def get(self, key, default=None):
        return self.fields.get(key, default)

    def __contains__(self, key):
        return key in self.fields

    def to_dict(self):
        """The structure as the JSON document holds it."""
        return {"handle": self.handle, "type": self.type, "name": self.name,
                "length": self.length, **self.fields}

    def __repr__(self):
        return f"<Structure handle=0x{self.handle:04x} type={self.type} ({self.name})>"


class Table:
    """An open SMBIOS table; close() releases it (or use it in a with block)."""

    def __init__(self, handle):
        self._handle = handle
        self._document = None

    def close(self):
        if self._handle:
            _lib.veltrac_close(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()

    def _open_handle(self):
        if not self._handle:
            raise ValueError("the table is closed")
        return self._handle

    def _write(self, writer, flags):
        block = ctypes.c_void_p()
        size = ctypes.c_size_t()
        _check(writer(self._open_handle(), flags, ctypes.byref(block), ctypes.byref(size)))
        return _take(block, size).decode("utf-8")

    def to_json(self, pretty=False):
        """The JSON document, as text."""
        return self._write(_lib.veltrac_write_json, _WRITE_PRETTY if pretty else 0)

    def to_text(self):
        """The text document for people."""
        return self._write(_lib.veltrac_write_text, 0)

    def to_dump(self):
        """The table as a dump in the common layout (entry point at 0, table at 0x20)."""
        block = ctypes.c_void_p()
        size = ctypes.c_size_t()
        _check(_lib.veltrac_write_dump(self._open_handle(), ctypes.byref(block),
                                       ctypes.byref(size)))
        return _take(block, size)

    def _parsed(self):
        if self._document is None:
            self._document = json.loads(self.to_json())
        return self._document

    @property
    def version(self):
        """The SMBIOS version as text ("3.3.0"), or None when it is not known."""
        return self._parsed()["smbios"]["version"]

    @property
    def structures(self):
        """Every structure in table order, each a Structure."""
        return [Structure(dict(s)) for s in self._parsed()["structures"]]

    def __len__(self):
        return _lib.veltrac_count(self._open_handle())

    def by_type(self, structure_type):
        """The structures of one type."""
        return [s for s in self.structures if s.type == structure_type]

    def by_handle(self, handle):
        """The structure with `handle`, or None."""
        for s in self.structures:
            if s.handle == handle:
                return s
        return None


def _open(opener, *args):
    handle = _table_p()
    _check(opener(*args, ctypes.byref(handle)))
    return Table(handle)


def open_dump(source, force=False, partial=False):
    """Opens a dump (an entry point and its table), or a raw table without one:
    `source` is a path or the bytes themselves."""
    flags = (_OPEN_FORCE if force else 0) | (_OPEN_PARTIAL if partial else 0)
    if isinstance(source, (bytes, bytearray, memoryview)):
        data = bytes(source)
        return _open(_lib.veltrac_open_dump, data, len(data), flags)
    path = os.fsencode(source)
    try:
        return _open(_lib.veltrac_open_file, path, flags)
    except VeltracError as e:
        raise VeltracError(e.status, os.fsdecode(path)) from None


def open_table(data, version=0, partial=False):
    """Opens a raw structure table; `version` is smbios_version(...) or 0 when unknown."""
    data = bytes(data)
    return _open(_lib.veltrac_open_table, data, len(data), version,
                 _OPEN_PARTIAL if partial else 0)


def open_system():
    """Opens the running machine's table (reading it needs root on most systems)."""
    return _open(_lib.veltrac_open_system, 0)
