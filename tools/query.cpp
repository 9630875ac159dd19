// SPDX-License-Identifier: MIT
#include "query.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace veltrac::tool {

namespace {

constexpr Query kQueries[] = {
    {"bios-vendor", 0, "vendor", nullptr},
    {"bios-version", 0, "version", nullptr},
    {"bios-release-date", 0, "release_date", nullptr},
    {"bios-revision", 0, "system_bios_major_release", "system_bios_minor_release"},
    {"firmware-revision", 0, "embedded_controller_firmware_major_release",
     "embedded_controller_firmware_minor_release"},
    {"system-manufacturer", 1, "manufacturer", nullptr},
    {"system-product-name", 1, "product_name", nullptr},
    {"system-version", 1, "version", nullptr},
    {"system-serial-number", 1, "serial_number", nullptr},
    {"system-uuid", 1, "uuid", nullptr},
    {"system-sku-number", 1, "sku_number", nullptr},
    {"system-family", 1, "family", nullptr},
    {"baseboard-manufacturer", 2, "manufacturer", nullptr},
    {"baseboard-product-name", 2, "product", nullptr},
    {"baseboard-version", 2, "version", nullptr},
    {"baseboard-serial-number", 2, "serial_number", nullptr},
    {"baseboard-asset-tag", 2, "asset_tag", nullptr},
    {"chassis-manufacturer", 3, "manufacturer", nullptr},
    {"chassis-type", 3, "chassis_type", nullptr},
    {"chassis-version", 3, "version", nullptr},
    {"chassis-serial-number", 3, "serial_number", nullptr},
    {"chassis-asset-tag", 3, "asset_tag_number", nullptr},
    {"processor-family", 4, "processor_family", nullptr},
    {"processor-manufacturer", 4, "processor_manufacturer", nullptr},
    {"processor-version", 4, "processor_version", nullptr},
    {"processor-frequency", 4, "current_speed_mhz", nullptr},
};

// The fields of one structure, released at the end of the scope.
class Fields {
public:
    Fields(const veltrac_table *table, size_t index)
        : status_(veltrac_decode(table, index, &fields_, &count_)) {}
    ~Fields() { std::free(fields_); }
    Fields(const Fields &) = delete;
    Fields &operator=(const Fields &) = delete;

    veltrac_status status() const { return status_; }

    // The top-level field `key`, or nullptr when the structure is too short
    // to hold it.
    const veltrac_field *find(const char *key) const {
        for (size_t i = 0; i < count_; ++i)
            if (fields_[i].key != nullptr && std::strcmp(fields_[i].key, key) == 0)
                return &fields_[i];
        return nullptr;
    }

private:
    veltrac_field *fields_ = nullptr;
    size_t count_ = 0;
    veltrac_status status_;
};

std::string number(uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64, v);
    return text;
}

// A field's value as scripts read it: strings as the firmware holds them,
// names of enumerations, integers with their unit.
std::string value_of(const veltrac_field &f) {
    switch (f.kind) {
    case VELTRAC_KIND_STRING:
    case VELTRAC_KIND_TEXT:
    case VELTRAC_KIND_UUID:
        return f.text != nullptr ? std::string(f.text, f.size) : std::string();
    case VELTRAC_KIND_ENUM:
        if (f.text != nullptr) return std::string(f.text, f.size);
        {
            char text[32];
            std::snprintf(text, sizeof text, "Out of spec (0x%02" PRIx64 ")", f.value);
            return text;
        }
    case VELTRAC_KIND_NULL:
        return f.text != nullptr ? std::string(f.text, f.size) : std::string("Unknown");
    case VELTRAC_KIND_INTEGER:
    case VELTRAC_KIND_SIZE:
        return f.unit != nullptr ? number(f.value) + " " + f.unit : number(f.value);
    default:
        return number(f.value);
    }
}

} // namespace

const Query *find_query(std::string_view keyword) {
    for (const Query &q : kQueries)
        if (keyword == q.keyword) return &q;
    return nullptr;
}

std::string query_keywords() {
    std::string all;
    for (const Query &q : kQueries) {
        if (!all.empty()) all += ", ";
        all += q.keyword;
    }
    return all;
}

veltrac_status run_query(const veltrac_table *table, const Query &q, std::string &out,
                         size_t &lines) {
    try {
        for (size_t i = 0; veltrac_find_type(table, q.type, i, &i) == VELTRAC_OK; ++i) {
            const Fields fields(table, i);
            if (fields.status() != VELTRAC_OK) return fields.status();
            const veltrac_field *f = fields.find(q.key);
            if (f == nullptr) continue;
            if (q.minor_key == nullptr) {
                out += value_of(*f);
            } else {
                // A revision: both release bytes, neither unknown (0xFF).
                const veltrac_field *minor = fields.find(q.minor_key);
                if (minor == nullptr || f->kind != VELTRAC_KIND_INTEGER ||
                    minor->kind != VELTRAC_KIND_INTEGER)
                    continue;
                out += number(f->value) + "." + number(minor->value);
            }
            out += '\n';
            ++lines;
        }
    } catch (const std::bad_alloc &) {
        return VELTRAC_ERR_MEMORY;
    }
    return VELTRAC_OK;
}

veltrac_status oem_strings(const veltrac_table *table, unsigned number, std::string &out,
                           size_t &lines) {
    try {
        for (size_t i = 0; veltrac_find_type(table, 11, i, &i) == VELTRAC_OK; ++i) {
            const char *s = veltrac_string(table, i, number);
            if (s == nullptr) continue;
            out += s;
            out += '\n';
            ++lines;
        }
    } catch (const std::bad_alloc &) {
        return VELTRAC_ERR_MEMORY;
    }
    return VELTRAC_OK;
}

veltrac_status oem_string_counts(const veltrac_table *table, std::string &out, size_t &lines) {
    try {
        for (size_t i = 0; veltrac_find_type(table, 11, i, &i) == VELTRAC_OK; ++i) {
            // The structure's Count field, as dmidecode prints it, not the
            // strings its string set happens to hold.
            veltrac_structure st{};
            if (veltrac_structure_at(table, i, &st) != VELTRAC_OK || st.length < 5) continue;
            out += number(st.formatted[4]) + "\n";
            ++lines;
        }
    } catch (const std::bad_alloc &) {
        return VELTRAC_ERR_MEMORY;
    }
    return VELTRAC_OK;
}

} // namespace veltrac::tool
