// SPDX-License-Identifier: MIT
// The text document in dmidecode's layout: "SMBIOS 3.3.0 present.", for
// 2.x entry points the count and size the entry point gives, a blank line,
// then one block a structure, each followed by a blank line. The caller's
// banner and the line that says where the table came from go before it.

#include "table/dmidecode.hpp"

namespace veltrac::dmi {

namespace {

void header(document::Out &out, const veltrac_table_info &info) {
    // The version as the open read it (with the fix-ups of versions no
    // release had, unless they were turned off).
    const uint32_t v = info.smbios_version;
    // A _DMI_ point alone names the DMI version it follows, and no count.
    if (info.source == VELTRAC_SOURCE_LEGACY) {
        out.put("Legacy DMI ");
        out.put_unsigned((v >> 16) & 0xFF);
        out.put('.');
        out.put_unsigned((v >> 8) & 0xFF);
        out.put(" present.\n\n");
        return;
    }
    if (v != 0) {
        out.put("SMBIOS ");
        out.put_unsigned((v >> 16) & 0xFF);
        out.put('.');
        out.put_unsigned((v >> 8) & 0xFF);
        // SMBIOS 3 entry points carry the document revision as well; a raw
        // table (a selection of structures, or one read without its entry
        // point) of version 3 or later came behind one.
        if (info.source == VELTRAC_SOURCE_SMBIOS3 ||
            (info.source == VELTRAC_SOURCE_RAW && (v >> 16) >= 3)) {
            out.put('.');
            out.put_unsigned(v & 0xFF);
        }
        out.put(" present.\n");
    }
    if (info.source == VELTRAC_SOURCE_SMBIOS2) {
        out.put_unsigned(info.declared_count);
        out.put(" structures occupying ");
        out.put_unsigned(info.declared_size);
        out.put(" bytes.\n");
    }
    out.put('\n');
}

// Whether the walk ends at the End-of-Table structure: SMBIOS 3 entry points
// give only a maximum size, so what follows the marker is not the table's.
bool stops_at_end(const veltrac_table_info &info) { return info.source == VELTRAC_SOURCE_SMBIOS3; }

} // namespace

void write_document(document::Out &out, const veltrac_table &table, unsigned flags) {
    const bool quiet = (flags & VELTRAC_WRITE_QUIET) != 0;
    const bool raw = (flags & VELTRAC_WRITE_UNDECODED) != 0;
    if (!quiet) header(out, table.info);
    model::Nodes nodes;
    nodes.reserve(64);
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const model::View view = table.view(i);
        if (write_block(out, view, nodes, quiet, raw)) out.put('\n');
        if (view.type() == 127 && stops_at_end(table.info)) break;
    }
}

void write_structure(document::Out &out, const veltrac_table &table, size_t index, unsigned flags) {
    model::Nodes nodes;
    write_block(out, table.view(index), nodes, (flags & VELTRAC_WRITE_QUIET) != 0,
                (flags & VELTRAC_WRITE_UNDECODED) != 0);
}

} // namespace veltrac::dmi
