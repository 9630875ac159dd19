# SPDX-License-Identifier: MIT
"""Fleets of stored dumps decoded on Dask's distributed scheduler.

    from distributed import Client
    from veltrac import fleet

    client = Client("tcp://scheduler:8786")     # or Client(LocalCluster(...))
    f = fleet.Fleet(fleet.dump_paths("/srv/dumps"), client)
    f.memory_per_machine()       # {file: installed bytes}
    f.bios_versions()            # {BIOS version: machines}
    f.processors()               # {processor version: populated sockets}
    f.machines_with_board("SB72-MB")

Each task opens its share of the dumps through the binding on a worker
(every worker needs python3-veltrac and read access to the paths, as on a
shared file system) and turns each into rows:

- one machine row (`machine_row`): the file, its SMBIOS version, system,
  BIOS and board identity, processors, memory; a dump that cannot be read
  or decoded gives a row with its `error` and nothing else;
- one row per structure (`structure_rows`): the file, the structure's index,
  handle, type and name, and its fields as the JSON document holds them.

The rows stay in the workers' memory (persisted) and the questions are
map-reduce jobs over them, so that only the answers travel to the client.
"""

from __future__ import annotations

import json
import os
from collections.abc import Iterable
from typing import Any, Optional, Union

from dask.bag.core import Bag, from_sequence
from distributed import Client

import veltrac

__all__ = [
    "Fleet",
    "decode",
    "dump_paths",
    "machine_row",
    "structure_rows",
    "summarize",
]

Row = dict[str, Any]
Path = Union[str, "os.PathLike[str]"]


def dump_paths(source: Union[Path, Iterable[Path]]) -> list[str]:
    """The dumps of a directory (its regular files, recursively, in name
    order), or the paths of an iterable as given."""
    if isinstance(source, (str, os.PathLike)):
        found: list[str] = []
        for directory, subdirectories, files in os.walk(source):
            subdirectories.sort()
            found.extend(os.path.join(directory, f) for f in sorted(files)
                         if os.path.isfile(os.path.join(directory, f)))
        return found
    return [os.fspath(p) for p in source]


def _of_type(document: Row, structure_type: int) -> list[Row]:
    return [s for s in document["structures"] if s["type"] == structure_type]


def _first(document: Row, structure_type: int, key: str) -> Any:
    for s in _of_type(document, structure_type):
        return s.get(key)
    return None


def machine_row(file: str, document: Row) -> Row:
    """One machine's summary from its JSON document (as the binding's
    to_json() or one line of `veltrac --json-lines` holds it)."""
    processors = [s for s in _of_type(document, 4) if s.get("socket_populated")]
    sizes = [s.get("size_bytes") for s in _of_type(document, 17)]
    installed = [size for size in sizes if size]
    return {
        "file": file,
        "error": None,
        "smbios_version": document["smbios"]["version"],
        "structure_count": len(document["structures"]),
        "system_manufacturer": _first(document, 1, "manufacturer"),
        "system_product": _first(document, 1, "product_name"),
        "system_serial_number": _first(document, 1, "serial_number"),
        "system_uuid": _first(document, 1, "uuid"),
        "bios_vendor": _first(document, 0, "vendor"),
        "bios_version": _first(document, 0, "version"),
        "bios_release_date": _first(document, 0, "release_date"),
        "board_manufacturer": _first(document, 2, "manufacturer"),
        "board_product": _first(document, 2, "product"),
        "processor_versions": [s.get("processor_version") for s in processors],
        "core_count": sum(s.get("core_count") or 0 for s in processors),
        "thread_count": sum(s.get("thread_count") or 0 for s in processors),
        "memory_bytes": sum(installed),
        "memory_devices": len(installed),
        "memory_sockets": len(sizes),
    }


def structure_rows(file: str, document: Row) -> list[Row]:
    """One row per structure, in table order."""
    rows = []
    for index, s in enumerate(document["structures"]):
        fields = {k: v for k, v in s.items() if k not in ("handle", "type", "name", "length")}
        rows.append({"file": file, "index": index, "handle": s["handle"], "type": s["type"],
                     "name": s["name"], "length": s["length"], "fields": fields})
    return rows


