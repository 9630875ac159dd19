# SPDX-License-Identifier: MIT
"""Fleets: a few thousand dumps decoded on a local Dask cluster of several
worker processes give the answers that the tool's --json-lines output gives,
read by plain Python and by the SQLite example."""

import json
import os
import shutil
import subprocess
import sys

import pytest

distributed = pytest.importorskip("distributed")

from veltrac import fleet  # noqa: E402 (needs distributed)

SOURCE = os.environ.get(
    "VELTRAC_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
MKTABLE = os.environ.get("VELTRAC_MKTABLE")
TOOL = os.environ.get("VELTRAC_TOOL")
COPIES = 3000

needs_tools = pytest.mark.skipif(
    not (MKTABLE and TOOL), reason="VELTRAC_MKTABLE and VELTRAC_TOOL name the built tools")


def description(name, changes=()):
    with open(os.path.join(SOURCE, "examples", name)) as f:
        text = f.read()
    for old, new in changes:
        assert old in text, old
        text = text.replace(old, new)
    return text


# A few machines: the two samples, and each with another BIOS, board,
# memory or processor.
VARIANTS = {
    "modern": description("modern.txt"),
    "modern-64g": description("modern.txt", [
        ("dword 131072", "dword 65536"), ('"SB72.2.31.0417"', '"SB72.2.40.1002"'),
        ('"SB72-MB"', '"SB72-MB2"')]),
    "server": description("server.txt"),
    "server-t58": description("server.txt", [
        ('"BW24.1.07"', '"BW24.1.09"'),
        ('"Tessera T54 Quad-Core 2.66GHz"', '"Tessera T58 Octo-Core 2.93GHz"')]),
}
# Uneven shares, so that every count differs.
SHARES = ["modern", "modern", "modern-64g", "server", "server", "server", "server-t58"]


def host_path(root, i):
    """Dump i of the fleet: in racks of 500, since directories are walked too."""
    return root / f"rack{i // 500:02d}" / f"host{i:05d}.bin"


@pytest.fixture(scope="module")
def dumps(tmp_path_factory):
    work = tmp_path_factory.mktemp("fleet")
    built = {}
    for name, text in VARIANTS.items():
        (work / f"{name}.txt").write_text(text)
        subprocess.run([MKTABLE, "--dump", str(work / f"{name}.txt"), str(work / f"{name}.dump")],
                       check=True)
        built[name] = (work / f"{name}.dump").read_bytes()
    root = work / "dumps"
    for i in range(COPIES):
        host = host_path(root, i)
        host.parent.mkdir(parents=True, exist_ok=True)
        host.write_bytes(built[SHARES[i % len(SHARES)]])
    # A dump cut inside its entry point, and an empty file (an empty table).
    (root / "broken.bin").write_bytes(built["modern"][:12])
    (root / "empty.bin").write_bytes(b"")
    return root


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address="127.0.0.1:0",
                                  silence_logs=50) as cluster, \
            distributed.Client(cluster) as c:
        yield c


def json_lines_answers(lines, board):
    """The fleet questions answered from the tool's JSON lines, directly."""
    memory, bios, processors, boards = {}, {}, {}, []
    for line in lines:
        machine = json.loads(line)
        structures = machine["structures"]
        memory[machine["file"]] = sum(s.get("size_bytes") or 0 for s in structures
                                      if s["type"] == 17)
        firsts = {}
        for s in structures:
            firsts.setdefault(s["type"], s)
        if 0 in firsts and firsts[0].get("version") is not None:
            bios[firsts[0]["version"]] = bios.get(firsts[0]["version"], 0) + 1
        for s in structures:
            if s["type"] == 4 and s.get("socket_populated") and s.get("processor_version"):
                processors[s["processor_version"]] = processors.get(s["processor_version"], 0) + 1
        if 2 in firsts and firsts[2].get("product") == board:
            boards.append(machine["file"])
    return {"memory_per_machine": memory, "bios_versions": bios, "processors": processors,
            "machines_with_board": sorted(boards)}


