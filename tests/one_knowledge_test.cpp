// SPDX-License-Identifier: MIT
// One knowledge, two interfaces: on the modern sample, the 1.0 records of
// decodeSMBIOS2C and the 1.1 fields of the same structures agree on every
// value both hold (sizes, speeds, counts, releases, strings, names, the UUID),
// each in its own unit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "veltrac.h"
#include "veltrac_table.h"

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty vector rather than an error at this point.
std::vector<uint8_t> modern_dump() {
    std::ifstream in(VELTRAC_SOURCE_DIR "/examples/modern.dump", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One structure's 1.1 fields, looked up by key.
class Fields {
public:
    // Decodes one structure and takes ownership of the resulting array. EXPECT is used because
    // GoogleTest's ASSERT macros return from the function, which a constructor does not allow;
    // after a failure the lookups run on whatever count_ holds.
    Fields(const veltrac_table *t, size_t index) {
        veltrac_field *f = nullptr;
        EXPECT_EQ(veltrac_decode(t, index, &f, &count_), VELTRAC_OK);
        fields_.reset(f);
    }
    // Linear search by key. The reference points into the array owned by this object, so it must
    // not outlive it.
    const veltrac_field &at(const char *key) const {
        for (size_t i = 0; i < count_; ++i)
            if (std::strcmp(fields_.get()[i].key, key) == 0) return fields_.get()[i];
        // A missing key fails the test but does not end it: the caller gets a static zeroed field,
        // so number() yields 0 and text() an empty string, and the remaining comparisons still
        // run.
        ADD_FAILURE() << "no field " << key;
        static const veltrac_field none{};
        return none;
    }
    uint64_t number(const char *key) const { return at(key).value; }
    // A string's text, an enumeration's name.
    std::string text(const char *key) const {
        // The length comes from size and not from a closing NUL. A field without text gives an
        // empty string, since building a std::string from a null pointer is not allowed.
        const veltrac_field &f = at(key);
        return f.text != nullptr ? std::string(f.text, f.size) : std::string();
    }

private:
    // The array comes from a C interface and is released with free; the default deleter would call
    // delete on it. One free covers the whole array.
    struct Free {
        void operator()(veltrac_field *f) const { std::free(f); }
    };
    std::unique_ptr<veltrac_field, Free> fields_;
    size_t count_ = 0;
};

// Decodes the modern sample through both interfaces before each test. SetUp opens the dump, then
// hands the bytes of that very table to decodeSMBIOS2C, so both sides describe the same
// structures; each() then pairs them up by type and order.
class OneKnowledgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dump_ = modern_dump();
        ASSERT_EQ(veltrac_open_dump(dump_.data(), dump_.size(), 0, &table_), VELTRAC_OK);
        size_t size = 0;
        const uint8_t *bytes = veltrac_table_bytes(table_, &size);
        // Works on the bytes veltrac_table_bytes returned, not on dump_, which is the dump file as
        // read from disk. The null argument means no callback takes part.
        records_ = decodeSMBIOS2C(bytes, static_cast<uint32_t>(size), nullptr);
        ASSERT_NE(records_, nullptr);
    }
    // GoogleTest calls this even when an ASSERT in SetUp has failed, which is why both pointers
    // start out as null.
    void TearDown() override {
        free_smbios_info(&records_);
        veltrac_close(table_);
    }

    // Calls check(record, fields) for every structure of `type`, pairing the
    // n-th record of the type with the n-th structure of the type.
    template <typename Record, typename Check>
    void each(uint8_t type, Check &&check) {
        size_t index = 0;
        // First index the next search may return. With structures of the type at 5 and 9, the
        // first search from 0 finds 5, the next from 6 finds 9; without the step past the match,
        // each record would be paired with structure 5.
        size_t from = 0;
        int seen = 0;
        // The end is recognised by the null Record, not by StructureType 0, because type 0 is a
        // real type (BIOS information) and would end the loop early.
        for (const DecodedStructure *r = records_; r->Record != nullptr; ++r) {
            if (r->StructureType != type) continue;
            // Pairing by order holds only while each structure of the type has a record. One left
            // out of the array would shift all later pairs by one.
            ASSERT_EQ(veltrac_find_type(table_, type, from, &index), VELTRAC_OK);
            from = index + 1;
            SCOPED_TRACE("type " + std::to_string(type) + ", structure " + std::to_string(index));
            // Record is an untyped pointer, and nothing checks that the template argument fits the
            // type number. Each call has to name the two consistently, as in each<Type0Record>(0,
            // ...).
            check(*static_cast<const Record *>(r->Record), Fields(table_, index));
            ++seen;
        }
        // Without this a sample lacking the type would pass, as the loop would never call check.
        EXPECT_GT(seen, 0) << "the sample holds no structure of type " << int{type};
    }

    // Held as a member so that the bytes live until after TearDown has closed table_.
    std::vector<uint8_t> dump_;
    veltrac_table *table_ = nullptr;
    DecodedStructure *records_ = nullptr;
};

