/* SPDX-License-Identifier: MIT */
/*
 * libveltrac 1.1: an SMBIOS table (any version to 3.9) opened once, then read
 * as structures, as typed fields, or written as a JSON or text document.
 *
 * Usable from C99 and C++. Every name declared with VELTRAC_API is exported
 * by libveltrac.so.1 with the symbol version VELTRAC_1.1.
 *
 * Threads: this interface has no global state and prints nothing. An open
 * veltrac_table is immutable: any number of threads may read one table at
 * once (every function below that takes a const veltrac_table *), and
 * different tables are independent. veltrac_close must not run while another
 * thread still reads the table.
 *
 * Ownership: every block the library returns (a document, a field array) is
 * one block released with veltrac_free (1.2) or free(). Strings and bytes
 * that a structure or a field points to live inside the table and stay valid
 * until veltrac_close.
 *
 * Bounds: a document is at most VELTRAC_DOCUMENT_FACTOR times the table's size
 * plus VELTRAC_DOCUMENT_CONSTANT bytes, whatever the table holds.
 */
#ifndef VELTRAC_TABLE_H
#define VELTRAC_TABLE_H

#include <stddef.h>
#include <stdint.h>

#ifndef VELTRAC_API
#if defined(VELTRAC_BUILDING_LIBRARY) && defined(__GNUC__)
#define VELTRAC_API __attribute__((visibility("default")))
#else
#define VELTRAC_API
#endif
#endif

/* The names added in 1.2 (symbol version VELTRAC_1.2). */
#ifndef VELTRAC_API_1_2
#define VELTRAC_API_1_2 VELTRAC_API
#endif

/* The version of this header. The library's own is veltrac_version(). */
#define VELTRAC_VERSION_MAJOR 1
#define VELTRAC_VERSION_MINOR 2
#define VELTRAC_VERSION_PATCH 0

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library loaded, "MAJOR.MINOR.PATCH" ("1.2.0"): a program
 * built against an older header may run with a newer library of the same
 * major version. A static string; never NULL. Thread-safe. */
VELTRAC_API_1_2 const char *veltrac_version(void);

#define VELTRAC_DOCUMENT_FACTOR 256u
#define VELTRAC_DOCUMENT_CONSTANT 4096u

/* An SMBIOS version as one number: VELTRAC_SMBIOS_VERSION(3, 3, 0). 0 means
 * that the version is not known (a raw table opened without one). */
#define VELTRAC_SMBIOS_VERSION(major, minor, docrev)                                               \
    ((((uint32_t)(major)&0xFFu) << 16) | (((uint32_t)(minor)&0xFFu) << 8) |                        \
     ((uint32_t)(docrev)&0xFFu))

typedef enum veltrac_status {
    VELTRAC_OK = 0,
    VELTRAC_ERR_MEMORY,    /* memory ran out */
    VELTRAC_ERR_FORMAT,    /* not an SMBIOS table or entry point */
    VELTRAC_ERR_CHECKSUM,  /* an entry point's checksum is wrong */
    VELTRAC_ERR_TRUNCATED, /* the data ends inside an entry point or a structure */
    VELTRAC_ERR_IO,        /* a file could not be read (errno tells why) */
    VELTRAC_ERR_ARGUMENT,  /* a NULL pointer, an index or handle not in the table */
    VELTRAC_ERR_LIMIT,     /* larger than VELTRAC_MAX_TABLE, or a document too large */
    VELTRAC_ERR_NOT_FOUND  /* (1.2) no such structure: returned by the 1.2 lookups only */
} veltrac_status;

/* The largest table (and dump) the library opens: far above any real table,
 * whose size is limited to 4 GiB by its entry point and is a few KB. */
#define VELTRAC_MAX_TABLE ((size_t)256 * 1024 * 1024)

/* The text of a status: "Success", "Out of memory", ... Never NULL. */
VELTRAC_API const char *veltrac_strerror(veltrac_status status);

