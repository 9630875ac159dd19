#!/bin/sh
# SPDX-License-Identifier: MIT
# Instruction counts of the decode, repeatable from run to run:
#
#   bench/callgrind.sh BUILD_DIR
#
# BUILD_DIR is a configured and built tree (any build type; the figures in
# bench/README.md come from the default RelWithDebInfo). Nothing is built
# here. Prints, for the realistic table of about 64 KB and for the sample
# table, the instructions per structure of decodeSMBIOS2XML and of
# decodeSMBIOS2C + free_smbios_info, of opening (and closing) the table
# through the 1.1 interface and of its JSON and text writers (the whole
# calls, divided by the number of structures), then the instructions of the
# tool as a whole process writing the realistic table's text, JSON and XML
# documents to a file, loading included.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for program in "$build/bench/veltrac_make_table" "$build/bench/veltrac_measure" \
    "$build/tools/veltrac"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build $build first" >&2
        exit 1
    fi
done
command -v valgrind > /dev/null || { echo "$0: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/veltrac_make_table" "$work/realistic.smbios" > /dev/null
cp "$source_dir/examples/server.smbios" "$work/sample.smbios"

# Instructions collected by callgrind while the toggled functions run.
collected() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" \
        2> "$work/valgrind.log" > "$work/stdout"
    sed -n 's/^==[0-9]*== Collected : //p' "$work/valgrind.log"
}

# Instructions per structure of one entry point on one table.
per_structure() {
    mode=$1
    table=$2
    shift 2
    total=$(collected --collect-atstart=no "$@" "$build/bench/veltrac_measure" "$mode" "$table")
    structures=$(cat "$work/stdout")
    echo "$total $structures" | awk '{ printf "%12d %10d %10.0f\n", $1, $2, $1 / $2 }'
}

printf '%-44s %12s %10s %10s\n' "entry point (table)" "instructions" "structures" "per struct"
for table in realistic sample; do
    printf '%-44s %s\n' "decodeSMBIOS2XML ($table)" \
        "$(per_structure xml "$work/$table.smbios" --toggle-collect=decodeSMBIOS2XML)"
    printf '%-44s %s\n' "decodeSMBIOS2C + free_smbios_info ($table)" \
        "$(per_structure c "$work/$table.smbios" --toggle-collect=decodeSMBIOS2C \
            --toggle-collect=free_smbios_info)"
    printf '%-44s %s\n' "veltrac_open_table + veltrac_close ($table)" \
        "$(per_structure open "$work/$table.smbios" --toggle-collect=veltrac_open_table \
            --toggle-collect=veltrac_close)"
    printf '%-44s %s\n' "veltrac_write_json ($table)" \
        "$(per_structure json "$work/$table.smbios" --toggle-collect=veltrac_write_json)"
    printf '%-44s %s\n' "veltrac_write_text ($table)" \
        "$(per_structure text "$work/$table.smbios" --toggle-collect=veltrac_write_text)"
done

# The tool as a whole process, loading included, in each of its document
# modes: the text document (its default), --json and --xml.
for mode in text json xml; do
    option=
    [ "$mode" = text ] || option=--$mode
    tool=$(collected "$build/tools/veltrac" $option "$work/realistic.smbios")
    printf '%-44s %12d\n' "tool, whole process, $mode (realistic)" "$tool"
done
