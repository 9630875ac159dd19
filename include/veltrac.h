/* SPDX-License-Identifier: MIT */
/*
 * libveltrac: decodes a raw SMBIOS structure table into an XML document or
 * into C records.
 *
 * Usable from C99 and C++. Every name declared with VELTRAC_API is exported
 * by libveltrac.so.1; nothing else is.
 *
 * Threads:
 * - decodeSMBIOS2XML and decodeSMBIOS2C without callbacks (both NULL) are
 *   thread-safe: any number may run at once, each giving exactly what it
 *   gives alone. They do not touch strBuf or szXMLTags; nothing is promised
 *   about those buffers after them.
 * - With a callback, decodes are serialized by one process-wide lock, since
 *   callbacks write szXMLTags and may call FindString, which writes strBuf. A
 *   decode started from inside a callback returns NULL with errno EDEADLK.
 * - The per-structure functions (FindString, FillType<N>,
 *   FormXMLString_Type<N>, ParseBitFields, CreateXML, DirectToTypeN) write
 *   the exported buffers or the record handed in: they are not thread-safe;
 *   call them from one thread at a time, and not beside a decode that has
 *   callbacks.
 * The 1.1 interface (veltrac_table.h) has no global state at all.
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

/*
 * Bounds: the document decodeSMBIOS2XML returns is at most VELTRAC_XML_FACTOR
 * times the table's length plus VELTRAC_XML_CONSTANT bytes, whatever the
 * table holds (fragments written by an XML callback not counted): lists hold
 * only the entries inside their structure, and every field is bounded.
 */
#define VELTRAC_XML_FACTOR 256u
#define VELTRAC_XML_CONSTANT 4096u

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
 * is NULL and length is not 0, and NULL with errno EDEADLK when called from
 * inside a callback. Release the result with free().
 */
VELTRAC_API char *decodeSMBIOS2XML(const void *table, uint32_t length, OemDecodeCallback decode,
                                   OemXmlCallback xml);

/*
 * Decodes the table into a heap-allocated array of DecodedStructure entries,
 * ended by an all-zero entry; the walk stops after the End-of-Table structure
 * (type 127). Returns NULL when memory runs out or when table is NULL and
 * length is not 0, and NULL with errno EDEADLK when called from inside a
 * callback. Release the result with free_smbios_info().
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
 * (cut at 2047 characters); when nothing is written (a type without a
 * formatter and no xml, or no record) fragment is left empty. szXMLTags is
 * empty afterwards. Returns 0.
 */
VELTRAC_API int CreateXML(char *fragment, uint32_t type, uint32_t reserved, void *record,
                          OemXmlCallback xml);

/*
 * Looks up string number (counting from 1) of the string set that begins at
 * image offset start, examining at most limit bytes, and leaves the text in
 * strBuf: the string with every "&" made "AND", or "Not Available" when the
 * string is empty or the set has fewer strings. The set must end with two
 * NULs, as in every image the library builds; nothing past them is read.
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

typedef struct Type0Record {
    char VendorName[256];
    char Version[256];
    uint32_t StartingAddress;
    char ReleaseDate[32];
    int32_t ROMSize;
    int32_t SystemBiosMajorRelease;
    int32_t SystemBiosMinorRelease;
    int32_t EmbeddedControllerFwMajRelease;
    int32_t EmbeddedControllerFwMinRelease;
    char CharacteristicsTexts[32][256];
    char CharacteristicsExt1Texts[8][256];
    char CharacteristicsExt2Texts[3][256];
} Type0Record;

VELTRAC_API void FillType0(const uint8_t *image, int32_t end, int32_t length, Type0Record *record);
VELTRAC_API void FormXMLString_Type0(Type0Record *record);

/* BIOS characteristics, indexed by the bit number of the 64-bit mask. */
VELTRAC_API extern const char *const BiosCharacteristics[32];
/* BIOS characteristics extension byte 1, indexed by its bit number. */
VELTRAC_API extern const char *const BIOSCharacteristicsExt1[8];
/* BIOS characteristics extension byte 2, indexed by its bit number. */
VELTRAC_API extern const char *const BIOSCharacteristicsExt2[3];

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

/* ContainedObjectHandleCount is the number of handles held in
 * ContainedObjectHandles: those of the structure's count that lie inside the
 * structure (from 1.2; before, the structure's own count). The slots past it
 * are 0. */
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