typedef struct veltrac_table veltrac_table;

/* Flags of the open functions. */
#define VELTRAC_OPEN_FORCE 0x1u /* accept a wrong checksum and an unknown entry point */
#define VELTRAC_OPEN_PARTIAL                                                                       \
    0x2u /* a table cut inside a structure keeps its whole                                         \
            structures instead of failing with TRUNCATED */

/*
 * Opens a raw structure table (what /sys/firmware/dmi/tables/DMI holds): the
 * bytes are copied, so the caller may release them at once. The walk ends at
 * the End-of-Table structure (type 127) or at the end of the bytes; a
 * structure whose length byte is below 4 ends it as damaged (FORMAT, or the
 * structures before it with VELTRAC_OPEN_PARTIAL). smbios_version is
 * VELTRAC_SMBIOS_VERSION(...) or 0 when unknown.
 */
VELTRAC_API veltrac_status veltrac_open_table(const void *bytes, size_t size,
                                              uint32_t smbios_version, unsigned flags,
                                              veltrac_table **out);

/*
 * Opens a dump: an entry point followed by the table, told by its first bytes:
 * "_SM3_" (64-bit), "_SM_" (with its "_DMI_" part), "_DMI_" alone (legacy),
 * each with the table at the offset its address gives within the dump (0x20 in
 * the common layout), or the 8-byte header of the Windows raw SMBIOS data
 * (used, major, minor, revision, u32 length) followed by the table. A _SM3_
 * table ends at its End-of-Table structure or at the end of the dump: its
 * length is a maximum, not an exact size.
 */
VELTRAC_API veltrac_status veltrac_open_dump(const void *bytes, size_t size, unsigned flags,
                                             veltrac_table **out);

/* Reads a file and opens it as veltrac_open_dump does, or as a raw table when
 * it starts with no entry point. IO sets errno (veltrac_open_file_errno, 1.2,
 * returns it). */
VELTRAC_API veltrac_status veltrac_open_file(const char *path, unsigned flags, veltrac_table **out);

/* Opens the running machine's table: DMI and smbios_entry_point in
 * /sys/firmware/dmi/tables (readable by root only on most systems). */
VELTRAC_API veltrac_status veltrac_open_system(unsigned flags, veltrac_table **out);

/* The same from another directory holding those two files. */
VELTRAC_API veltrac_status veltrac_open_directory(const char *directory, unsigned flags,
                                                  veltrac_table **out);

/* Releases a table; NULL is ignored. */
VELTRAC_API void veltrac_close(veltrac_table *table);

/* What was opened. */
typedef enum veltrac_source {
    VELTRAC_SOURCE_RAW = 0, /* a raw table */
    VELTRAC_SOURCE_SMBIOS3, /* "_SM3_" entry point */
    VELTRAC_SOURCE_SMBIOS2, /* "_SM_" entry point */
    VELTRAC_SOURCE_LEGACY,  /* "_DMI_" entry point alone */
    VELTRAC_SOURCE_RSMB     /* the Windows raw SMBIOS header */
} veltrac_source;

/* Faults that VELTRAC_OPEN_FORCE or VELTRAC_OPEN_PARTIAL let pass (and, from
 * 0x20u on, the firmware fix-ups applied: see the end of this header). */
#define VELTRAC_FAULT_CHECKSUM 0x1u /* an entry point's checksum was wrong */
#define VELTRAC_FAULT_CUT 0x2u      /* the table ends inside a structure */
#define VELTRAC_FAULT_DAMAGED 0x4u  /* a structure's length byte is below 4 */
#define VELTRAC_FAULT_OUTSIDE 0x8u  /* the table runs past the end of the dump */
#define VELTRAC_FAULT_SIGNATURE                                                                    \
    0x10u /* an unknown entry point, read as a raw table, or                                       \
             a _SM_ point without its _DMI_ part */