TEST_F(OneKnowledgeTest, TheXmlDocumentNamesEveryCodeOfTheModernSample) {
    size_t size = 0;
    const uint8_t *bytes = veltrac_table_bytes(table_, &size);
    char *doc = decodeSMBIOS2XML(bytes, static_cast<uint32_t>(size), nullptr, nullptr);
    ASSERT_NE(doc, nullptr);
    // Copied so that the C string can be freed before the expectations, whose failure message
    // still prints the document.
    const std::string xml = doc;
    std::free(doc);
    // Every code the sample holds is one some SMBIOS version names.
    EXPECT_EQ(xml.find("Out of spec"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Available for assignment"), std::string::npos);
}

TEST_F(OneKnowledgeTest, BiosInformation) {
    each<Type0Record>(0, [](const Type0Record &r, const Fields &f) {
        EXPECT_EQ(r.VendorName, f.text("vendor"));
        EXPECT_EQ(r.Version, f.text("version"));
        EXPECT_EQ(r.ReleaseDate, f.text("release_date"));
        // The record counts in units of 1024 bytes, the field in bytes: 16384 becomes 16777216.
        // The cast comes before the multiplication so that the product is formed in 64 bits.
        EXPECT_EQ(static_cast<uint64_t>(r.ROMSize) * 1024, f.number("rom_size_bytes"));
        EXPECT_EQ(static_cast<uint64_t>(r.SystemBiosMajorRelease),
                  f.number("system_bios_major_release"));
        EXPECT_EQ(static_cast<uint64_t>(r.SystemBiosMinorRelease),
                  f.number("system_bios_minor_release"));
        EXPECT_EQ(static_cast<uint64_t>(r.EmbeddedControllerFwMajRelease),
                  f.number("embedded_controller_firmware_major_release"));
        EXPECT_EQ(static_cast<uint64_t>(r.EmbeddedControllerFwMinRelease),
                  f.number("embedded_controller_firmware_minor_release"));
    });
}

TEST_F(OneKnowledgeTest, SystemInformation) {
    each<Type1Record>(1, [](const Type1Record &r, const Fields &f) {
        EXPECT_EQ(r.Manufacturer, f.text("manufacturer"));
        EXPECT_EQ(r.ProductName, f.text("product_name"));
        EXPECT_EQ(r.Version, f.text("version"));
        EXPECT_EQ(r.SerialNo, f.text("serial_number"));
        EXPECT_EQ(r.SKUNo, f.text("sku_number"));
        EXPECT_EQ(r.Family, f.text("family"));
        // Codes 1.0 names keep its own wording: the same code, its 1.0 text.
        EXPECT_STREQ(r.WakeUpType, SystemWakeUpType[f.number("wake_up_type")]);
        // The 1.0 text is the 16 bytes as two little-endian words; the 1.1
        // text the standard form. Both come from the same bytes.
        std::string uuid = f.text("uuid");
        // Fatal on purpose: the substr calls below need all 32 digits and would throw on a much
        // shorter text. It leaves only this lambda, not the test.
        ASSERT_EQ(uuid.size(), 36u);
        uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
        // Standard form: fields 1-3 byte-swapped back to table order.
        const std::string table_order = uuid.substr(6, 2) + uuid.substr(4, 2) + uuid.substr(2, 2) +
                                        uuid.substr(0, 2) + uuid.substr(10, 2) + uuid.substr(8, 2) +
                                        uuid.substr(14, 2) + uuid.substr(12, 2) + uuid.substr(16);
        std::string words;
        // The second word comes first and each word starts with its highest byte, so the index
        // half * 8 + b runs from 15 down to 0. Table bytes 00 01 ... 0F give "0F0E...0100". Each
        // byte is two digits, hence the factor 2.
        for (int half = 1; half >= 0; --half)
            for (int b = 7; b >= 0; --b) words += table_order.substr((half * 8 + b) * 2, 2);
        EXPECT_EQ(r.UUID, words);
    });
}

TEST_F(OneKnowledgeTest, BaseBoardAndEnclosure) {
    each<Type2Record>(2, [](const Type2Record &r, const Fields &f) {
        EXPECT_EQ(r.Manufacturer, f.text("manufacturer"));
        EXPECT_EQ(r.ProductName, f.text("product"));
        EXPECT_EQ(r.Version, f.text("version"));
        EXPECT_EQ(r.SerialNo, f.text("serial_number"));
        EXPECT_EQ(r.ChassisHandle, f.number("chassis_handle"));
    });
    each<Type3Record>(3, [](const Type3Record &r, const Fields &f) {
        EXPECT_EQ(r.Manufacturer, f.text("manufacturer"));
        EXPECT_EQ(r.Version, f.text("version"));
        EXPECT_EQ(r.SerialNo, f.text("serial_number"));
        EXPECT_EQ(r.AssertTagNo, f.text("asset_tag_number"));
        EXPECT_EQ(std::string(r.Type.ChassisType),
                  std::string(SystemChassisType[f.number("chassis_type") - 1]) + "\n");
        // 0xFF sends the 1.1 height to Rack Height (SMBIOS 3.9); the record
        // keeps the byte.
        if (f.at("height_u").kind == VELTRAC_KIND_NULL) {
            EXPECT_EQ(r.Height, 0xFF);
        } else {
            EXPECT_EQ(r.Height, f.number("height_u"));
        }
        EXPECT_EQ(r.NoOfPowerCords, f.number("number_of_power_cords"));
        EXPECT_EQ(r.ContainedElementCount, f.number("contained_element_count"));
    });
}

TEST_F(OneKnowledgeTest, Processor) {
    each<Type4Record>(4, [](const Type4Record &r, const Fields &f) {
        EXPECT_EQ(r.SocketDesignation, f.text("socket_designation"));
        EXPECT_EQ(r.Manufacturer, f.text("processor_manufacturer"));
        EXPECT_EQ(r.ProcessorVersion, f.text("processor_version"));
        EXPECT_EQ(r.ProcessorFamily, f.text("processor_family"));
        EXPECT_EQ(static_cast<uint64_t>(r.ExternalClock), f.number("external_clock_mhz"));
        EXPECT_EQ(static_cast<uint64_t>(r.MaxSpeed), f.number("max_speed_mhz"));
        EXPECT_EQ(static_cast<uint64_t>(r.CurrentSpeed), f.number("current_speed_mhz"));
        // The 1.0 record holds the core and thread counts as decimal text, so the numbers are
        // converted before the comparison.
        EXPECT_EQ(r.CoreCount, std::to_string(f.number("core_count")));
        EXPECT_EQ(r.CoreEnabled, std::to_string(f.number("core_enabled")));
        EXPECT_EQ(r.ThreadCount, std::to_string(f.number("thread_count")));
    });
}

TEST_F(OneKnowledgeTest, Caches) {
    each<Type7Record>(7, [](const Type7Record &r, const Fields &f) {
        EXPECT_EQ(r.SocketDesignation, f.text("socket_designation"));
        // Codes start at 1, so the last one the 1.0 table covers equals its size and sits at entry
        // size - 1. Hence the test is <= and the index is one lower.
        const uint64_t associativity = f.number("associativity");
        // Codes past the 1.0 table print the name later versions gave them.
        EXPECT_EQ(r.Associativity, associativity <= std::size(Cache_Associativity)
                                       ? std::string(Cache_Associativity[associativity - 1])
                                       : f.text("associativity"));
        // Turns a 1.0 size into bytes by the unit named in its granularity text. 16 units of 64K
        // and 1024 units of 1K both give 1048576. Widening size first keeps the product in 64
        // bits.
        const auto bytes = [](const char *granularity, uint32_t size) {
            return uint64_t{size} * (std::strstr(granularity, "64K") != nullptr ? 65536 : 1024);
        };
        EXPECT_EQ(bytes(r.MaxCacheSize.Granularity, r.MaxCacheSize.Size),
                  f.number("maximum_cache_size_bytes"));
        EXPECT_EQ(bytes(r.InstalledCache.Granularity, r.InstalledCache.Size),
                  f.number("installed_size_bytes"));
    });
}

TEST_F(OneKnowledgeTest, Slots) {
    each<Type9Record>(9, [](const Type9Record &r, const Fields &f) {
        EXPECT_EQ(r.SlotDesignation, f.text("slot_designation"));
        // The 1.0 field holds 24 characters of the name.
        EXPECT_EQ(r.SlotType, f.text("slot_type").substr(0, sizeof r.SlotType - 1));
        EXPECT_EQ(r.SlotID, f.number("slot_id"));
    });
}

TEST_F(OneKnowledgeTest, MemoryArraysDevicesAndAddresses) {
    each<Type16Record>(16, [](const Type16Record &r, const Fields &f) {
        EXPECT_EQ(r.Location, f.text("location"));
        EXPECT_EQ(r.MaximumCapacity,
                  std::to_string(f.number("maximum_capacity_bytes") / 1024) + " KB");
        EXPECT_EQ(r.NoOfDevices, f.number("number_of_memory_devices"));
    });
    each<Type17Record>(17, [](const Type17Record &r, const Fields &f) {
        EXPECT_EQ(r.DeviceLocator, f.text("device_locator"));
        EXPECT_EQ(r.BankLocator, f.text("bank_locator"));
        // An empty socket has no size in 1.1 and a fixed sentence in 1.0. The return leaves only
        // the lambda, so each() goes on with the next memory device.
        if (f.at("size_bytes").kind == VELTRAC_KIND_NULL) {
            EXPECT_STREQ(r.MemorySize.Size, "Memory device not installed");
            return;
        }
        EXPECT_STREQ(r.MemorySize.Granularity, "MegaBytes");
        // Shifting by 20 turns bytes into megabytes, so 17179869184 becomes "16384". This goes
        // with the granularity text checked just before.
        EXPECT_EQ(r.MemorySize.Size, std::to_string(f.number("size_bytes") >> 20));
        // Both interfaces give the same number; only the unit differs, with the 1.0 text saying
        // MHz where the 1.1 key says mts.
        EXPECT_EQ(r.Speed, std::to_string(f.number("speed_mts")) + " MHz");
        EXPECT_EQ(r.MemoryType, f.text("memory_type"));
        EXPECT_EQ(r.FormFactor, f.text("form_factor"));
        EXPECT_EQ(r.TotalWidth, f.number("total_width_bits"));
        EXPECT_EQ(r.DataWidth, f.number("data_width_bits"));
        EXPECT_EQ(r.Manufacturer, f.text("manufacturer"));
        EXPECT_EQ(r.SerialNo, f.text("serial_number"));
        EXPECT_EQ(r.PartNo, f.text("part_number"));
    });
    each<Type19Record>(19, [](const Type19Record &r, const Fields &f) {
        // The record holds addresses in units of 1024 bytes and the field in bytes. The shift
        // drops the low 10 bits, so an ending address of 0x3FFFFF becomes 0xFFF, the last unit
        // inside the range.
        EXPECT_EQ(r.StartingAddress, f.number("starting_address") >> 10);
        EXPECT_EQ(r.EndingAddress, f.number("ending_address") >> 10);
        EXPECT_EQ(r.MemoryArrayHandle, f.number("memory_array_handle"));
    });
    each<Type20Record>(20, [](const Type20Record &r, const Fields &f) {
        EXPECT_EQ(r.StartingAddress, f.number("starting_address") >> 10);
        EXPECT_EQ(r.EndingAddress, f.number("ending_address") >> 10);
        EXPECT_EQ(r.MemoryDeviceHandle, f.number("memory_device_handle"));
    });
}

TEST_F(OneKnowledgeTest, PowerSupplies) {
    each<Type39Record>(39, [](const Type39Record &r, const Fields &f) {
        EXPECT_EQ(r.Location, f.text("location"));
        EXPECT_EQ(r.DeviceName, f.text("device_name"));
        EXPECT_EQ(r.Manufacturer, f.text("manufacturer"));
        EXPECT_EQ(r.SerialNo, f.text("serial_number"));
        EXPECT_EQ(r.ModelPart, f.text("model_part_number"));
        // Milliwatts become whole watts by integer division: 750000 gives "750 Watts", and any
        // remainder is dropped.
        EXPECT_EQ(r.MaxPowerCapacity,
                  std::to_string(f.number("max_power_capacity_mw") / 1000) + " Watts");
    });
}

} // namespace