/* ContainedElementCount is the number of elements held in ContainedElements:
 * those of the structure's count that lie inside the structure (from 1.2;
 * before, the structure's own count). The slots past it are zero. */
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

typedef struct Type4Record {
    char SocketDesignation[256];
    char ProcessorType[256];
    char ProcessorFamily[256];
    char Manufacturer[256];
    char ProcessorID[17];
    char ProcessorVersion[256];
    char Voltage[256];
    int32_t ExternalClock;
    int32_t MaxSpeed;
    int32_t CurrentSpeed;
    char Status[256];
    char ProcessorUpgrade[256];
    char L1CacheHandle[25];
    char L2CacheHandle[25];
    char L3CacheHandle[25];
    char SerialNo[25];
    char AssertTag[25];
    char PartNo[25];
    char CoreCount[25];
    char CoreEnabled[25];
    char ThreadCount[25];
    char ProcessorCharacteristics[16][25];
} Type4Record;

VELTRAC_API void FillType4(const uint8_t *image, int32_t end, int32_t length, Type4Record *record);
VELTRAC_API void FormXMLString_Type4(Type4Record *record);

/* Processor types, codes 1 to 6 (entry code - 1). */
VELTRAC_API extern const char *const ProcessorTypeInformation[6];
/* Processor families, codes 1 to 240 (entry code - 1). */
VELTRAC_API extern const char *const ProcessorFamilyInformation[240];
/* Processor status, indexed by bits 0 to 2 of the status byte. */
VELTRAC_API extern const char *const CPUStatus[8];
/* Processor upgrades (sockets), codes 1 to 21 (entry code - 1). */
VELTRAC_API extern const char *const ProcessorUpgradeInformation[21];
/* Voltage capabilities, indexed by bits 0 to 2 of the voltage byte. */
VELTRAC_API extern const char *const Voltage[3];
/* Processor characteristics: bits 0 to 2 select entries 0 to 2, higher bits 3. */
VELTRAC_API extern const char *const ProcessorCharacteristics[4];

/* ---------------------------------------------------------------------------
 * Type 5: Memory Controller
 * ------------------------------------------------------------------------- */

/* NoOfAssociatedMemorySlots is the number of handles held in
 * MemoryModuleConfigurationHandles: those of the structure's count that lie
 * inside the structure (from 1.2; before, the structure's own count, with
 * 0xFFFFFFFF in the slots it promised past the structure). The slots past it
 * are 0. */
typedef struct Type5Record {
    char ErrorDetectingMethod[25];
    char ErrorCorrectingCapability[256];
    char SupportedInterLeave[256];
    char CurrentInterLeave[256];
    uint32_t MaxMemoryModuleSize;
    char SupportedSpeed[256];
    char SupportedMemoryType[256];
    char MemoryModuleVoltage[28];
    int32_t NoOfAssociatedMemorySlots;
    uint32_t MemoryModuleConfigurationHandles[255];
    char EnabledErrorCorrectingCapabilities[256];
} Type5Record;

VELTRAC_API void FillType5(const uint8_t *image, int32_t end, int32_t length, Type5Record *record);
VELTRAC_API void FormXMLString_Type5(Type5Record *record);

/* Error detecting methods, codes 1 to 8 at index code - 1. */
VELTRAC_API extern const char *const ErrorDetectingMethod[8];
/* Error correcting capabilities, one element per bit (supported and enabled). */
VELTRAC_API extern const char *const ErrorCorrectingCapability[6];
/* Interleave support, codes 1 to 7 at index code - 1. */
VELTRAC_API extern const char *const InterLeaveSupport[7];
/* Supported memory speeds, one element per bit. */
VELTRAC_API extern const char *const Memory_Speed[5];
/* Memory types, one element per bit (types 5 and 6). */
VELTRAC_API extern const char *const Memory_Types[11];
/* Memory module voltages, one element per bit. */
VELTRAC_API extern const char *const Memory_Voltage[3];

/* ---------------------------------------------------------------------------
 * Type 6: Memory Module
 * ------------------------------------------------------------------------- */

typedef struct Type6Record {
    char SocketDesignation[256];
    char BankConnections[256];
    int32_t CurrentSpeed;
    char CurrentMemoryType[256];
    struct {
        char InstalledSize[50];
        char InstalledNoOfBanks[25];
    } InstalledMemory;
    struct {
        char EnabledSize[50];
        char EnabledNoOfBanks[25];
    } EnabledMemory;
    char ErrorStatus[256];
} Type6Record;

