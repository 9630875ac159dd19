# SPDX-License-Identifier: MIT
"""The Python binding against the built or installed library."""

import copy
import ctypes
import errno
import json
import os
import pathlib
import pickle
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import tomllib

import pytest

import veltrac

SOURCE = os.environ.get(
    "VELTRAC_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SERVER = os.path.join(SOURCE, "examples", "server.smbios")


def server_bytes():
    with open(SERVER, "rb") as f:
        return f.read()


def sm3_dump(table, major=3, minor=7):
    """A dump in the common layout: a _SM3_ entry point at 0, the table at 0x20."""
    point = bytearray(b"_SM3_" + bytes(0x13))
    point[6] = 0x18
    point[7], point[8], point[0x0A] = major, minor, 1
    struct.pack_into("<IQ", point, 0x0C, len(table), 0x20)
    point[5] = (-sum(point)) & 0xFF
    return bytes(point) + bytes(0x20 - len(point)) + table


def test_structures_carry_the_json_documents_values():
    with veltrac.open_table(server_bytes()) as table:
        document = json.loads(table.to_json())
        structures = table.structures
        assert len(table) == len(structures) == document["smbios"]["structure_count"]
        assert [s.to_dict() for s in structures] == document["structures"]
        assert table.version is None


def test_fields_are_python_values():
    with veltrac.open_table(server_bytes(), veltrac.smbios_version(2, 4)) as table:
        assert table.version == "2.4.0"
        device = table.by_type(17)[0]
        assert device.name == "Memory Device"
        assert device["device_locator"] == "DIMM_A1"
        assert device["size_bytes"] == 4 * 1024**3
        assert device["form_factor"] == {"code": 9, "name": "DIMM"}
        assert device["type_detail"] == ["Synchronous"]
        assert device["memory_error_information_handle"] is None
        assert table.by_handle(device.handle).to_dict() == device.to_dict()
        assert table.by_handle(0xFFFF) is None


def test_a_dump_opens_from_bytes_and_from_a_path(tmp_path):
    dump = sm3_dump(server_bytes())
    path = tmp_path / "server.dump"
    path.write_bytes(dump)
    with veltrac.open_dump(dump) as from_bytes, veltrac.open_dump(str(path)) as from_path:
        assert from_bytes.version == "3.7.0"
        assert from_bytes.to_json() == from_path.to_json()
        assert from_bytes.to_text().startswith("SMBIOS 3.7.0, 64 structures")
        # Written back as a dump, it reads as the same table.
        with veltrac.open_dump(from_bytes.to_dump()) as again:
            assert again.to_json() == from_bytes.to_json()


def test_errors_are_exceptions_with_the_librarys_message(tmp_path):
    dump = bytearray(sm3_dump(server_bytes()))
    dump[5] ^= 0xFF
    with pytest.raises(veltrac.VeltracError, match="checksum") as e:
        veltrac.open_dump(bytes(dump))
    assert e.value.status != 0
    with veltrac.open_dump(bytes(dump), force=True) as forced:
        assert len(forced) == 64
    missing = tmp_path / "missing.dump"
    with pytest.raises(veltrac.VeltracError, match="missing.dump"):
        veltrac.open_dump(str(missing))
    with pytest.raises(veltrac.VeltracError, match="ends inside"):
        veltrac.open_table(server_bytes()[:100])
    with veltrac.open_table(server_bytes()[:100], partial=True) as cut:
        assert len(cut) == 1  # the BIOS structure is the only whole one


def test_a_closed_table_refuses_to_be_read():
    table = veltrac.open_table(server_bytes())
    table.close()
    table.close()
    with pytest.raises(ValueError):
        table.to_json()


# ---------------------------------------------------------------------------
# The library's version, structures built once, both kinds of access

def test_the_version_is_the_librarys_and_the_packages():
    library = ctypes.CDLL(os.environ.get("VELTRAC_LIBRARY", "libveltrac.so.1"))
    library.veltrac_version.restype = ctypes.c_char_p
    assert veltrac.__version__ == library.veltrac_version().decode()
    major, minor, patch = (int(p) for p in veltrac.__version__.split("."))
    assert (major, minor) >= (1, 2)
    pyproject = os.path.join(SOURCE, "python", "pyproject.toml")
    with open(pyproject, "rb") as f:
        assert tomllib.load(f)["project"]["version"] == veltrac.__version__


def test_structures_are_built_once_and_read_by_key_or_attribute():
    with veltrac.open_table(server_bytes(), veltrac.smbios_version(2, 4)) as table:
        document = json.loads(table.to_json())
        structures = table.structures
        # The same objects, whichever way they are reached.
        assert all(a is b for a, b in zip(structures, table.structures))
        devices = table.by_type(17)
        assert [d.handle for d in devices] == [
            s["handle"] for s in document["structures"] if s["type"] == 17]
        assert all(a is b for a, b in zip(devices, table.by_type(17)))
        assert table.by_handle(devices[1].handle) is devices[1]
        assert table.by_type(200) == []
        device = devices[0]
        assert device.size_bytes == device["size_bytes"] == 4 * 1024**3
        assert device["handle"] == device.handle
        assert dict(device) == device.to_dict() == document["structures"][
            structures.index(device)]
        assert len(device) == len(device.to_dict()) and "form_factor" in device
        assert device.get("no_such_member") is None
        with pytest.raises(AttributeError, match="no_such_member"):
            device.no_such_member
        with pytest.raises(KeyError):
            device["no_such_member"]
        # Copied and pickled whole (for other processes, as Dask sends them).
        for again in (copy.deepcopy(device), pickle.loads(pickle.dumps(device))):
            assert again.to_dict() == device.to_dict() and again.size_bytes == device.size_bytes
        # A list the caller changes does not change the table's structures.
        structures.clear()
        assert len(table.structures) == len(document["structures"])


# ---------------------------------------------------------------------------
# What open_dump and open_table accept

@pytest.mark.parametrize("wrap", [bytes, bytearray, memoryview])
def test_open_dump_takes_a_dump_or_a_raw_table_as_any_bytes_like(wrap, tmp_path):
    table = server_bytes()
    with veltrac.open_table(table) as expected:
        raw = expected.to_json()
    with veltrac.open_dump(wrap(table)) as opened:
        assert opened.to_json() == raw
    with veltrac.open_dump(wrap(sm3_dump(table))) as opened:
        assert opened.version == "3.7.0"
    path = tmp_path / "server.smbios"
    path.write_bytes(table)
    with veltrac.open_dump(path) as from_path_object, veltrac.open_dump(str(path)) as from_str:
        assert from_path_object.to_json() == from_str.to_json() == raw


@pytest.mark.parametrize("value", [5, True, [], [1, 2], None, 3.5, "text", {}])
def test_anything_but_bytes_is_a_type_error(value):
    with pytest.raises(TypeError):
        veltrac.open_table(value)
    if not isinstance(value, str):
        with pytest.raises(TypeError):
            veltrac.open_dump(value)


@pytest.mark.parametrize("version, error", [
    (True, TypeError), ("3.3", TypeError), (3.3, TypeError), (-1, ValueError),
    (1 << 24, ValueError)])
def test_a_bad_version_is_refused(version, error):
    with pytest.raises(error):
        veltrac.open_table(server_bytes(), version)


@pytest.mark.parametrize("path", ["a\0b", pathlib.PurePosixPath("dir") / "a\0b"])
def test_a_path_with_a_nul_is_a_value_error(tmp_path, monkeypatch, path):
    (tmp_path / "a").write_bytes(server_bytes())
    (tmp_path / "dir").mkdir()
    (tmp_path / "dir" / "a").write_bytes(server_bytes())
    monkeypatch.chdir(tmp_path)  # the prefix "a" exists: it must not be opened
    with pytest.raises(ValueError, match="null"):
        veltrac.open_dump(path)


# ---------------------------------------------------------------------------
# File errors: the OSError subclass of their errno, and still a VeltracError

@pytest.mark.parametrize("name, error, cls", [
    ("missing.dump", errno.ENOENT, FileNotFoundError),
    (".", errno.EISDIR, IsADirectoryError),
    ("file/inside", errno.ENOTDIR, NotADirectoryError),
])
def test_a_file_that_cannot_be_read_raises_its_oserror(tmp_path, name, error, cls):
    (tmp_path / "file").write_bytes(server_bytes())
    path = str(tmp_path / name)
    with pytest.raises(cls) as e:
        veltrac.open_dump(path)
    assert e.value.errno == error
    assert e.value.filename == path
    assert e.value.strerror == os.strerror(error)
    assert isinstance(e.value, veltrac.VeltracError) and e.value.status != 0
    assert os.strerror(error) in str(e.value) and "Input/output" not in str(e.value)


def test_an_unreadable_file_is_a_permission_error():
    check = ("import veltrac, sys\n"
             "try:\n    veltrac.open_dump(sys.argv[1])\n"
             "except PermissionError as e:\n"
             "    print(type(e).__name__, e.errno, isinstance(e, veltrac.VeltracError))\n")
    directory = tempfile.mkdtemp()
    try:
        # The child runs the module and library under test, copied where any
        # user may read them (the tree they come from may be private).
        os.chmod(directory, 0o755)
        package = os.path.dirname(veltrac.__file__)
        if os.path.isdir(package):
            shutil.copytree(package, os.path.join(directory, "veltrac"))
            env = dict(os.environ, PYTHONPATH=directory)
        else:  # imported from a wheel (a zip file)
            wheel = os.path.dirname(package)
            shutil.copy(wheel, directory)
            env = dict(os.environ, PYTHONPATH=os.path.join(directory, os.path.basename(wheel)))
        if os.sep in veltrac._lib._name:  # not the system's, found by its name
            env["VELTRAC_LIBRARY"] = os.path.join(directory, "libveltrac.so.1")
            shutil.copy(veltrac._lib._name, env["VELTRAC_LIBRARY"])
        path = os.path.join(directory, "secret.dump")
        with open(path, "wb") as f:
            f.write(server_bytes())
        if os.geteuid() == 0:
            # Root reads every file: ask as nobody, who may not read this one.
            os.chmod(path, 0o600)
            user = {"user": 65534}
        else:
            os.chmod(path, 0)
            user = {}
        run = subprocess.run([sys.executable, "-c", check, path], capture_output=True,
                             text=True, env=env, cwd="/", **user)
    finally:
        shutil.rmtree(directory)
    assert run.stderr == ""
    assert run.stdout.split() == ["VeltracPermissionError", str(errno.EACCES), "True"]


# ---------------------------------------------------------------------------
# Threads: close() waits for the reads under way, and no read follows it

def test_close_waits_for_a_read_under_way():
    table = veltrac.open_table(server_bytes())
    inside, release = threading.Event(), threading.Event()

    def slow(handle):
        inside.set()
        release.wait()
        return handle

    reader = threading.Thread(target=table._read, args=(slow,))
    reader.start()
    assert inside.wait(5)
    closer = threading.Thread(target=table.close)
    closer.start()
    closer.join(0.3)
    assert closer.is_alive()  # still waiting for the reader
    with pytest.raises(ValueError):  # and no read starts meanwhile
        len(table)
    release.set()
    reader.join(5)
    closer.join(5)
    assert not closer.is_alive() and table.closed


def test_close_under_many_readers_never_crashes_and_every_later_read_raises():
    table = veltrac.open_dump(os.path.join(SOURCE, "examples", "modern.dump"))
    expected = table.to_json()
    start = threading.Barrier(9)
    results = []

    def read():
        start.wait()
        count = 0
        while True:
            try:
                if count % 3 == 0:
                    assert table.to_json() == expected
                elif count % 3 == 1:
                    assert len(table) > 0
                else:
                    assert table.by_type(17)
                count += 1
            except ValueError:
                results.append(count)
                return

    readers = [threading.Thread(target=read) for _ in range(8)]
    for r in readers:
        r.start()
    start.wait()
    time.sleep(0.05)
    table.close()
    for r in readers:
        r.join(10)
    assert len(results) == 8 and sum(results) > 0
    for call in (table.to_json, table.to_text, table.to_dump, lambda: len(table),
                 lambda: table.structures, lambda: table.by_handle(0)):
        with pytest.raises(ValueError, match="closed"):
            call()
