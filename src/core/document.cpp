#include "core/document.hpp"

#include "core/registry.hpp"

namespace veltrac::document {

void Out::put_uuid(const model::Node &n) {
    const auto *b = reinterpret_cast<const uint8_t *>(n.text);
    // Little-endian first three fields (value 1) are shown byte-swapped.
    static constexpr uint8_t kSwapped[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s_.push_back('-');
        put_hex(b[n.value != 0 ? kSwapped[i] : i], 2);
    }
}

void Out::put_bytes(const char *data, size_t size, char separator) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        if (separator != 0 && i != 0) s_.push_back(separator);
        const auto c = static_cast<uint8_t>(data[i]);
        s_.push_back(kHex[c >> 4]);
        s_.push_back(kHex[c & 0xF]);
    }
}

void Out::put_quantity(uint64_t v, bool negative, model::Unit unit) {
    const model::UnitInfo &u = model::unit_info(unit);
    if (negative) {
        s_.push_back('-');
        v = 0 - v;
    }
    if (u.decimals == 0) {
        put_unsigned(v);
    } else {
        uint64_t scale = 1;
        for (int i = 0; i < u.decimals; ++i) scale *= 10;
        put_unsigned(v / scale);
        uint64_t fraction = v % scale;
        if (fraction != 0) {
            // The fraction without trailing zeros: 1200 mV is "1.2 V".
            int digits = u.decimals;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            s_.push_back('.');
            char buf[8];
            for (int i = digits - 1; i >= 0; --i) {
                buf[i] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            s_.append(buf, static_cast<size_t>(digits));
        }
    }
    s_.append(u.display);
}

void Out::put_size(uint64_t bytes) {
    static constexpr const char *kUnits[] = {" bytes", " KB", " MB", " GB", " TB", " PB", " EB"};
    size_t unit = 0;
    while (bytes != 0 && bytes % 1024 == 0 && unit + 1 < std::size(kUnits)) {
        bytes /= 1024;
        ++unit;
    }
    put_unsigned(bytes);
    s_.append(kUnits[unit]);
}

std::string version_text(uint32_t version) {
    // 0x030300 gives "3.3.0"; the top byte is ignored.
    if (version == 0) return {};
    std::string s;
    s += std::to_string((version >> 16) & 0xFF);
    s += '.';
    s += std::to_string((version >> 8) & 0xFF);
    s += '.';
    s += std::to_string(version & 0xFF);
    return s;
}

const char *type_name(uint8_t type) {
    // Types from 128 up are answered without a row lookup.
    if (type >= 128) return "OEM-specific";
    const char *name = row_for(type).name;
    return name != nullptr ? name : "Unknown";
}

veltrac_status release(std::string &text, char **out, size_t *size) {
    char *block = static_cast<char *>(std::malloc(text.size() + 1));
    if (block == nullptr) return VELTRAC_ERR_MEMORY;
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    *out = block;
    if (size != nullptr) *size = text.size();
    return VELTRAC_OK;
}

} // namespace veltrac::document
