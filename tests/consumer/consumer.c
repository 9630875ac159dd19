/* SPDX-License-Identifier: MIT */
#include <stdlib.h>
#include <string.h>

#include <veltrac.h>

int main(void) {
    char *doc = decodeSMBIOS2XML(NULL, 0, NULL, NULL);
    /* The comparison must come before the free, because strcmp still reads the document's text. */
    const int ok = doc != NULL && strcmp(doc, "<SMBIOS></SMBIOS>") == 0;
    free(doc);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
