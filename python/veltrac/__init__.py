# SPDX-License-Identifier: MIT
"""Python binding of libveltrac: SMBIOS tables (any version to 3.8) as Python values.

    import veltrac
    table = veltrac.open_dump("machine.dump")      # a path, or the bytes of a dump or table
    for s in table.by_type(17):
        print(s["device_locator"], s.size_bytes)
    print(table.to_json())

Structures carry their fields in the shape of the JSON document: integers in
the unit their key names, enumerations as {"code": ..., "name": ...}, bit
fields as lists of names, null values as None. Each structure is read both
ways: `s["size_bytes"]` and `s.size_bytes`. The binding needs no compiler:
it loads libveltrac.so.1 with ctypes (VELTRAC_LIBRARY names another file).

A Table may be shared by threads: reads run at once, and close() waits for
the reads under way; any use after close() raises ValueError.
"""

from __future__ import annotations

import ctypes
import glob
import json
import os
import threading
from collections.abc import Iterator, Mapping
from types import TracebackType
from typing import Any, Callable, Optional, TypeVar, Union, cast

__all__ = [
    "VeltracError",
    "Table",
    "Structure",
    "open_dump",
    "open_table",
    "open_system",
    "smbios_version",
    "__version__",
]

_OPEN_FORCE = 0x1
_OPEN_PARTIAL = 0x2
_WRITE_PRETTY = 0x1
_ERR_IO = 5

# What open_dump and open_table accept as the bytes themselves.
Buffer = Union[bytes, bytearray, memoryview]
# What open_dump accepts as a path.
PathLike = Union[str, "os.PathLike[str]"]


def smbios_version(major: int, minor: int, docrev: int = 0) -> int:
    """The version number the library uses: smbios_version(3, 3) for SMBIOS 3.3."""
    for part in (major, minor, docrev):
        if not isinstance(part, int) or isinstance(part, bool):
            raise TypeError(f"a version part is an int, not {type(part).__name__}")
        if not 0 <= part <= 0xFF:
            raise ValueError(f"a version part lies in 0..255, not {part}")
    return (major << 16) | (minor << 8) | docrev


def _library_candidates() -> Iterator[str]:
    named = os.environ.get("VELTRAC_LIBRARY")
    if named:
        yield named
    # Installed in the library's prefix: PREFIX/lib/python3/dist-packages/veltrac
    # (or lib/python3.X/dist-packages), the library in PREFIX/lib or in its
    # multiarch directory PREFIX/lib/TRIPLET.
    here = os.path.dirname(os.path.abspath(__file__))
    lib = os.path.normpath(os.path.join(here, "..", "..", ".."))
    yield os.path.join(lib, "libveltrac.so.1")
    yield from sorted(glob.glob(os.path.join(lib, "*", "libveltrac.so.1")))
    yield "libveltrac.so.1"


def _load() -> ctypes.CDLL:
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
_out_table = ctypes.POINTER(_table_p)


def _declare(name: str, restype: Any, *argtypes: Any) -> None:
    function = getattr(_lib, name)
    function.argtypes = list(argtypes)
    function.restype = restype


_declare("veltrac_version", ctypes.c_char_p)
_declare("veltrac_strerror", ctypes.c_char_p, _status)
_declare("veltrac_open_table", _status, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint32,
         ctypes.c_uint, _out_table)
_declare("veltrac_open_bytes", _status, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint,
         _out_table)
_declare("veltrac_open_file_errno", _status, ctypes.c_char_p, ctypes.c_uint, _out_table,
         ctypes.POINTER(ctypes.c_int))
_declare("veltrac_open_system_errno", _status, ctypes.c_uint, _out_table,
         ctypes.POINTER(ctypes.c_int))
_declare("veltrac_close", None, _table_p)
_declare("veltrac_free", None, ctypes.c_void_p)
_declare("veltrac_count", ctypes.c_size_t, _table_p)
for _name in ("veltrac_write_json", "veltrac_write_text"):
    _declare(_name, _status, _table_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_void_p),
             ctypes.POINTER(ctypes.c_size_t))
