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

typedef struct Type2Record {
    char Manufacturer[256];
    char ProductName[256];
    char Version[256];
    char SerialNo[256];
    char AssetTag[256];
    char FeaturesFlag[256];
    char LocationInChassis[256];
    uint16_t ChassisHandle;
    char BoardType[64];
    uint8_t ContainedObjectHandleCount;
    uint16_t ContainedObjectHandles[256];
} Type2Record;

VELTRAC_API void FillType2(const uint8_t *image, int32_t end, int32_t length, Type2Record *record);
VELTRAC_API void FormXMLString_Type2(Type2Record *record);

/* Base board feature flags, indexed by bit number. */
VELTRAC_API extern const char *const FeaturesFlag[5];
/* Base board types, board type code minus one. */
VELTRAC_API extern const char *const BaseBoardType[13];

/* ---------------------------------------------------------------------------
 * Type 3: System Enclosure
 * ------------------------------------------------------------------------- */

/* One contained element record of a system enclosure. */
typedef struct ContainedElement {
    uint8_t ElementType;
    uint8_t Minimum;
    uint8_t Maximum;
} ContainedElement;

typedef struct Type3Record {
    char Manufacturer[256];
    struct {
        char ChassisLock[25];
        char ChassisType[256];
    } Type;
    char Version[256];
    char SerialNo[256];
    char AssertTagNo[256];
    char BootUpState[25];
    char PowerSupplyState[25];
    char ThermalState[25];
    char SecurityStatus[25];
    int32_t OEMDefined;
    uint8_t Height;
    uint8_t NoOfPowerCords;
    uint8_t ContainedElementCount;
    uint8_t ContainedElementRecordLength;
    ContainedElement ContainedElements[256];
} Type3Record;

VELTRAC_API void FillType3(const uint8_t *image, int32_t end, int32_t length, Type3Record *record);
VELTRAC_API void FormXMLString_Type3(Type3Record *record);

/* Chassis types, chassis type code (bits 0 to 6) minus one. */
VELTRAC_API extern const char *const SystemChassisType[27];
/* Boot-up, power supply and thermal states, state code minus one. */
VELTRAC_API extern const char *const ChassisStates[6];
/* Chassis security status, status code minus one. */
VELTRAC_API extern const char *const ChasisSecurityStatus[5];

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

typedef struct Type8Record {
    char InternalReferenceDesignator[64];
    char InternalConnectorType[64];
    char ExternalReferenceDesignator[64];
    char ExternalConnectorType[64];
    char PortType[64];
} Type8Record;

VELTRAC_API void FillType8(const uint8_t *image, int32_t end, int32_t length, Type8Record *record);
VELTRAC_API void FormXMLString_Type8(Type8Record *record);

/* Connector types: codes 0x00 to 0x21, then 0xA0 to 0xA4, then 0xFF. */
VELTRAC_API extern const char *const Port_ConnectorTypes[40];
/* Port types: codes 0x00 to 0x1F, then 0xA0 and 0xA1, then 0xFF. */
VELTRAC_API extern const char *const Port_Types[35];

/* ---------------------------------------------------------------------------
 * Type 9: System Slots
 * ------------------------------------------------------------------------- */

typedef struct Type9Record {
    char SlotDesignation[64];
    char SlotType[25];
    char SlotDataBusWidth[25];
    char CurrentUsuage[25];
    char SlotLength[25];
    uint32_t SlotID;
    char SlotCharacteristics1[128];
    char SlotCharacteristics2[128];
} Type9Record;

VELTRAC_API void FillType9(const uint8_t *image, int32_t end, int32_t length, Type9Record *record);
VELTRAC_API void FormXMLString_Type9(Type9Record *record);

/* Slot types: codes 0x01 to 0x13, then 0xA0 to 0xA5. */
VELTRAC_API extern const char *const Slot_Types[25];
/* Slot data bus widths, width code minus one. */
VELTRAC_API extern const char *const Slot_DataBusWidth[14];
/* Slot usage, usage code minus one. */
VELTRAC_API extern const char *const Slot_CurrentUsage[4];
/* Slot lengths, length code minus one. */
VELTRAC_API extern const char *const Slot_Length[4];
/* Slot characteristics 1, indexed by bit number. */
VELTRAC_API extern const char *const Slot_Characteristic1[8];
/* Slot characteristics 2, indexed by bit number. */
VELTRAC_API extern const char *const Slot_Characteristic2[3];

/* ---------------------------------------------------------------------------
 * Type 10: On Board Devices
 * ------------------------------------------------------------------------- */

/* One on-board device: its state and its kind. */
typedef struct OnBoardDevice {
    char Status[25];
    char DeviceType[25];
} OnBoardDevice;

/* NoOfDevices is the number of devices the structure describes; Devices and
 * DescriptionStrings hold the first 25 of them. */
typedef struct Type10Record {
    int32_t NoOfDevices;
    OnBoardDevice Devices[25];
    char DescriptionStrings[25][256];
} Type10Record;

VELTRAC_API void FillType10(const uint8_t *image, int32_t end, int32_t length,
                            Type10Record *record);
VELTRAC_API void FormXMLString_Type10(Type10Record *record);

/* On-board device types, device type code (bits 0 to 3) minus one. */
VELTRAC_API extern const char *const OnBoardDevice_Type[7];

/* ---------------------------------------------------------------------------
 * Type 11: OEM Strings
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 12: System Configuration Options
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 13: BIOS Language
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 14: Group Associations
 * ------------------------------------------------------------------------- */

/* One member of a group: the name of its structure type and its handle. */
typedef struct GroupItem {
    char ItemType[28];
    uint32_t Handle;
} GroupItem;

/* ItemCount is the number of items held in Items, at most 42. */
typedef struct Type14Record {
    char GroupName[256];
    GroupItem Items[42];
    int32_t ItemCount;
} Type14Record;

VELTRAC_API void FillType14(const uint8_t *image, int32_t end, int32_t length,
                            Type14Record *record);
VELTRAC_API void FormXMLString_Type14(Type14Record *record);

/* Structure type names: types 0 to 39, then 126 and 127. */
VELTRAC_API extern const char *const Type[42];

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

/* ---------------------------------------------------------------------------
 * Type 19: Memory Array Mapped Address
 * ------------------------------------------------------------------------- */

/* ---------------------------------------------------------------------------
 * Type 20: Memory Device Mapped Address
 * ------------------------------------------------------------------------- */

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

/* ---------------------------------------------------------------------------
 * Type 33: 64-bit Memory Error Information
 * ------------------------------------------------------------------------- */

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