typedef struct veltrac_table_info {
    uint32_t smbios_version; /* VELTRAC_SMBIOS_VERSION, 0 if unknown */
    veltrac_source source;
    size_t table_offset;  /* where the table starts in the bytes opened */
    size_t table_size;    /* the bytes the structures take, End-of-Table included */
    size_t declared_size; /* the size (or _SM3_ maximum) the entry point gives; 0 raw */
    size_t structure_count;
    size_t declared_count; /* the count a 2.x entry point gives; 0 otherwise */
    unsigned faults;       /* VELTRAC_FAULT_* let pass by the open flags, and
                              VELTRAC_FAULT_*_FIXED fix-ups applied */
} veltrac_table_info;

VELTRAC_API veltrac_status veltrac_table_get_info(const veltrac_table *table,
                                                  veltrac_table_info *info);

/* The raw structure table: table_size bytes, valid until veltrac_close. */
VELTRAC_API const uint8_t *veltrac_table_bytes(const veltrac_table *table, size_t *size);

/* ---------------------------------------------------------------------------
 * Structures
 * ------------------------------------------------------------------------- */

typedef struct veltrac_structure {
    uint8_t type;
    uint8_t length; /* the length byte: the formatted area with its header */
    uint16_t handle;
    const uint8_t *formatted; /* the formatted area, header included: length bytes */
    const char *strings;      /* the string set: NUL-terminated strings, then one NUL */
    size_t strings_size;      /* its bytes, the final NUL included */
    unsigned string_count;
} veltrac_structure;

VELTRAC_API size_t veltrac_count(const veltrac_table *table);

/* Structure `index` (0 to veltrac_count - 1). */
VELTRAC_API veltrac_status veltrac_structure_at(const veltrac_table *table, size_t index,
                                                veltrac_structure *out);

/* The index of the first structure with `handle`: ARGUMENT when there is none. */
VELTRAC_API veltrac_status veltrac_find_handle(const veltrac_table *table, uint16_t handle,
                                               size_t *index);

/* The index of the first structure of `type` at or after `from`: ARGUMENT when
 * there is none. Loop with from = found + 1 to visit every one. */
VELTRAC_API veltrac_status veltrac_find_type(const veltrac_table *table, uint8_t type, size_t from,
                                             size_t *index);

/* String `number` (1-based) of structure `index`, NULL for 0 or a number past
 * its string set. */
VELTRAC_API const char *veltrac_string(const veltrac_table *table, size_t index, unsigned number);

/* The display name of a structure type ("Memory Device"), "OEM-specific" for
 * 128 to 255, NULL for the types no SMBIOS version defines. */
VELTRAC_API const char *veltrac_type_name(uint8_t type);

/* ---------------------------------------------------------------------------
 * Typed fields
 * ------------------------------------------------------------------------- */

typedef enum veltrac_kind {
    VELTRAC_KIND_INTEGER = 0, /* value, unsigned */
    VELTRAC_KIND_SIGNED,      /* (int64_t)value */
    VELTRAC_KIND_BOOLEAN,     /* value 0 or 1 */
    VELTRAC_KIND_STRING,      /* text: a string of the structure, as stored */
    VELTRAC_KIND_TEXT,        /* text: a text of the library's (a composite value) */
    VELTRAC_KIND_ENUM,        /* value the code, text its name or NULL if no version names it */
    VELTRAC_KIND_FLAGS,       /* items: one BIT item per bit set, value the whole mask */
    VELTRAC_KIND_BIT,         /* value the bit number, text its name or NULL if unnamed */
    VELTRAC_KIND_HANDLE,      /* value a structure handle */
    VELTRAC_KIND_SIZE,        /* value a size in bytes */
    VELTRAC_KIND_UUID,        /* text: the UUID's standard text form, 36 characters */
    VELTRAC_KIND_BYTES,       /* text, size bytes of raw data */
    VELTRAC_KIND_LIST,        /* items: the list's entries */
    VELTRAC_KIND_GROUP,       /* items: the group's fields; text NULL, or (from 1.2) the
                                 whole group as one line for people ("Type 0, Family 6,
                                 Model 63, Stepping 2"), which the text document shows */
    VELTRAC_KIND_NULL         /* unknown or not provided; text says which, or NULL */
} veltrac_kind;

