#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes what dmidecode 3.4 (Debian's dmidecode 3.4-1) prints for every dump
# here, the expected files of the dmidecode layout tests:
#   NAME.txt     dmidecode --from-dump NAME.dump (standard output only: the
#                warnings dmidecode writes to standard error are not part of
#                the document)
#   NAME.u.txt   dmidecode -u --from-dump NAME.dump
#   NAME.q.txt   dmidecode -q --from-dump NAME.dump
#   NAME.s.txt   for each keyword of dmidecode -s: "== KEYWORD" and then
#                dmidecode -s KEYWORD --from-dump NAME.dump
# server.dump is examples/server.txt built by mktable --dump; realistic.dump
# the benchmarks' realistic table (veltrac_make_table) behind an SMBIOS
# 3.4.0 entry point (made with --realistic RAW). The others are copies of
# examples/modern.dump and of the reference dumps of derived values
# (derived-*) and of vendor structures (oem-*); all-types.dump is
# all-types.table (written by all-types.py) built by mktable --dump, and
# host-interface.dump host-interface.table (a USB host interface with IPv6
# Redfish records) built the same way.
#
#   cd tests/data/dmidecode && ./make-expected.sh [--realistic RAW]
set -e
if [ "$1" = "--realistic" ]; then
    python3 - "$2" realistic.dump <<'PY'
import struct, sys
table = open(sys.argv[1], "rb").read()
ep = bytearray(struct.pack("<5sBBBBBBBIQ", b"_SM3_", 0, 0x18, 3, 4, 0, 1, 0, len(table), 0x20))
ep[5] = (-sum(ep)) & 0xFF
open(sys.argv[2], "wb").write(bytes(ep) + bytes(8) + table)
PY
fi
keywords=$(dmidecode -s 2>&1 | sed -n 's/^  //p')
for dump in *.dump; do
    name=${dump%.dump}
    dmidecode --from-dump "$dump" > "$name.txt" 2>/dev/null || true
    dmidecode -u --from-dump "$dump" > "$name.u.txt" 2>/dev/null || true
    dmidecode -q --from-dump "$dump" > "$name.q.txt" 2>/dev/null || true
    : > "$name.s.txt"
    for k in $keywords; do
        echo "== $k" >> "$name.s.txt"
        dmidecode -s "$k" --from-dump "$dump" >> "$name.s.txt" 2>/dev/null || true
    done
done
