/*
 * libveltrac: decodes a raw SMBIOS structure table into an XML document or
 * into C records.
 *
 * Usable from C99 and C++. Every name declared with VELTRAC_API is exported
 * by libveltrac.so.1; nothing else is.
 *
 * The library is not reentrant: the decoders share the buffer strBuf and the
 * formatters the buffer szXMLTags, so only one decode may run at a time in a
 * process, and a callback must not start another decode.
 *
 * Ownership: the document returned by decodeSMBIOS2XML is released with
 * free(); the array returned by decodeSMBIOS2C, with every record in it, is
 * released with free_smbios_info(). A block that an OemDecodeCallback stores
 * as a record must come from malloc(), since the library releases it with
 * free().
 */
#ifndef VELTRAC_H
#define VELTRAC_H

#include <stdint.h>

#if defined(VELTRAC_BUILDING_LIBRARY) && defined(__GNUC__)
#define VELTRAC_API __attribute__((visibility("default")))
#else
#define VELTRAC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------
 * Entry points, dispatch and the shared buffers
 * ------------------------------------------------------------------------- */

/*
 * Hook for structures without a built-in decoder (types 40 to 126 and 128 to
 * 255). image points to the structure image: the formatted area at offsets 0
 * to length-1, then the string set, then zero bytes (at least 65535 bytes are
 * readable). end is the table offset of the NUL that closes the string set,
 * the scan limit to pass to FindString. To yield a record, store a malloc()ed
 * block in *record. The return value is ignored.
 */
typedef int (*OemDecodeCallback)(const uint8_t *image, int32_t end, uint32_t type, uint32_t length,
                                 void **record);

/*
 * Hook for records without a built-in formatter (type 22 and the records of
 * the decode callback). Write one NUL-terminated fragment of at most 2047
 * characters into szXMLTags; it is inserted into the document as written.
 * reserved is always 0. The return value is ignored.
 */
typedef int (*OemXmlCallback)(uint32_t type, void *record, uint32_t reserved);

/* One entry of the array returned by decodeSMBIOS2C; the array ends with an
 * entry whose Record is NULL. */
typedef struct DecodedStructure {
    uint32_t StructureType;
    void *Record;
} DecodedStructure;

/*
 * Decodes the table of length bytes at table into one heap-allocated,
 * NUL-terminated XML document: "<SMBIOS>", one fragment per decoded structure
 * in table order, "</SMBIOS>". Returns NULL when memory runs out or when table
 * is NULL and length is not 0. Release the result with free().
 */
VELTRAC_API char *decodeSMBIOS2XML(const void *table, uint32_t length, OemDecodeCallback decode,
                                   OemXmlCallback xml);

/*
 * Decodes the table into a heap-allocated array of DecodedStructure entries,
 * ended by an all-zero entry; the walk stops after the End-of-Table structure
 * (type 127). Returns NULL when memory runs out or when table is NULL and
 * length is not 0. Release the result with free_smbios_info().
 */
VELTRAC_API DecodedStructure *decodeSMBIOS2C(const void *table, uint32_t length,
                                             OemDecodeCallback decode);

/* Releases every record and the array held in *info, then sets *info to NULL.
 * Does nothing when info or *info is NULL. */
VELTRAC_API void free_smbios_info(DecodedStructure **info);

/*
 * Decodes one structure image: checks length against the minimum of type,
 * allocates and fills the type's record and stores it in *record, or hands
 * the image to decode for types without a built-in decoder. *record stays
 * NULL when nothing is produced. image must hold the formatted area followed
 * by its string set ended by two NULs, as the library builds it.
 */
VELTRAC_API void DirectToTypeN(const uint8_t *image, int32_t end, uint32_t type, uint32_t length,
                               void **record, OemDecodeCallback decode);

/*
 * Formats one record: runs the built-in formatter of type, or xml for types
 * without one, and copies the fragment into the 2048-byte buffer fragment
 * (cut at 2047 characters). szXMLTags is empty afterwards. Returns 0.
 */