typedef struct veltrac_field {
    const char *key;   /* the JSON key: snake_case, its unit last ("speed_mts") */
    const char *label; /* the text document's name ("Speed") */
    veltrac_kind kind;
    const char *unit; /* the unit of an INTEGER or SIGNED ("MT/s", "mV"), or NULL */
    uint64_t value;
    const char *text; /* NUL-terminated, except BYTES */
    size_t size;      /* the bytes of text */
    const struct veltrac_field *items;
    size_t count; /* the items */
} veltrac_field;

/*
 * Decodes structure `index` into its fields, in the order of the structure's
 * layout; a field the structure is too short to hold is absent. *fields is one
 * block released with free() (its texts point into the table, except the
 * library's own). Vendor and unknown types give their formatted bytes
 * ("bytes") and their strings ("strings"); a decoded vendor structure gives
 * them after its "vendor" and "title", and its own fields after them (see
 * the vendor structures at the end of this header).
 */
VELTRAC_API veltrac_status veltrac_decode(const veltrac_table *table, size_t index,
                                          veltrac_field **fields, size_t *count);

/* ---------------------------------------------------------------------------
 * Documents
 * ------------------------------------------------------------------------- */

#define VELTRAC_WRITE_PRETTY 0x1u /* JSON: indented, one member a line */
#define VELTRAC_WRITE_QUIET 0x2u  /* text: no header lines, no vendor bytes */
#define VELTRAC_WRITE_BYTES 0x4u  /* text: each structure's bytes in hex as well */
/* Text in dmidecode's layout, line for line (added in 1.2): "SMBIOS 3.3.0
 * present." (behind a 2.x entry point "SMBIOS 2.7 present." and "N
 * structures occupying M bytes.", behind a _DMI_ point alone "Legacy DMI 2.0
 * present."), a blank line, then one block a structure, each followed by a
 * blank line: "Handle 0x0400, DMI type 4, 48 bytes", dmidecode's name line,
 * its "\tLabel: value" lines with dmidecode's names for codes, units and
 * list layouts. Vendor and unknown types show "Header and Data:" and
 * "Strings:", type 126 "Inactive", type 127 "End Of Table" (the document
 * ends there for SMBIOS 3 entry points). The banner and the line naming where
 * the table was read are the caller's to print before it. With
 * VELTRAC_WRITE_QUIET: no header, no "Handle" lines, and neither vendor,
 * unknown or inactive structures nor the End-of-Table marker, and no
 * handles of other structures. BYTES is ignored in this layout.
 * veltrac_write_structure_text gives one structure's block without the blank
 * line after it (empty when quiet output leaves the structure out). */
#define VELTRAC_WRITE_DMIDECODE 0x8u
/* With VELTRAC_WRITE_DMIDECODE: nothing decoded (dmidecode's --dump), each
 * structure as its "Handle" line, "\tHeader and Data:" with the formatted
 * area in hex, 16 bytes a line, and "\tStrings:" with each string's bytes
 * (its NUL included) in hex and then its text (added in 1.2). Without
 * VELTRAC_WRITE_DMIDECODE the flag is ignored. */
#define VELTRAC_WRITE_UNDECODED 0x10u

/* The JSON document: {"smbios": {...}, "structures": [...]}, one object a
 * structure, in table order; UTF-8, ended by a newline and a NUL (not counted
 * in *size). Released with free(). */
VELTRAC_API veltrac_status veltrac_write_json(const veltrac_table *table, unsigned flags,
                                              char **out, size_t *size);