VELTRAC_API void FillType6(const uint8_t *image, int32_t end, int32_t length, Type6Record *record);
VELTRAC_API void FormXMLString_Type6(Type6Record *record);

/* Memory module error status, one element per bit. */
VELTRAC_API extern const char *const ErrorStatus[3];

/* ---------------------------------------------------------------------------
 * Type 7: Cache
 * ------------------------------------------------------------------------- */

typedef struct Type7Record {
    char SocketDesignation[256];
    struct {
        char CacheLevel[25];
        char CacheSocketed[25];
        char Location[25];
        char Enabled[25];
        char OperationMode[25];
    } CacheConfiguration;
    struct {
        char Granularity[25];
        uint32_t Size;
    } MaxCacheSize;
    struct {
        char Granularity[25];
        uint32_t Size;
    } InstalledCache;
    char SupportedSRAMType[256];
    char CurrentSRAMType[256];
    uint32_t CacheSpeed;
    char ErrorCorrectionType[256];
    char SystemCacheType[256];
    char Associativity[256];
} Type7Record;

VELTRAC_API void FillType7(const uint8_t *image, int32_t end, int32_t length, Type7Record *record);
VELTRAC_API void FormXMLString_Type7(Type7Record *record);

/* Cache locations, indexed by bits 5 and 6 of the configuration word. */
VELTRAC_API extern const char *const Cache_Location[4];
/* Cache operational modes, indexed by bits 8 and 9 of the configuration word. */
VELTRAC_API extern const char *const Cache_Opr_Mode[4];
/* SRAM types, indexed by the bit number of the SRAM type word. */
VELTRAC_API extern const char *const Cache_SRAMType[7];
/* Cache error correction types, codes 1 to 6 (entry code - 1). */
VELTRAC_API extern const char *const Cache_ErrorCorrectionType[6];
/* System cache types, codes 1 to 5 (entry code - 1). */
VELTRAC_API extern const char *const Cache_Type[5];
/* Cache associativities, codes 1 to 8 (entry code - 1). */
VELTRAC_API extern const char *const Cache_Associativity[8];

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

/* One supported event log type descriptor. */
typedef struct Type15EventLogDescriptor {
    char LogType[50];
    char VariableDataFormat[50];
} Type15EventLogDescriptor;

/* The descriptor list keeps the first 100 descriptors; NoOfSupportedLogType
 * keeps the structure's own count. */
typedef struct Type15Record {
    uint32_t LogAreaLength;
    uint32_t LogHeaderStartOffset;
    uint32_t LogDataStartOffset;
    char AccessMethod[50];
    char LogStatus[100];
    uint64_t LogChangeToken;
    uint64_t AccessMethodAddress;
    char LogHeaderFormat[50];
    uint32_t NoOfSupportedLogType;
    uint32_t LogTypeLength;
    Type15EventLogDescriptor SupportedEventLog[100];
} Type15Record;

VELTRAC_API void FillType15(const uint8_t *image, int32_t end, int32_t length,
                            Type15Record *record);
VELTRAC_API void FormXMLString_Type15(Type15Record *record);

/* Log access methods, indexed by the access method code. */
VELTRAC_API extern const char *const Log_AccessMethod[5];
/* Event log types, indexed by the event log type code (0x00 to 0x17). */
VELTRAC_API extern const char *const EventLogType[25];
/* Variable data formats, indexed by the format code (0 to 6). */
VELTRAC_API extern const char *const VariableDataFormat[9];

/* ---------------------------------------------------------------------------
 * Type 16: Physical Memory Array
 * ------------------------------------------------------------------------- */

typedef struct Type16Record {
    char Location[64];
    char Use[25];
    char ErrorCorrection[25];
    char MaximumCapacity[25];
    char ErrorInformationHandle[50];
    uint32_t NoOfDevices;
} Type16Record;

VELTRAC_API void FillType16(const uint8_t *image, int32_t end, int32_t length,
                            Type16Record *record);
VELTRAC_API void FormXMLString_Type16(Type16Record *record);

