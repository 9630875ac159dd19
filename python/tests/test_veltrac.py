# SPDX-License-Identifier: MIT
"""The Python binding against the built or installed library."""

import json
import os
import struct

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
