#!/bin/sh
# SPDX-License-Identifier: MIT
# What a one-value query and a whole document cost the tool, as whole
# processes beside dmidecode on the same dump:
#
#   bench/startup.sh BUILD_DIR [farm]
#
# BUILD_DIR is a configured and built tree; nothing is built here. The dump
# is the typical two-socket server's table of 6.8 KB (veltrac_make_table
# --typical) behind an SMBIOS 3.2 entry point. Prints the instructions
# (callgrind, the whole process, loading included) of
#   veltrac -s system-uuid DUMP        against  dmidecode --from-dump DUMP -s system-uuid
#   veltrac DUMP                       against  dmidecode --from-dump DUMP
#   veltrac -F dmidecode DUMP          against  dmidecode --from-dump DUMP
# and their ratios. With "farm", also the whole-process times of the same
# pairs from farm-bench (medians of paired runs).
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_DIR [farm]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
tool="$build/tools/veltrac"
for program in "$build/bench/veltrac_make_table" "$tool"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build $build first" >&2
        exit 1
    fi
done
command -v valgrind > /dev/null || { echo "$0: valgrind is not installed" >&2; exit 1; }
dmidecode=$(command -v dmidecode || echo /usr/sbin/dmidecode)
[ -x "$dmidecode" ] || { echo "$0: dmidecode is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/veltrac_make_table" --typical "$work/typical.smbios" > /dev/null
"$tool" --smbios-version 3.2 --dump-bin "$work/typical.dump" "$work/typical.smbios"

# The instructions of one whole process.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" \
        2> "$work/valgrind.log" > /dev/null
    sed -n 's/^==[0-9]*== Collected : //p' "$work/valgrind.log"
}

dump="$work/typical.dump"
printf '%-34s %12s %12s %7s\n' "run ($(wc -c < "$work/typical.smbios") bytes)" veltrac dmidecode ratio
pair() {
    label=$1
    ours=$2
    theirs=$3
    a=$(instructions $ours)
    b=$(instructions $theirs)
    echo "$label $a $b" | awk '{ printf "%-34s %12d %12d %7.2f\n", $1, $2, $3, $2 / $3 }'
}
pair "-s_system-uuid" "$tool -s system-uuid $dump" "$dmidecode --from-dump $dump -s system-uuid"
pair "text_document" "$tool $dump" "$dmidecode --from-dump $dump"
pair "-F_dmidecode" "$tool -F dmidecode $dump" "$dmidecode --from-dump $dump"

if [ "${2:-}" = farm ]; then
    command -v farm-bench > /dev/null || { echo "$0: farm-bench is not on PATH" >&2; exit 1; }
    farm-bench -n 30 --vs "$dmidecode --from-dump $dump -s system-uuid" -- \
        "$tool" -s system-uuid "$dump"
    farm-bench -n 30 --vs "$dmidecode --from-dump $dump" -- "$tool" -F dmidecode "$dump"
fi
