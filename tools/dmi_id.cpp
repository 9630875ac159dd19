// SPDX-License-Identifier: MIT
#include "dmi_id.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace veltrac::tool {

namespace {

constexpr const char *kDirectory = "/sys/class/dmi/id";

// The keywords whose value the kernel exports, and its file for each. The
// kernel exports the chassis type as a number and nothing of the
// processors: those keywords need the table.
struct Exported {
    std::string_view keyword;
    const char *file;
};

constexpr Exported kExported[] = {
    {"bios-vendor", "bios_vendor"},
    {"bios-version", "bios_version"},
    {"bios-release-date", "bios_date"},
    {"bios-revision", "bios_release"},
    {"firmware-revision", "ec_firmware_release"},
    {"system-manufacturer", "sys_vendor"},
    {"system-product-name", "product_name"},
    {"system-version", "product_version"},
    {"system-serial-number", "product_serial"},
    {"system-uuid", "product_uuid"},
    {"system-sku-number", "product_sku"},
    {"system-family", "product_family"},
    {"baseboard-manufacturer", "board_vendor"},
    {"baseboard-product-name", "board_name"},
    {"baseboard-version", "board_version"},
    {"baseboard-serial-number", "board_serial"},
    {"baseboard-asset-tag", "board_asset_tag"},
    {"chassis-manufacturer", "chassis_vendor"},
    {"chassis-version", "chassis_version"},
    {"chassis-serial-number", "chassis_serial"},
    {"chassis-asset-tag", "chassis_asset_tag"},
};

// A sysfs attribute: one short line.
bool read_attribute(const std::string &path, std::string &text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    size_t used = 0;
    bool ok = true;
    while (used < sizeof buffer) {
        const ssize_t n = ::read(fd, buffer + used, sizeof buffer - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok) return false;
    text.assign(buffer, used);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return true;
}

} // namespace

bool dmi_id_value(const std::string &keyword, std::string &line, std::string &directory) {
    const char *from = std::getenv("VELTRAC_SYSFS_DMI_ID_DIR");
    directory = from != nullptr && *from != '\0' ? from : kDirectory;
    for (const Exported &e : kExported) {
        if (e.keyword != keyword) continue;
        std::string value;
        if (!read_attribute(directory + "/" + e.file, value)) return false;
        // The table's UUID text is in upper case, as scripts compare it.
        if (keyword == "system-uuid")
            for (char &c : value)
                if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        line = value + "\n";
        return true;
    }
    return false;
}

} // namespace veltrac::tool