VELTRAC_API int CreateXML(char *fragment, uint32_t type, uint32_t reserved, void *record,
                          OemXmlCallback xml);

/*
 * Looks up string number (counting from 1) of the string set that begins at
 * image offset start, examining at most limit bytes, and leaves the text in
 * strBuf: the string with every "&" made "AND", or "Not Available" when the
 * string is empty or the set has fewer strings.
 */
VELTRAC_API void FindString(const uint8_t *image, int32_t number, int32_t limit, int32_t start);

/*
 * Writes the texts of the set bits of value, as the rule for (type, offset)
 * says, into the matching text field of record (a Type<type>Record).
 * A combination without a rule writes nothing.
 */
VELTRAC_API void ParseBitFields(uint64_t value, int32_t offset, uint32_t type, void *record);

/* The result of the last string lookup. */
VELTRAC_API extern char strBuf[1024];

/* The fragment of the structure being formatted; empty between structures. */
VELTRAC_API extern char szXMLTags[2048];

/* ---------------------------------------------------------------------------
 * Type 0: BIOS Information
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 1: System Information
 * ------------------------------------------------------------------------- */

typedef struct Type1Record {
    char Manufacturer[256];
    char ProductName[256];
    char Version[256];
    char SerialNo[256];
    char UUID[64];
    char WakeUpType[64];
    char SKUNo[256];
    char Family[256];
} Type1Record;

VELTRAC_API void FillType1(const uint8_t *image, int32_t end, int32_t length, Type1Record *record);
VELTRAC_API void FormXMLString_Type1(Type1Record *record);

/* Wake-up types, indexed by the wake-up byte. */
VELTRAC_API extern const char *const SystemWakeUpType[9];

/* ---------------------------------------------------------------------------
 * Type 2: Base Board
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 3: System Enclosure
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 4: Processor
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 5: Memory Controller
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 6: Memory Module
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 7: Cache
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 8: Port Connector
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 9: System Slots
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 10: On Board Devices
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 11: OEM Strings
 * ------------------------------------------------------------------------- */

typedef struct Type11Record {
    uint32_t Count;
    char OemStrings[16][64];
} Type11Record;

VELTRAC_API void FillType11(const uint8_t *image, int32_t end, int32_t length,
                            Type11Record *record);
VELTRAC_API void FormXMLString_Type11(Type11Record *record);

/* ---------------------------------------------------------------------------
 * Type 12: System Configuration Options
 * ------------------------------------------------------------------------- */

typedef struct Type12Record {
    uint32_t Count;
    char SysConStrings[16][64];
} Type12Record;

VELTRAC_API void FillType12(const uint8_t *image, int32_t end, int32_t length,
                            Type12Record *record);
VELTRAC_API void FormXMLString_Type12(Type12Record *record);

/* ---------------------------------------------------------------------------
 * Type 13: BIOS Language
 * ------------------------------------------------------------------------- */

typedef struct Type13Record {
    int32_t LanguageCount;
    char SupportedLanguage[10][64];
    char Flags[100];
    char CurrentLanguage[64];
} Type13Record;

VELTRAC_API void FillType13(const uint8_t *image, int32_t end, int32_t length,
                            Type13Record *record);
VELTRAC_API void FormXMLString_Type13(Type13Record *record);

/* ---------------------------------------------------------------------------
 * Type 14: Group Associations
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 15: System Event Log
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 16: Physical Memory Array
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 17: Memory Device
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 18: 32-bit Memory Error Information
 * ------------------------------------------------------------------------- */

typedef struct Type18Record {
    char ErrorType[35];
    char ErrorGranularity[35];
    char ErrorOperation[20];
    char VendorSyndrome[25];
    char MemoryArrayErrorAddress[25];
    char DeviceErrorAddress[25];
    char ErrorResolution[25];
} Type18Record;

VELTRAC_API void FillType18(const uint8_t *image, int32_t end, int32_t length,
                            Type18Record *record);
VELTRAC_API void FormXMLString_Type18(Type18Record *record);