/* Array locations: codes 0x01 to 0x0A, then the PC-98 cards 0xA0 to 0xA3. */
VELTRAC_API extern const char *const Physic_Mem_Location[14];
/* Array uses, codes 1 to 7 at index code - 1. */
VELTRAC_API extern const char *const Physic_Mem_Use[7];
/* Array error correction types, codes 1 to 7 at index code - 1. */
VELTRAC_API extern const char *const Physic_Mem_ErrorCorrection[7];

/* ---------------------------------------------------------------------------
 * Type 17: Memory Device
 * ------------------------------------------------------------------------- */

typedef struct Type17Record {
    uint16_t PhysicalMemoryArrayHandle;
    char MemoryErrorInformationHandle[256];
    uint16_t TotalWidth;
    uint16_t DataWidth;
    struct {
        char Granularity[25];
        char Size[50];
    } MemorySize;
    char FormFactor[25];
    uint8_t DeviceSet;
    char DeviceLocator[256];
    char BankLocator[256];
    char MemoryType[25];
    char TypeDetail[50];
    char Speed[25];
    char Manufacturer[256];
    char SerialNo[256];
    char AssetTag[256];
    char PartNo[256];
} Type17Record;

VELTRAC_API void FillType17(const uint8_t *image, int32_t end, int32_t length,
                            Type17Record *record);
VELTRAC_API void FormXMLString_Type17(Type17Record *record);

/* Memory device form factors, codes 1 to 15 at index code - 1. */
VELTRAC_API extern const char *const FormFactor[15];
/* Memory device types, codes 1 to 20 at index code - 1. */
VELTRAC_API extern const char *const MemoryDevice_Type[20];
/* Memory device type details, one element per bit. */
VELTRAC_API extern const char *const TypeDetail[13];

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

typedef struct Type21Record {
    char Type[25];
    char Interface[31];
    uint32_t NoOfButtons;
} Type21Record;

VELTRAC_API void FillType21(const uint8_t *image, int32_t end, int32_t length,
                            Type21Record *record);
VELTRAC_API void FormXMLString_Type21(Type21Record *record);

/* Pointing device types, code minus one. */
VELTRAC_API extern const char *const PointingDevice_Type[9];
/* Pointing device interfaces, code minus one. */
VELTRAC_API extern const char *const PointingDevice_Interface[11];

/* ---------------------------------------------------------------------------
 * Type 22: Portable Battery
 * ------------------------------------------------------------------------- */

/* No built-in formatter: in the XML path the record goes to the
 * OemXmlCallback. */
typedef struct Type22Record {
    char Location[25];
    char Manufacturer[256];
    char ManufactureDate[32];
    char SerialNo[256];
    char DeviceName[256];
    char DeviceChemistry[256];
    char DesignCapacity[25];
    char DesignVoltage[25];
    char SBDSVersionNumber[32];
    char MaximumErrorInBatteryData[32];
    uint32_t SBDSSerialNumber;
    uint32_t SBDSManufactureDate;
    char SBDSDeviceChemistry[32];
    uint32_t DesignCapacityMultiplier;
    uint32_t OEMSpecific;
} Type22Record;

VELTRAC_API void FillType22(const uint8_t *image, int32_t end, int32_t length,
                            Type22Record *record);

/* Battery device chemistries, code minus one. */
VELTRAC_API extern const char *const PortableBatteryDeviceChemistry[8];

/* ---------------------------------------------------------------------------
 * Type 23: System Reset
 * ------------------------------------------------------------------------- */

typedef struct Type23Record {
    char Status[25];
    char BootOption[25];
    char BootOptionLimit[25];
    char HasWatchDogTimer[25];
    uint16_t ResetCount;
    uint16_t ResetLimit;
    uint16_t TimeInterval;
    uint16_t TimeOut;
} Type23Record;

VELTRAC_API void FillType23(const uint8_t *image, int32_t end, int32_t length,
                            Type23Record *record);
VELTRAC_API void FormXMLString_Type23(Type23Record *record);

/* Boot options after a watchdog reset, indexed by their 2-bit code. */
VELTRAC_API extern const char *const SystemReset_BootOption[4];

/* ---------------------------------------------------------------------------
 * Type 24: Hardware Security
 * ------------------------------------------------------------------------- */

typedef struct Type24Record {
    char PowerOnPasswordStatus[25];
    char KeyBoardPasswordStatus[25];
    char AdministratorPasswordStatus[25];
    char FrontPanelResetStatus[25];
} Type24Record;

