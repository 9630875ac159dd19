/* SPDX-License-Identifier: MIT */
/* The public header from C99: a table decodes through both entry points,
 * records read through the header's structs, and everything is released. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "veltrac.h"

/* Counts failed checks instead of stopping at the first, so one run reports them all; main turns a
   nonzero count into EXIT_FAILURE. */
static int failures = 0;

/* Execution goes on after a failed check, so pointers also need their own if before use. The
   do-while makes the macro a single statement. */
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

/* Stays -1 until xml_callback runs, which lets main tell whether it was called. */
static int seen_type = -1;

static int xml_callback(uint32_t type, void *record, uint32_t reserved) {
    (void)record;
    (void)reserved;
    seen_type = (int)type;
    return 0;
}

int main(void) {
    char *doc = decodeSMBIOS2XML(table, (uint32_t)sizeof table, NULL, xml_callback);
    CHECK(doc != NULL);
    if (doc != NULL) {
        /* The first structure is 8 bytes long. Its last byte, the serial number's string number,
           is 0 and names no string, hence Not Available; UUID and the fields after it lie past the
           structure's end, so their elements are empty. */
        CHECK(strcmp(doc, "<SMBIOS><SystemInformation>\t\t<Manufacturer>Norrvik</Manufacturer>"
                          "\t\t<ProductName>RX-20</ProductName>\t\t<Version>1.0</Version>"
                          "\t\t<SerialNo>Not Available</SerialNo>\t\t<UUID></UUID>"
                          "\t\t<WakeUpType></WakeUpType>\t\t<SKUNo></SKUNo>\t\t<Family></Family>"
                          "\t\t</SystemInformation>\n</SMBIOS>") == 0);
        free(doc);
    }
    CHECK(seen_type == -1); /* End-of-Table yields no record */

    DecodedStructure *info = decodeSMBIOS2C(table, (uint32_t)sizeof table, NULL);
    CHECK(info != NULL);
    if (info != NULL) {
        CHECK(info[0].StructureType == 1);
        CHECK(info[0].Record != NULL);
        /* Only the first structure yields a record, so the entry after it has a null Record. */
        CHECK(info[1].Record == NULL);
        if (info[0].Record != NULL) {
            const Type1Record *system = (const Type1Record *)info[0].Record;
            CHECK(strcmp(system->Manufacturer, "Norrvik") == 0);
            CHECK(strcmp(system->SerialNo, "Not Available") == 0);
        }
    }
    /* Takes the pointer's address so that it can reset info to NULL; the second call then passes a
       null info. */
    free_smbios_info(&info);
    CHECK(info == NULL);
    free_smbios_info(&info);

    CHECK(strcmp(SystemWakeUpType[8], "ACPowerRestored") == 0);
    /* Holds only for arrays: on a pointer, sizeof would give the pointer's own size. */
    CHECK(sizeof strBuf == 1024 && sizeof szXMLTags == 2048);

    if (failures == 0) printf("c_api: all checks passed\n");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
