#!/bin/sh
# SPDX-License-Identifier: MIT
# The tool's peak memory on a 16 MiB table in every format:
#
#   bench/memory.sh BUILD_DIR [MIB]
#
# BUILD_DIR is a configured and built tree; nothing is built here. The table
# is the realistic table's structures repeated to MIB MiB (default 16;
# veltrac_make_table --large). Prints the peak resident size that
# /usr/bin/time reports for each format, beside the bound of twice the table
# plus 8 MiB, and dmidecode's on the same table as a dump when it is
# installed.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_DIR [MIB]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
mib=${2:-16}
tool="$build/tools/veltrac"
for program in "$build/bench/veltrac_make_table" "$tool" /usr/bin/time; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/veltrac_make_table" --large "$mib" "$work/large.smbios" > /dev/null
size=$(wc -c < "$work/large.smbios")
bound=$(( (2 * size + 8 * 1024 * 1024) / 1024 ))

# The peak resident size of one whole process, in KiB; its output goes to
# a pipe that counts it, so that nothing is held by a file cache.
peak() {
    /usr/bin/time -f %M -o "$work/peak" "$@" | wc -c > "$work/bytes"
    cat "$work/peak"
}

printf '%-24s %12s %14s %12s\n' "format ($size bytes)" "peak KiB" "output bytes" "bound KiB"
for format in text json pretty-json xml dmidecode pretty-xml; do
    case $format in
    text) options= ;;
    json) options=--json ;;
    pretty-json) options="--json --pretty" ;;
    xml) options=--xml ;;
    dmidecode) options="-F dmidecode" ;;
    pretty-xml) options="--xml --pretty" ;;
    esac
    kib=$(peak "$tool" $options "$work/large.smbios")
    printf '%-24s %12d %14d %12d\n' "$format" "$kib" "$(cat "$work/bytes")" "$bound"
done
dmidecode=$(command -v dmidecode || echo /usr/sbin/dmidecode)
if [ -x "$dmidecode" ]; then
    "$tool" --smbios-version 3.2 --dump-bin "$work/large.dump" "$work/large.smbios"
    kib=$(peak "$dmidecode" --from-dump "$work/large.dump")
    printf '%-24s %12d %14d\n' "dmidecode --from-dump" "$kib" "$(cat "$work/bytes")"
fi