VELTRAC_API void FillType24(const uint8_t *image, int32_t end, int32_t length,
                            Type24Record *record);
VELTRAC_API void FormXMLString_Type24(Type24Record *record);

/* Password and front-panel reset states, indexed by their 2-bit code. */
VELTRAC_API extern const char *const HWSecurityStatus[4];

/* ---------------------------------------------------------------------------
 * Type 25: System Power Controls
 * ------------------------------------------------------------------------- */

typedef struct Type25Record {
    uint32_t NextScheduledPowerOnMonth;
    uint32_t NextScheduledPowerOnDayOfMonth;
    uint32_t NextScheduledPowerOnHour;
    uint32_t NextScheduledPowerOnMinute;
    uint32_t NextScheduledPowerOnSecond;
} Type25Record;

VELTRAC_API void FillType25(const uint8_t *image, int32_t end, int32_t length,
                            Type25Record *record);
VELTRAC_API void FormXMLString_Type25(Type25Record *record);

/* ---------------------------------------------------------------------------
 * Type 26: Voltage Probe
 * ------------------------------------------------------------------------- */

typedef struct Type26Record {
    char Description[256];
    char Location[50];
    char Status[50];
    char MaximumValue[25];
    char MinimumValue[25];
    char Resolution[25];
    char Tolerance[25];
    char Accuracy[25];
    uint32_t OEMDefined;
    char NominalValue[25];
} Type26Record;

VELTRAC_API void FillType26(const uint8_t *image, int32_t end, int32_t length,
                            Type26Record *record);
VELTRAC_API void FormXMLString_Type26(Type26Record *record);

/* Probe locations of voltage and current probes, code minus one. */
VELTRAC_API extern const char *const Probe_Location[11];
/* Probe and cooling device states, code minus one. */
VELTRAC_API extern const char *const Device_Status[6];

/* ---------------------------------------------------------------------------
 * Type 27: Cooling Device
 * ------------------------------------------------------------------------- */

typedef struct Type27Record {
    char TempratureProbeHandle[52];
    char DeviceType[50];
    char Status[50];
    uint32_t CoolingUnitGroup;
    uint32_t NominalSpeed;
} Type27Record;

VELTRAC_API void FillType27(const uint8_t *image, int32_t end, int32_t length,
                            Type27Record *record);
VELTRAC_API void FormXMLString_Type27(Type27Record *record);

/* Cooling device types, code minus one. */
VELTRAC_API extern const char *const CoolingDevice_Type[11];

/* ---------------------------------------------------------------------------
 * Type 28: Temperature Probe
 * ------------------------------------------------------------------------- */

typedef struct Type28Record {
    char Description[256];
    char Location[50];
    char Status[50];
    char MaximumValue[25];
    char MinimumValue[25];
    char Resolution[25];
    char Tolerance[25];
    char Accuracy[25];
    uint32_t OEMDefined;
    char NominalValue[25];
} Type28Record;

VELTRAC_API void FillType28(const uint8_t *image, int32_t end, int32_t length,
                            Type28Record *record);
VELTRAC_API void FormXMLString_Type28(Type28Record *record);

/* Temperature probe locations, code minus one. */
VELTRAC_API extern const char *const TempretureProbe_Location[15];

/* ---------------------------------------------------------------------------
 * Type 29: Electrical Current Probe
 * ------------------------------------------------------------------------- */

typedef struct Type29Record {
    char Description[256];
    char Location[50];
    char Status[50];
    char MaximumValue[25];
    char MinimumValue[25];
    char Resolution[25];
    char Tolerance[25];
    char Accuracy[25];
    uint32_t OEMDefined;
    char NominalValue[25];
} Type29Record;

VELTRAC_API void FillType29(const uint8_t *image, int32_t end, int32_t length,
                            Type29Record *record);
VELTRAC_API void FormXMLString_Type29(Type29Record *record);

/* ---------------------------------------------------------------------------
 * Type 30: Out-of-Band Remote Access
 * ------------------------------------------------------------------------- */

typedef struct Type30Record {
    char ManufacturerName[256];
    char OutBoundConnectionEnabled[25];
    char InBoundConnectionEnabled[27];
} Type30Record;

VELTRAC_API void FillType30(const uint8_t *image, int32_t end, int32_t length,
                            Type30Record *record);