def decode(path: str) -> tuple[Row, list[Row]]:
    """Opens one dump through the binding: its machine row and its structure
    rows. A dump that cannot be read or decoded, or holds no structure, gives
    a machine row with its error and no structures; the task goes on with the
    next dump."""
    try:
        with veltrac.open_dump(path) as table:
            document = json.loads(table.to_json())
    except (veltrac.VeltracError, OSError, ValueError) as e:
        return {"file": path, "error": str(e)}, []
    if not document["structures"]:
        # An empty file, or zeros: no machine, as `veltrac --json-lines` says.
        return {"file": path, "error": f"{path}: no SMBIOS structure in it"}, []
    return machine_row(path, document), structure_rows(path, document)


def _decode_partition(paths: Iterable[str]) -> list[tuple[Row, list[Row]]]:
    return [decode(p) for p in paths]


def summarize(machines: Iterable[Row]) -> dict[str, Any]:
    """The fleet questions answered from machine rows on one process: what
    each Fleet method gives, for rows gathered some other way."""
    rows = [m for m in machines if m.get("error") is None]
    bios: dict[str, int] = {}
    processors: dict[str, int] = {}
    for m in rows:
        if m["bios_version"] is not None:
            bios[m["bios_version"]] = bios.get(m["bios_version"], 0) + 1
        for p in m["processor_versions"]:
            if p is not None:
                processors[p] = processors.get(p, 0) + 1
    return {
        "memory_per_machine": {m["file"]: m["memory_bytes"] for m in rows},
        "bios_versions": bios,
        "processors": processors,
    }


class Fleet:
    """The dumps at `paths`, decoded on the cluster `client` talks to, in
    tasks of `partition_size` dumps, and kept in the workers' memory."""

    def __init__(self, paths: Iterable[Path], client: Client, partition_size: int = 64) -> None:
        self.paths = [os.fspath(p) for p in paths]
        # Client's methods carry no annotations: called through Any.
        self._client: Any = client
        if not self.paths:
            raise ValueError("a fleet needs at least one dump")
        decoded = from_sequence(self.paths, partition_size=partition_size) \
            .map_partitions(_decode_partition)
        self._decoded = client.persist(decoded)

    def _compute(self, collection: Any) -> Any:
        return self._client.compute(collection).result()

    @property
    def machines(self) -> Bag:
        """The machine rows, one per dump, as a Dask bag (still on the cluster)."""
        return self._decoded.pluck(0)

    @property
    def structures(self) -> Bag:
        """The structure rows of every dump, as a Dask bag."""
        return self._decoded.pluck(1).flatten()

    def _decoded_machines(self) -> Bag:
        return self.machines.filter(lambda m: m.get("error") is None)

    def errors(self) -> dict[str, str]:
        """The dumps that could not be read or decoded, with the reason."""
        failed = self.machines.filter(lambda m: m.get("error") is not None)
        return dict(self._compute(failed.map(lambda m: (m["file"], m["error"]))))

    def memory_per_machine(self) -> dict[str, int]:
        """Installed memory per machine, in bytes (the sizes of its memory devices)."""
        pairs = self._decoded_machines().map(lambda m: (m["file"], m["memory_bytes"]))
        return dict(self._compute(pairs))

    def bios_versions(self) -> dict[str, int]:
        """How many machines run each BIOS version."""
        versions = self._decoded_machines().pluck("bios_version").filter(lambda v: v is not None)
        return dict(self._compute(versions.frequencies()))

    def processors(self) -> dict[str, int]:
        """How many populated sockets hold each processor version."""
        versions = self._decoded_machines().pluck("processor_versions").flatten() \
            .filter(lambda v: v is not None)
        return dict(self._compute(versions.frequencies()))

    def machines_with_board(self, product: str,
                            manufacturer: Optional[str] = None) -> list[str]:
        """The machines whose base board is `product` (of `manufacturer`, if given)."""
        def matches(m: Row) -> bool:
            return bool(m["board_product"] == product and
                        (manufacturer is None or m["board_manufacturer"] == manufacturer))
        return sorted(self._compute(self._decoded_machines().filter(matches).pluck("file")))

    def structures_of_type(self, structure_type: int) -> Bag:
        """The structure rows of one type, as a Dask bag."""
        return self.structures.filter(lambda s: s["type"] == structure_type)