@needs_tools
def test_the_cluster_answers_as_the_tools_json_lines_and_sqlite(dumps, client, tmp_path):
    paths = fleet.dump_paths(dumps)
    assert len(paths) == COPIES + 2
    tool = subprocess.run([TOOL, "--json-lines", *paths], capture_output=True, text=True)
    assert tool.returncode == 1  # the broken and empty dumps are named, the others decoded
    assert [line.split(": ")[1] for line in tool.stderr.splitlines()] == [
        str(dumps / "broken.bin"), str(dumps / "empty.bin")]
    lines = tool.stdout.splitlines()
    assert len(lines) == COPIES

    f = fleet.Fleet(paths, client, partition_size=100)
    answers = {
        "memory_per_machine": f.memory_per_machine(),
        "bios_versions": f.bios_versions(),
        "processors": f.processors(),
        "machines_with_board": f.machines_with_board("SB72-MB"),
    }
    expected = json_lines_answers(lines, "SB72-MB")
    assert answers == expected
    # Not a vacuous agreement: every variant shows, as often as it was written.
    shares = {name: sum(1 for i in range(COPIES) if SHARES[i % len(SHARES)] == name)
              for name in VARIANTS}
    assert expected["bios_versions"] == {
        "SB72.2.31.0417": shares["modern"], "SB72.2.40.1002": shares["modern-64g"],
        "BW24.1.07": shares["server"], "BW24.1.09": shares["server-t58"]}
    assert expected["processors"] == {
        "Tharsine Corvid T288 3.0GHz": shares["modern"] + shares["modern-64g"],
        "Tessera T54 Quad-Core 2.66GHz": 2 * shares["server"],
        "Tessera T58 Octo-Core 2.93GHz": 2 * shares["server-t58"]}
    memory = {}
    for i in range(COPIES):
        memory.setdefault(SHARES[i % len(SHARES)], set()).add(
            expected["memory_per_machine"][str(host_path(dumps, i))])
    # Six 128 GB modules (64 GB in the variant) and a 512 GB CXL device; 2 GB
    # modules in the server.
    assert memory == {"modern": {6 * 2**37 + 2**39}, "modern-64g": {6 * 2**36 + 2**39},
                      "server": {4 * 2**31}, "server-t58": {4 * 2**31}}
    assert len(expected["machines_with_board"]) == shares["modern"]
    assert f.machines_with_board("SB72-MB2", "Sorrelbank Systems") == sorted(
        str(host_path(dumps, i)) for i in range(COPIES) if SHARES[i % 7] == "modern-64g")
    assert f.machines_with_board("SB72-MB2", "Someone Else") == []
    assert sorted(f.errors()) == [str(dumps / "broken.bin"), str(dumps / "empty.bin")]

    # The SQLite example over the same lines.
    if shutil.which("sqlite3") is None:
        pytest.skip("no sqlite3")
    (tmp_path / "fleet.jsonl").write_text(tool.stdout)
    with open(os.path.join(SOURCE, "examples", "fleet.sql")) as script:
        sql = subprocess.run(
            ["sqlite3", str(tmp_path / "fleet.db"),
             "-cmd", f".parameter set :lines '{tmp_path / 'fleet.jsonl'}'",
             "-cmd", ".parameter set :board 'SB72-MB'"],
            stdin=script, capture_output=True, text=True)
    assert sql.stderr == ""
    assert json.loads(sql.stdout) == expected


@needs_tools
def test_the_rows_of_one_dump(dumps, client):
    modern = str(host_path(dumps, 0))
    f = fleet.Fleet([modern, str(dumps / "broken.bin")], client)
    machines = sorted(client.compute(f.machines).result(), key=lambda m: m["file"])
    broken, machine = machines
    with open(os.path.join(SOURCE, "tests", "golden", "modern.json")) as golden:
        document = json.load(golden)
    assert broken["file"].endswith("broken.bin")
    assert broken["error"].endswith("Data ends inside an entry point or structure")
    assert machine == {
        "file": modern,
        "error": None,
        "smbios_version": document["smbios"]["version"],
        "structure_count": len(document["structures"]),
        "system_manufacturer": "Sorrelbank Systems",
        "system_product": "SB-7200",
        "system_serial_number": "SB72K5X0093B",
        "system_uuid": "7c3e91a4-2f6b-4d08-b5e1-93a0c4d27f16",
        "bios_vendor": "Fennimore Firmware Works",
        "bios_version": "SB72.2.31.0417",
        "bios_release_date": "04/17/2025",
        "board_manufacturer": "Sorrelbank Systems",
        "board_product": "SB72-MB",
        "processor_versions": ["Tharsine Corvid T288 3.0GHz"],
        "core_count": 288,
        "thread_count": 576,
        "memory_bytes": 6 * 2**37 + 2**39,
        "memory_devices": 7,
        "memory_sockets": 9,
    }
    # One structure row a structure, in table order, with the document's fields.
    rows = client.compute(f.structures).result()
    assert [(r["index"], r["handle"], r["type"]) for r in rows] == [
        (i, s["handle"], s["type"]) for i, s in enumerate(document["structures"])]
    assert rows[3]["fields"] == {k: v for k, v in document["structures"][3].items()
                                 if k not in ("handle", "type", "name", "length")}
    memory = client.compute(f.structures_of_type(17)).result()
    assert [r["fields"]["device_locator"] for r in memory] == [
        s["device_locator"] for s in document["structures"] if s["type"] == 17]


def test_dump_paths_walks_a_directory_in_name_order_or_keeps_a_list(tmp_path):
    for name in ("b/2", "b/1", "a", "c/d/e"):
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_bytes(b"")
    assert fleet.dump_paths(tmp_path) == [
        str(tmp_path / n) for n in ("a", "b/1", "b/2", "c/d/e")]
    assert fleet.dump_paths([tmp_path / "a", "x"]) == [str(tmp_path / "a"), "x"]
    with pytest.raises(ValueError):
        fleet.Fleet([], client=None)  # type: ignore[arg-type]


def test_summarize_answers_from_rows_gathered_elsewhere():
    rows = [
        {"file": "a", "error": None, "bios_version": "1", "processor_versions": ["P", "P"],
         "memory_bytes": 5},
        {"file": "b", "error": None, "bios_version": None, "processor_versions": [None],
         "memory_bytes": 0},
        {"file": "c", "error": "broken"},
    ]
    assert fleet.summarize(rows) == {
        "memory_per_machine": {"a": 5, "b": 0}, "bios_versions": {"1": 1},
        "processors": {"P": 2}}


if __name__ == "__main__":
    sys.exit(pytest.main([__file__]))