VELTRAC_API void FormXMLString_Type30(Type30Record *record);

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

typedef struct Type34Record {
    char Description[256];
    char Type[50];
    uint64_t Address;
    char AddressType[25];
} Type34Record;

VELTRAC_API void FillType34(const uint8_t *image, int32_t end, int32_t length,
                            Type34Record *record);
VELTRAC_API void FormXMLString_Type34(Type34Record *record);

/* Management device types, code c at index c - 1. */
VELTRAC_API extern const char *const ManagementDevice_Type[13];

/* Management device address types, code c at index c - 1. */
VELTRAC_API extern const char *const ManagementDevice_AddressType[5];

/* ---------------------------------------------------------------------------
 * Type 35: Management Device Component
 * ------------------------------------------------------------------------- */

typedef struct Type35Record {
    char Description[256];
    uint32_t ManagementDeviceHandle;
    uint32_t ComponentHandle;
    char ThresholdHandle[28];
} Type35Record;

VELTRAC_API void FillType35(const uint8_t *image, int32_t end, int32_t length,
                            Type35Record *record);
VELTRAC_API void FormXMLString_Type35(Type35Record *record);

/* ---------------------------------------------------------------------------
 * Type 36: Management Device Threshold Data
 * ------------------------------------------------------------------------- */

typedef struct Type36Record {
    uint32_t LowThresholdNonCritical;
    uint32_t UpperThresholdNonCritical;
    uint32_t LowerThresholdCritical;
    uint32_t UpperThresholdCritical;
    uint32_t LowerThresholdNonRecovarable;
    uint32_t UpperThresholdNonRecovarable;
} Type36Record;

VELTRAC_API void FillType36(const uint8_t *image, int32_t end, int32_t length,
                            Type36Record *record);
VELTRAC_API void FormXMLString_Type36(Type36Record *record);

/* ---------------------------------------------------------------------------
 * Type 37: Memory Channel
 * ------------------------------------------------------------------------- */

/* MemoryDeviceCount is the number of devices the record holds, the first in
 * Memory1DeviceLoad and MemoryDevice1Handle, the next ones in the arrays:
 * those of the structure's count that lie whole inside the structure, at
 * most 21 (from 1.2; before, the structure's own count). The fields past it
 * are 0. */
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

typedef struct Type38Record {
    char InterfaceType[256];
    char IPMISpecRevision[25];
    uint32_t I2CSlaveAddress;
    char NVStorageAddressDevice[32];
    uint64_t BaseAddress;
    char MappedMemory[25];
} Type38Record;

VELTRAC_API void FillType38(const uint8_t *image, int32_t end, int32_t length,
                            Type38Record *record);
VELTRAC_API void FormXMLString_Type38(Type38Record *record);

/* BMC interface types, indexed by the code itself. */
VELTRAC_API extern const char *const BMCInterfaceType[4];

/* ---------------------------------------------------------------------------
 * Type 39: System Power Supply
 * ------------------------------------------------------------------------- */

typedef struct Type39Record {
    uint32_t PowerUnitGroup;
    char Location[256];
    char DeviceName[256];
    char Manufacturer[256];
    char SerialNo[256];
    char AssetTag[256];
    char ModelPart[256];
    char RevisionLevel[256];
    char MaxPowerCapacity[28];
    char DMTFPowerSupplyType[50];
    char Status[25];
    char InputVoltageSwitching[50];
    char PowerSupplyUnplugged[40];
    char PowerSupplyPresent[25];
    char HotReplacable[25];
    uint32_t InputVotageProbeHandle;
    uint32_t CoolingDeviceHandle;
    uint32_t InputCurrentProbeHandle;
} Type39Record;

VELTRAC_API void FillType39(const uint8_t *image, int32_t end, int32_t length,
                            Type39Record *record);
VELTRAC_API void FormXMLString_Type39(Type39Record *record);

/* Power supply types, code c at index c - 1. */
VELTRAC_API extern const char *const DMTF_PowerSupplyType[8];

/* Power supply states, code c at index c - 1. */
VELTRAC_API extern const char *const PowerSupply_Status[5];

/* Input voltage range switching, code c at index c - 1. */
VELTRAC_API extern const char *const DMTFIPVoltageSwitching[6];

#ifdef __cplusplus
}
#endif

#endif /* VELTRAC_H */