/* The JSON object of one structure, as it appears in the document. */
VELTRAC_API veltrac_status veltrac_write_structure_json(const veltrac_table *table, size_t index,
                                                        unsigned flags, char **out, size_t *size);

/* The text document for people: one block a structure. Released with free(). */
VELTRAC_API veltrac_status veltrac_write_text(const veltrac_table *table, unsigned flags,
                                              char **out, size_t *size);

/* The text block of one structure. */
VELTRAC_API veltrac_status veltrac_write_structure_text(const veltrac_table *table, size_t index,
                                                        unsigned flags, char **out, size_t *size);

/* Writes the table as a dump in the common layout: a _SM3_ entry point (or a
 * _SM_ one for versions before 3.0) at offset 0, the table at 0x20. LIMIT for
 * a table before 3.0 of more than 65535 bytes, which a _SM_ point cannot
 * describe. Released with free(). */
VELTRAC_API veltrac_status veltrac_write_dump(const veltrac_table *table, uint8_t **out,
                                              size_t *size);

/* ---------------------------------------------------------------------------
 * dmidecode's -s keywords (added in 1.2)
 *
 * The values scripts read with `dmidecode -s KEYWORD`, in dmidecode's forms.
 * Thread-safe as the documents are: any number of threads may query one
 * table at once.
 * ------------------------------------------------------------------------- */

/* The keywords ("bios-vendor", ..., "processor-frequency"), in dmidecode's
 * order, ended by NULL. A static array; never NULL. */
VELTRAC_API_1_2 const char *const *veltrac_keywords(void);

/* The value of `keyword` in every structure that holds it, one line ("3.4\n")
 * each, in table order, as dmidecode -s prints it: "Not Specified" for string
 * number 0, "<BAD INDEX>" for a number past the string set, dmidecode's names
 * for codes ("Xeon", "Rack Mount Chassis"), "1.7" for a revision (none when
 * the firmware gives 0xFF), "2666 MHz". A structure too short to hold the
 * value is passed over. Only the bytes the keyword needs are read: no
 * structure is decoded. *out is NUL-terminated (the NUL not counted in
 * *size) and released with free(); *count (when not NULL) is the number of
 * lines, 0 when no structure holds the value (*out is then ""). ARGUMENT for
 * a NULL table, keyword or out, or a keyword that is not one of
 * veltrac_keywords(); MEMORY when memory runs out. */
VELTRAC_API_1_2 veltrac_status veltrac_keyword_values(const veltrac_table *table,
                                                      const char *keyword, char **out,
                                                      size_t *size, size_t *count);

/* ---------------------------------------------------------------------------
 * Lookups, file errors, releasing, structs that grow (1.2)
 *
 * The 1.1 functions keep their meaning: veltrac_find_handle and
 * veltrac_find_type still report "none" as VELTRAC_ERR_ARGUMENT, because
 * their callers test for that status; veltrac_lookup_handle and
 * veltrac_lookup_type tell a missing structure (VELTRAC_ERR_NOT_FOUND) from
 * a bad argument. No 1.1 function returns VELTRAC_ERR_NOT_FOUND.
 * ------------------------------------------------------------------------- */

/* The index of the first structure with `handle`. NOT_FOUND when the table
 * holds none; ARGUMENT for a NULL table or index. *index is written on OK
 * only. Thread-safe on a shared table. */
VELTRAC_API_1_2 veltrac_status veltrac_lookup_handle(const veltrac_table *table, uint16_t handle,
                                                     size_t *index);

/* The index of the first structure of `type` at or after `from`. NOT_FOUND
 * when there is none, `from` past the last structure included (so that a
 * loop with from = found + 1 ends with NOT_FOUND); ARGUMENT for a NULL table
 * or index. */
