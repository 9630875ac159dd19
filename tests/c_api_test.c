/* SPDX-License-Identifier: MIT */
/* The public headers from C99: a table decodes through both 1.0 entry points,
 * records read through the header's structs, and everything is released;
 * the 1.2 names of veltrac_table.h work from C as the header says. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "veltrac.h"
#include "veltrac_table.h"

/* Runs the C interface in sequence and turns the result into the exit status of the process. A
   failed check prints its place and adds to the shared counter, and the run goes on, so pointers
   that later steps dereference are tested again with a plain if. The newer calls run first on a
   sample file read from disk, then the older decoders on the small table built into the source.
   That table is decoded twice, once to a document and once to an array of records. */
static int failures = 0;

/* The condition is evaluated exactly once, which matters because many conditions make the call
   under test. The do-while wrapper makes the macro a single statement, so it can stand in an
   unbraced if. */
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);               \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* A System Information structure of the oldest layout, then End-of-Table. */
static const uint8_t table[] = {
    0x01, 0x08, 0x00, 0x01, 0x01, 0x02, 0x03, 0x00, 'N', 'o', 'r',  'r',  'v',  'i',  'k', 0, 'R',
    'X',  '-',  '2',  '0',  0,    '1',  '.',  '0',  0,   0,   0x7F, 0x04, 0x01, 0x00, 0,   0,
};

/* No uint32_t type of a real structure equals -1, so this value means that the callback has not
   run. */
static int seen_type = -1;

static int xml_callback(uint32_t type, void *record, uint32_t reserved) {
    (void)record;
    (void)reserved;
    seen_type = (int)type;
    return 0;
}

/* The 1.2 names on the sample server table (built by mktable from its
 * description): lookups, file errors with their errno, sized structs, and
 * every block released with veltrac_free. */
static void check_1_2(void) {
    veltrac_table *t = NULL;
    int error = -1;
    CHECK(strcmp(veltrac_version(), "1.2.0") == 0);
    CHECK(veltrac_open_file_errno(VELTRAC_SAMPLE_DIR "/no-such.dump", 0, &t, &error) ==
          VELTRAC_ERR_IO);
    /* A failed open reports the system's error number and leaves the table pointer null. */
    CHECK(error == ENOENT && t == NULL);
    CHECK(veltrac_open_file_errno(VELTRAC_SAMPLE_DIR "/server.smbios", 0, &t, &error) ==
          VELTRAC_OK);
    /* The error still holds ENOENT from the call before, so zero here shows that success writes it
       too. */
    CHECK(error == 0 && t != NULL);
    if (t == NULL) return;

    size_t index = 0;
    CHECK(veltrac_lookup_type(t, 17, 0, &index) == VELTRAC_OK);
    /* A start equal to the count is one past the last structure; it counts as nothing found, not
       as a bad argument. */
    CHECK(veltrac_lookup_type(t, 17, veltrac_count(t), &index) == VELTRAC_ERR_NOT_FOUND);
    CHECK(veltrac_lookup_handle(t, 0xFFFF, &index) == VELTRAC_ERR_NOT_FOUND);
    /* The same absent handle gives a different status here than from the lookup call above. */
    CHECK(veltrac_find_handle(t, 0xFFFF, &index) == VELTRAC_ERR_ARGUMENT);
    CHECK(strcmp(veltrac_strerror(VELTRAC_ERR_NOT_FOUND), "No such structure") == 0);

    veltrac_table_info info;
    CHECK(veltrac_table_get_info_sized(t, &info, sizeof info) == VELTRAC_OK);
    CHECK(info.structure_count == veltrac_count(t));
    CHECK(veltrac_table_get_info_sized(t, &info, 1) == VELTRAC_ERR_ARGUMENT);

    /* The index is looked up afresh, so the decode below does not depend on what the unsuccessful
       lookups left in it. */
    CHECK(veltrac_lookup_type(t, 17, 0, &index) == VELTRAC_OK);
    veltrac_field *fields = NULL;
    size_t count = 0;
    CHECK(veltrac_decode_sized(t, index, sizeof(veltrac_field), &fields, &count) == VELTRAC_OK);
    int size_seen = 0;
    for (size_t f = 0; f < count; ++f)
        if (fields[f].kind == VELTRAC_KIND_SIZE && strcmp(fields[f].key, "size_bytes") == 0)
            size_seen = fields[f].value == 4ull * 1024 * 1024 * 1024;
    CHECK(size_seen);
    veltrac_free(fields);

    char *json = NULL;
    size_t n = 0;
    CHECK(veltrac_write_json(t, 0, &json, &n) == VELTRAC_OK);
    /* The size leaves out the terminating zero, which sits at json[n]. */
    CHECK(json != NULL && n > 0 && json[n] == '\0');
    veltrac_free(json);
    veltrac_free(NULL);
    veltrac_close(t);
}

int main(void) {
    check_1_2();

    char *doc = decodeSMBIOS2XML(table, (uint32_t)sizeof table, NULL, xml_callback);
    CHECK(doc != NULL);
    if (doc != NULL) {
        /* The structure is 8 bytes long and ends with string number 0 for the serial, hence "Not
           Available"; the fields beyond that length come out as empty elements. */
        CHECK(strcmp(doc, "<SMBIOS><SystemInformation>\t\t<Manufacturer>Norrvik</Manufacturer>"
                          "\t\t<ProductName>RX-20</ProductName>\t\t<Version>1.0</Version>"
                          "\t\t<SerialNo>Not Available</SerialNo>\t\t<UUID></UUID>"
                          "\t\t<WakeUpType></WakeUpType>\t\t<SKUNo></SKUNo>\t\t<Family></Family>"
                          "\t\t</SystemInformation>\n</SMBIOS>") == 0);
        /* This document is released with plain free, unlike the blocks in check_1_2. */
        free(doc);
    }
    CHECK(seen_type == -1); /* End-of-Table yields no record */

    DecodedStructure *info = decodeSMBIOS2C(table, (uint32_t)sizeof table, NULL);
    CHECK(info != NULL);
    if (info != NULL) {
        CHECK(info[0].StructureType == 1);
        CHECK(info[0].Record != NULL);
        CHECK(info[1].Record == NULL);
        if (info[0].Record != NULL) {
            /* The cast fits because StructureType is 1. */
            const Type1Record *system = (const Type1Record *)info[0].Record;
            CHECK(strcmp(system->Manufacturer, "Norrvik") == 0);
            CHECK(strcmp(system->SerialNo, "Not Available") == 0);
        }
    }
    free_smbios_info(&info);
    CHECK(info == NULL);
    /* The first call set the pointer to null, so this one checks that releasing again is accepted. */
    free_smbios_info(&info);

    CHECK(strcmp(SystemWakeUpType[8], "ACPowerRestored") == 0);
    CHECK(sizeof strBuf == 1024 && sizeof szXMLTags == 2048);

    if (failures == 0) printf("c_api: all checks passed\n");
    /* The count itself is not returned, since an exit status may keep only its low 8 bits and 256
       failures would read as success. */
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