_declare("veltrac_write_dump", _status, _table_p, ctypes.POINTER(ctypes.c_void_p),
         ctypes.POINTER(ctypes.c_size_t))

__version__: str = _lib.veltrac_version().decode("ascii")
"""The version of the library loaded ("1.2.0")."""


class VeltracError(Exception):
    """A failure the library reported: `status` is its code, the message its text."""

    status: int

    def __init__(self, status: int, what: Optional[str] = None) -> None:
        self.status = status
        message = _lib.veltrac_strerror(status).decode("ascii")
        super().__init__(f"{what}: {message}" if what else message)


# A file that cannot be read raises the OSError subclass of its errno
# (FileNotFoundError, PermissionError, IsADirectoryError, ...), which is a
# VeltracError as well, so that code catching either keeps working.
_os_errors: dict[type[OSError], type[OSError]] = {}


def _file_error(error: int, path: str) -> OSError:
    base = type(OSError(error, ""))  # the subclass Python maps the errno to
    cls = _os_errors.get(base)
    if cls is None:
        def init(self: OSError, err: int, text: str, name: str) -> None:
            base.__init__(self, err, text, name)
            setattr(self, "status", _ERR_IO)

        cls = cast("type[OSError]", type("Veltrac" + base.__name__, (VeltracError, base), {
            "__init__": init,
            "__doc__": f"A file the library could not read: a {base.__name__}.",
            "__module__": __name__,
        }))
        _os_errors[base] = cls
    return cls(error, os.strerror(error), path)


def _check(status: int, what: Optional[str] = None) -> None:
    if status != 0:
        raise VeltracError(status, what)


def _take_text(block: ctypes.c_void_p, size: ctypes.c_size_t) -> str:
    """The text of a block the library returned, decoded in place, then released."""
    try:
        if not size.value:
            return ""
        with memoryview((ctypes.c_char * size.value).from_address(block.value or 0)) as view:
            return str(view, "utf-8")
    finally:
        _lib.veltrac_free(block)


def _take_bytes(block: ctypes.c_void_p, size: ctypes.c_size_t) -> bytes:
    try:
        return ctypes.string_at(block, size.value)
    finally:
        _lib.veltrac_free(block)


class Structure(Mapping[str, Any]):
    """One structure: a read-only mapping of its JSON object (header members and
    fields), whose members are attributes as well (s.handle, s.size_bytes).

    A table builds its structures once; every call gives the same objects, so
    treat them (and the lists and dicts they hold) as read-only."""

    __slots__ = ("handle", "type", "name", "length", "fields", "_object")

    handle: int
    type: int
    name: Optional[str]
    length: int
    fields: dict[str, Any]

    def __init__(self, obj: dict[str, Any]) -> None:
        self._object = obj
        self.handle = obj["handle"]
        self.type = obj["type"]
        self.name = obj["name"]
        self.length = obj["length"]
        self.fields = {k: v for k, v in obj.items()
                       if k not in ("handle", "type", "name", "length")}

    def __getitem__(self, key: str) -> Any:
        return self._object[key]

    def __iter__(self) -> Iterator[str]:
        return iter(self._object)

    def __len__(self) -> int:
        return len(self._object)

    def __getattr__(self, key: str) -> Any:
        # Called only for names that are not attributes. Members are
        # snake_case: a leading underscore is never one, and _object itself
        # is missing while copy and pickle rebuild the object.
        if key.startswith("_"):
            raise AttributeError(key)
        try:
            return self._object[key]
        except KeyError:
            raise AttributeError(f"structure of type {self.type} has no member {key!r}") from None

    def __getstate__(self) -> dict[str, Any]:
        return self._object

    def __setstate__(self, state: dict[str, Any]) -> None:
        self.__init__(state)  # type: ignore[misc]

    def to_dict(self) -> dict[str, Any]:
        """The structure as the JSON document holds it (a new dict)."""
        return dict(self._object)

    def __repr__(self) -> str:
        return f"<Structure handle=0x{self.handle:04x} type={self.type} ({self.name})>"