VELTRAC_API_1_2 veltrac_status veltrac_lookup_type(const veltrac_table *table, uint8_t type,
                                                   size_t from, size_t *index);

/*
 * The open functions that read files, with the reason of a failed read: when
 * the status is VELTRAC_ERR_IO, *error holds the errno of the system call that
 * failed (ENOENT, EACCES, EISDIR, ...; strerror(*error) says it), otherwise
 * *error is 0. The value is the function's own result, taken where the call
 * failed: no later call (a close, a release) can change it, and nothing is
 * read from or left in a shared place (errno is still set as in 1.1). `error`
 * may be NULL. Otherwise each is its 1.1 counterpart: veltrac_open_file,
 * veltrac_open_directory, veltrac_open_system.
 */
VELTRAC_API_1_2 veltrac_status veltrac_open_file_errno(const char *path, unsigned flags,
                                                       veltrac_table **out, int *error);
VELTRAC_API_1_2 veltrac_status veltrac_open_directory_errno(const char *directory, unsigned flags,
                                                            veltrac_table **out, int *error);
VELTRAC_API_1_2 veltrac_status veltrac_open_system_errno(unsigned flags, veltrac_table **out,
                                                         int *error);

/* Opens bytes held in memory as veltrac_open_file opens a file's: a dump
 * when they start with an entry point, a raw table (version unknown)
 * otherwise. The bytes are copied. LIMIT above VELTRAC_MAX_TABLE plus the
 * room of an entry point, as for a file. */
VELTRAC_API_1_2 veltrac_status veltrac_open_bytes(const void *bytes, size_t size, unsigned flags,
                                                  veltrac_table **out);

/* Releases a block the library returned (a document, a field array, a dump,
 * and the 1.0 document of decodeSMBIOS2XML: every block documented as
 * released with free()); NULL is ignored.
 * Every such block comes from malloc, so free() stays correct: veltrac_free
 * serves callers that cannot reach the C library's free (ctypes, other
 * languages, programs with their own allocator). Thread-safe. */
VELTRAC_API_1_2 void veltrac_free(void *block);

/*
 * Structs that may grow. veltrac_table_info, veltrac_structure and
 * veltrac_field may gain members at their ends in later 1.x releases; their
 * present members never move. The 1.1 functions always write the 1.1 size, so
 * a program built against an older header stays correct. These take the size
 * the caller was built with (sizeof(veltrac_table_info), ...): the library
 * writes exactly `size` bytes, the members it knows and zeros past them (a
 * member the library does not know reads 0). ARGUMENT when `size` is below the
 * struct's 1.1 size (its size in this header) or, for fields, not a multiple
 * of the struct's alignment.
 */
VELTRAC_API_1_2 veltrac_status veltrac_table_get_info_sized(const veltrac_table *table,
                                                            veltrac_table_info *info, size_t size);
VELTRAC_API_1_2 veltrac_status veltrac_structure_at_sized(const veltrac_table *table, size_t index,
                                                          veltrac_structure *out, size_t size);

/* veltrac_decode with fields of `field_size` bytes each: *fields and every
 * items array hold entries `field_size` bytes apart, which is plain indexing
 * (fields[i], items[j]) when field_size is sizeof(veltrac_field). One block,
 * released with veltrac_free. */
VELTRAC_API_1_2 veltrac_status veltrac_decode_sized(const veltrac_table *table, size_t index,
                                                    size_t field_size, veltrac_field **fields,
                                                    size_t *count);