/* Memory error types, code 1 first (types 18 and 33). */
VELTRAC_API extern const char *const Error_Type[14];
/* Memory error granularities, code 1 first (types 18 and 33). */
VELTRAC_API extern const char *const Error_Granularity[4];
/* Memory error operations, code 1 first (types 18 and 33). */
VELTRAC_API extern const char *const Error_Operation[5];

/* ---------------------------------------------------------------------------
 * Type 19: Memory Array Mapped Address
 * ------------------------------------------------------------------------- */

typedef struct Type19Record {
    uint64_t StartingAddress;
    uint64_t EndingAddress;
    uint32_t MemoryArrayHandle;
    uint32_t PartitionWidth;
} Type19Record;

VELTRAC_API void FillType19(const uint8_t *image, int32_t end, int32_t length,
                            Type19Record *record);
VELTRAC_API void FormXMLString_Type19(Type19Record *record);

/* ---------------------------------------------------------------------------
 * Type 20: Memory Device Mapped Address
 * ------------------------------------------------------------------------- */

typedef struct Type20Record {
    uint64_t StartingAddress;
    uint64_t EndingAddress;
    uint32_t MemoryDeviceHandle;
    uint32_t MemoryArrayMappedAddressHandle;
    uint32_t PartitionRowPosition;
    uint32_t InterLeavePosition;
    uint32_t InterLeaveDataDepth;
} Type20Record;

VELTRAC_API void FillType20(const uint8_t *image, int32_t end, int32_t length,
                            Type20Record *record);
VELTRAC_API void FormXMLString_Type20(Type20Record *record);

/* ---------------------------------------------------------------------------
 * Type 21: Built-in Pointing Device
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 22: Portable Battery
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 23: System Reset
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 24: Hardware Security
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 25: System Power Controls
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 26: Voltage Probe
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 27: Cooling Device
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 28: Temperature Probe
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 29: Electrical Current Probe
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 30: Out-of-Band Remote Access
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 32: System Boot Information
 * ------------------------------------------------------------------------- */

typedef struct Type32Record {
    char BootStatus[100];
    char AdditionalData[256];
} Type32Record;

VELTRAC_API void FillType32(const uint8_t *image, int32_t end, int32_t length,
                            Type32Record *record);
VELTRAC_API void FormXMLString_Type32(Type32Record *record);

/* Boot status texts, indexed by the status code. */
VELTRAC_API extern const char *const SystemBootStatus[9];

/* ---------------------------------------------------------------------------
 * Type 33: 64-bit Memory Error Information
 * ------------------------------------------------------------------------- */

typedef struct Type33Record {
    char ErrorType[25];
    char ErrorGranularity[25];
    char ErrorOperation[25];
    uint64_t VendorSyndrome;
    uint64_t MemoryArrayErrorAddress;
    uint64_t DeviceErrorAddress;
    uint64_t ErrorResolution;
} Type33Record;

VELTRAC_API void FillType33(const uint8_t *image, int32_t end, int32_t length,
                            Type33Record *record);
VELTRAC_API void FormXMLString_Type33(Type33Record *record);

/* ---------------------------------------------------------------------------
 * Type 34: Management Device
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 35: Management Device Component
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 36: Management Device Threshold Data
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 37: Memory Channel
 * ------------------------------------------------------------------------- */

typedef struct Type37Record {
    char ChannelType[25];
    uint32_t MaxChannelLoad;
    uint32_t MemoryDeviceCount;
    uint32_t Memory1DeviceLoad;
    uint32_t MemoryDevice1Handle;
    uint32_t MemoryDeviceNLoad[20];
    uint32_t MemoryDeviceNHandle[20];
} Type37Record;

VELTRAC_API void FillType37(const uint8_t *image, int32_t end, int32_t length,
                            Type37Record *record);
VELTRAC_API void FormXMLString_Type37(Type37Record *record);

/* Memory channel types, code 1 first. */
VELTRAC_API extern const char *const MemoryChannel_Type[4];

/* ---------------------------------------------------------------------------
 * Type 38: IPMI Device
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 39: System Power Supply
 * ------------------------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* VELTRAC_H */