_T = TypeVar("_T")


class Table:
    """An open SMBIOS table; close() releases it (or use it in a with block).

    Threads may share a table: the library reads it from any number of threads
    at once. close() waits until the calls under way have returned; a call
    after close() raises ValueError."""

    def __init__(self, handle: int) -> None:
        self._handle: Optional[int] = handle
        self._readers = 0
        self._state = threading.Condition(threading.Lock())
        self._version: Optional[str] = None
        self._structures: Optional[tuple[Structure, ...]] = None
        self._by_type: dict[int, tuple[Structure, ...]] = {}
        self._by_handle: dict[int, Structure] = {}
        self._parse = threading.Lock()

    def close(self) -> None:
        """Releases the table once every read under way has returned; again, nothing."""
        with self._state:
            handle, self._handle = self._handle, None  # no read starts after this
            while self._readers:
                self._state.wait()
        if handle:
            _lib.veltrac_close(handle)

    @property
    def closed(self) -> bool:
        return self._handle is None

    def __enter__(self) -> Table:
        return self

    def __exit__(self, kind: Optional[type[BaseException]], value: Optional[BaseException],
                 trace: Optional[TracebackType]) -> None:
        self.close()

    def __del__(self) -> None:
        # No thread can be reading: each read holds a reference.
        handle = getattr(self, "_handle", None)
        if handle:
            self._handle = None
            _lib.veltrac_close(handle)

    def _read(self, call: Callable[[int], _T]) -> _T:
        """Runs call(handle) with the table held open."""
        with self._state:
            handle = self._handle
            if not handle:
                raise ValueError("the table is closed")
            self._readers += 1
        try:
            return call(handle)
        finally:
            with self._state:
                self._readers -= 1
                if not self._readers:
                    self._state.notify_all()

    def _write(self, writer: Any, flags: int) -> str:
        def write(handle: int) -> str:
            block = ctypes.c_void_p()
            size = ctypes.c_size_t()
            _check(writer(handle, flags, ctypes.byref(block), ctypes.byref(size)))
            return _take_text(block, size)
        return self._read(write)

    def to_json(self, pretty: bool = False) -> str:
        """The JSON document, as text."""
        return self._write(_lib.veltrac_write_json, _WRITE_PRETTY if pretty else 0)

    def to_text(self) -> str:
        """The text document for people."""
        return self._write(_lib.veltrac_write_text, 0)

    def to_dump(self) -> bytes:
        """The table as a dump in the common layout (entry point at 0, table at 0x20)."""
        def write(handle: int) -> bytes:
            block = ctypes.c_void_p()
            size = ctypes.c_size_t()
            _check(_lib.veltrac_write_dump(handle, ctypes.byref(block), ctypes.byref(size)))
            return _take_bytes(block, size)
        return self._read(write)

    def _built(self) -> tuple[Structure, ...]:
        """The structures, built from the JSON document on first use only."""
        structures = self._structures
        if structures is not None:
            if self._handle is None:
                raise ValueError("the table is closed")
            return structures
        with self._parse:
            if self._structures is None:
                document = json.loads(self.to_json())
                built = tuple(Structure(s) for s in document["structures"])
                for s in built:
                    self._by_handle.setdefault(s.handle, s)
                    self._by_type.setdefault(s.type, ())
                    self._by_type[s.type] += (s,)
                self._version = document["smbios"]["version"]
                self._structures = built
            return self._structures

    @property
    def version(self) -> Optional[str]:
        """The SMBIOS version as text ("3.3.0"), or None when it is not known."""
        self._built()
        return self._version

    @property
    def structures(self) -> list[Structure]:
        """Every structure in table order, each a Structure (built once per table)."""
        return list(self._built())

    def __len__(self) -> int:
        return int(self._read(_lib.veltrac_count))

    def by_type(self, structure_type: int) -> list[Structure]:
        """The structures of one type, in table order."""
        self._built()
        return list(self._by_type.get(structure_type, ()))

    def by_handle(self, handle: int) -> Optional[Structure]:
        """The (first) structure with `handle`, or None."""
        self._built()
        return self._by_handle.get(handle)