/* ---------------------------------------------------------------------------
 * Firmware fix-ups and vendor structures (1.2)
 *
 * Some firmware writes values that no SMBIOS version defines but whose
 * meaning is known. Unless the open flag VELTRAC_OPEN_NO_QUIRKS is given, an
 * open function reads them as the firmware meant, sets the matching
 * VELTRAC_FAULT_*_FIXED bit in veltrac_table_info.faults (a fix-up, never an
 * error: the open still succeeds), and the documents name each fix-up: the
 * structure that a fix-up reads starts with the field "quirks" (a list of
 * texts, "length 16 read as 11"; "Firmware fix-ups" in the text document);
 * a fix-up of the entry point ends the text document's header line
 * ("; firmware fix-up: version 2.51 read as 2.6") and shows in the JSON
 * document's "version". The JSON document's "smbios" object keeps its three
 * members.
 *
 * Vendor structures (types 128 to 255) are decoded when the table's vendor
 * is known (the System Information Manufacturer, type 1, names it exactly,
 * trailing spaces aside) and its decoder accepts the structure (its
 * generation, signature and length tests). Such a structure's fields start
 * with "vendor" (the vendor's name: "Acer", "Dell", "HP", "HPE", "IBM",
 * "Lenovo") and "title" (the structure's name, "HP BIOS PXE NIC PCI and MAC
 * Information"), then "bytes" and "strings" as every vendor structure has
 * them, then its decoded fields; its JSON object's "name" stays
 * "OEM-specific", and its text block is titled by "title" (the vendor,
 * title, bytes and strings are not repeated as lines there). Any other
 * vendor structure stays its bytes and strings. The 1.0 interface is not
 * affected: vendor structures still reach its decode callback.
 * ------------------------------------------------------------------------- */

/* An open flag: read every structure and the entry point as stored, with no
 * fix-up. */
#define VELTRAC_OPEN_NO_QUIRKS 0x4u

/* Fix-ups applied (in veltrac_table_info.faults). */
#define VELTRAC_FAULT_LENGTH_FIXED                                                                 \
    0x20u /* a Management Device (type 34) whose length byte is 0x10 and whose                     \
             bytes 0x0B to 0x0F are printable text is read as 0x0B bytes, those                    \
             five bytes starting its string set (SuperMicro firmware): its fields                  \
             and documents read it so, while veltrac_structure_at and                              \
             veltrac_string give it as stored */
#define VELTRAC_FAULT_VERSION_FIXED                                                                \
    0x40u /* a _SM_ entry point's version 2.31 or 2.33 is read as 2.3, 2.51 as                     \
             2.6 (versions no SMBIOS release had); smbios_version is the fixed                     \
             one */

/* The vendor of the system the table describes, as veltrac_table_vendor
 * gives it: "Acer", "Dell", "HP", "HPE", "IBM" or "Lenovo", or NULL when the
 * vendor is none whose structures the library decodes (or the table is
 * NULL). A static string. Thread-safe. */
VELTRAC_API_1_2 const char *veltrac_table_vendor(const veltrac_table *table);

/* Opens a new table that holds the structures `indices` (count of them, in
 * that order) of `table`, with its SMBIOS version, its vendor (so that its
 * vendor structures still decode) and its fix-ups: what a tool that keeps
 * some structures opens instead of a raw table of their bytes. The walk of
 * the new table ends at an End-of-Table structure, as every walk does.
 * ARGUMENT for an index past the table; the new table is released with
 * veltrac_close and independent of `table`. */
VELTRAC_API_1_2 veltrac_status veltrac_table_select(const veltrac_table *table,
                                                    const size_t *indices, size_t count,
                                                    veltrac_table **out);

/* ---------------------------------------------------------------------------
 * Streamed documents (1.2)
 *
 * The documents above, sent to a callback piece by piece instead of returned
 * whole: a writer holds at most a fixed buffer of the document (64 KiB, or
 * one piece that needs more), so that the memory a document takes does not
 * grow with the table.
 *
 * The sink receives `size` bytes (never 0) at `data`, valid only during the
 * call; the pieces, joined in order, are byte for byte the document the
 * matching veltrac_write_* function returns (without its closing NUL). A sink
 * returns 0 to go on; any other value stops the writer, which then returns
 * VELTRAC_ERR_IO without calling the sink again. The sink runs on the calling
 * thread only, and must not close the table.
 *
 * Every writer returns ARGUMENT for a NULL table or sink (or a flag it does
 * not take), MEMORY when memory runs out, LIMIT when the document would pass
 * its bound (VELTRAC_DOCUMENT_FACTOR times the table plus
 * VELTRAC_DOCUMENT_CONSTANT; checked before each piece), IO when the sink
 * stopped it. After a failure the sink may have received part of the
 * document. Like the functions above they read the table only: any number
 * of threads may stream one table at once.
 * ------------------------------------------------------------------------- */

