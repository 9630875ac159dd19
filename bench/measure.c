/* SPDX-License-Identifier: MIT */
/*
 * Decodes one table file once through one entry point, for instruction
 * counting under callgrind:
 *
 *   veltrac_measure xml|c|open|json|text TABLE
 *
 * "xml" calls decodeSMBIOS2XML and frees the document; "c" calls
 * decodeSMBIOS2C and free_smbios_info; "open" opens the table through the
 * 1.1 interface and closes it; "json" and "text" open it, then write the
 * JSON or text document once (the call to count is veltrac_write_json or
 * veltrac_write_text). Prints the number of structures in
 * the table (up to and including the End-of-Table structure) so that a
 * caller can divide the count by it.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "veltrac.h"
#include "veltrac_table.h"

/* The structures of the table, counted as the walk does. */
static unsigned long count_structures(const unsigned char *table, size_t size) {
    unsigned long count = 0;
    size_t at = 0;
    while (at + 1 < size) {
        const unsigned char type = table[at];
        size_t end = at + table[at + 1];
        ++count;
        if (type == 127) break;
        while (end + 1 < size && (table[end] != 0 || table[end + 1] != 0)) ++end;
        at = end + 2;
        if (at + 1 < size && table[at] == 0 && table[at + 1] == 0) break;
    }
    return count;
}

int main(int argc, char **argv) {
    static const char *const modes[] = {"xml", "c", "open", "json", "text"};
    int mode = -1;
    for (int i = 0; argc == 3 && i < 5; ++i)
        if (strcmp(argv[1], modes[i]) == 0) mode = i;
    if (mode < 0) {
        fprintf(stderr, "usage: veltrac_measure xml|c|open|json|text TABLE\n");
        return 2;
    }
    FILE *in = fopen(argv[2], "rb");
    if (in == NULL) {
        perror(argv[2]);
        return 1;
    }
    size_t capacity = 1 << 16, size = 0;
    unsigned char *table = malloc(capacity);
    while (table != NULL) {
        size += fread(table + size, 1, capacity - size, in);
        if (size < capacity) break;
        unsigned char *grown = realloc(table, capacity * 2);
        if (grown == NULL) free(table);
        table = grown;
        capacity *= 2;
    }
    if (table == NULL) {
        perror("malloc");
        fclose(in);
        return 1;
    }
    fclose(in);
    if (mode == 0) {
        char *document = decodeSMBIOS2XML(table, (uint32_t)size, NULL, NULL);
        if (document == NULL) return 1;
        free(document);
    } else if (mode == 1) {
        DecodedStructure *info = decodeSMBIOS2C(table, (uint32_t)size, NULL);
        if (info == NULL) return 1;
        free_smbios_info(&info);
    } else {
        veltrac_table *opened = NULL;
        if (veltrac_open_table(table, size, VELTRAC_SMBIOS_VERSION(3, 8, 0), 0, &opened) !=
            VELTRAC_OK)
            return 1;
        char *document = NULL;
        size_t written = 0;
        veltrac_status status = VELTRAC_OK;
        if (mode == 3) status = veltrac_write_json(opened, 0, &document, &written);
        if (mode == 4) status = veltrac_write_text(opened, 0, &document, &written);
        free(document);
        veltrac_close(opened);
        if (status != VELTRAC_OK) return 1;
    }
    printf("%lu\n", count_structures(table, size));
    free(table);
    return 0;
}