def _open(opener: Any, *args: Any) -> Table:
    handle = _table_p()
    _check(opener(*args, ctypes.byref(handle)))
    assert handle.value is not None
    return Table(handle.value)


def _buffer(data: object, what: str) -> bytes:
    """The bytes of a bytes-like object; anything else is a TypeError (an int
    or a list is no table, though bytes() would accept it)."""
    if isinstance(data, bytes):
        return data
    if isinstance(data, (bytearray, memoryview)):
        return bytes(data)
    raise TypeError(f"{what} takes bytes, bytearray or memoryview, not {type(data).__name__}")


def _path(source: object) -> bytes:
    if not isinstance(source, (str, os.PathLike)):
        raise TypeError(
            f"open_dump takes a path (str or os.PathLike) or bytes, not {type(source).__name__}")
    path = os.fsencode(source)
    if b"\0" in path:
        raise ValueError("embedded null byte in path")
    return path


def open_dump(source: Union[PathLike, Buffer], force: bool = False,
              partial: bool = False) -> Table:
    """Opens a dump (an entry point and its table), or a raw table without one.

    `source` is a path (str or os.PathLike) to a file, or the bytes themselves
    (bytes, bytearray or memoryview): either is opened as a dump when it starts
    with an entry point (_SM3_, _SM_, _DMI_, the Windows raw SMBIOS header) and
    as a raw table (version unknown) otherwise. `force` accepts a wrong
    checksum or an unknown entry point, `partial` a table cut inside a
    structure. A file that cannot be read raises the OSError subclass of its
    errno (FileNotFoundError, PermissionError, ...); a path holding a NUL
    raises ValueError; anything else TypeError."""
    flags = (_OPEN_FORCE if force else 0) | (_OPEN_PARTIAL if partial else 0)
    if isinstance(source, (bytes, bytearray, memoryview)):
        data = _buffer(source, "open_dump")
        return _open(_lib.veltrac_open_bytes, data, len(data), flags)
    path = _path(source)
    handle = _table_p()
    error = ctypes.c_int()
    status = _lib.veltrac_open_file_errno(path, flags, ctypes.byref(handle), ctypes.byref(error))
    name = os.fsdecode(path)
    if status == _ERR_IO and error.value:
        raise _file_error(error.value, name)
    _check(status, name)
    assert handle.value is not None
    return Table(handle.value)


def open_table(data: Buffer, version: int = 0, partial: bool = False) -> Table:
    """Opens a raw structure table (bytes, bytearray or memoryview); `version` is
    smbios_version(...) or 0 when unknown. Other types raise TypeError."""
    buffer = _buffer(data, "open_table")
    if not isinstance(version, int) or isinstance(version, bool):
        raise TypeError(f"version is an int from smbios_version(), not {type(version).__name__}")
    if not 0 <= version <= 0xFFFFFF:
        raise ValueError(f"version {version:#x} is not an smbios_version() number")
    return _open(_lib.veltrac_open_table, buffer, len(buffer), version,
                 _OPEN_PARTIAL if partial else 0)


def open_system() -> Table:
    """Opens the running machine's table (reading it needs root on most systems);
    a file that cannot be read raises its OSError subclass (PermissionError)."""
    handle = _table_p()
    error = ctypes.c_int()
    status = _lib.veltrac_open_system_errno(0, ctypes.byref(handle), ctypes.byref(error))
    if status == _ERR_IO and error.value:
        raise _file_error(error.value, "/sys/firmware/dmi/tables")
    _check(status)
    assert handle.value is not None
    return Table(handle.value)


del _name