/* Receives one piece of a document; non-zero stops the writer. */
typedef int (*veltrac_sink)(void *context, const char *data, size_t size);

/* The JSON document of veltrac_write_json, with the same flags. */
VELTRAC_API_1_2 veltrac_status veltrac_stream_json(const veltrac_table *table, unsigned flags,
                                                   veltrac_sink sink, void *context);

/* The text document of veltrac_write_text, with every text flag. */
VELTRAC_API_1_2 veltrac_status veltrac_stream_text(const veltrac_table *table, unsigned flags,
                                                   veltrac_sink sink, void *context);

/* The XML document that decodeSMBIOS2XML (veltrac.h) returns without
 * callbacks for the table's bytes (veltrac_table_bytes), byte for byte.
 * `flags` is 0. Takes no lock and touches none of the 1.0 interface's
 * exported buffers. */
VELTRAC_API_1_2 veltrac_status veltrac_stream_xml(const veltrac_table *table, unsigned flags,
                                                  veltrac_sink sink, void *context);

/* ---------------------------------------------------------------------------
 * Opening with a version, and the running machine's table by every way (1.2)
 * ------------------------------------------------------------------------- */

/*
 * veltrac_open_file, with `smbios_version` (VELTRAC_SMBIOS_VERSION, or 0 for
 * unknown) for a file that holds a raw table, which carries no version of its
 * own: the UUID's byte order and the fields each version added follow it. A
 * dump keeps the version its entry point gives. The file is read once, into
 * the table's own storage. IO sets errno.
 */
VELTRAC_API_1_2 veltrac_status veltrac_open_file_version(const char *path, uint32_t smbios_version,
                                                         unsigned flags, veltrac_table **out);

/* Where veltrac_open_machine looks. A NULL member skips its step. */
typedef struct veltrac_machine_paths {
    const char *sysfs_directory; /* DMI and smbios_entry_point: "/sys/firmware/dmi/tables" */
    const char *efi_systab;      /* the EFI system table: "/sys/firmware/efi/systab" */
    const char *memory;          /* physical memory: "/dev/mem" (or a file standing in) */
} veltrac_machine_paths;

/*
 * Opens the running machine's table, trying in turn:
 *  1. the sysfs directory, as veltrac_open_directory does;
 *  2. when the EFI system table file exists: the entry point at the address
 *     of its "SMBIOS3=" line, else of its "SMBIOS=" line, read from memory
 *     (FORMAT when it names neither; the memory is then not scanned);
 *  3. otherwise the BIOS area 0xF0000-0xFFFFF of memory, scanned on 16-byte
 *     boundaries for "_SM3_", "_SM_" and "_DMI_" (in that order at each
 *     boundary): the first point whose checksums hold gives the table.
 * The table is read from memory at the physical address its point gives;
 * info.table_offset is that address. `paths` NULL means the defaults above.
 * Reading memory needs root. A step whose file does not exist gives way to
 * the next; when none opens, the first other failure is returned (IO with
 * errno, CHECKSUM, FORMAT, ...), or IO with errno ENOENT.
 */
VELTRAC_API_1_2 veltrac_status veltrac_open_machine(const veltrac_machine_paths *paths,
                                                    unsigned flags, veltrac_table **out);

#ifdef __cplusplus
}
#endif

#endif /* VELTRAC_TABLE_H */
