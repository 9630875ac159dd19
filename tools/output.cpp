// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace veltrac::tool {

namespace {

// write may take only part of the data: if 4 of 10 bytes go out, the loop goes on with the other
// 6. On failure errno is left for the caller.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The mode a new file gets: 0666 less the umask.
mode_t new_file_mode() {
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool Output::check_not_input(const std::vector<struct stat> &inputs, std::string &error) const {
    struct stat st {};
    if (path_.empty() || ::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    for (const struct stat &in : inputs) {
        // Device and inode identify the file itself, so a hard link or another path to an input is
        // caught too.
        if (in.st_dev == st.st_dev && in.st_ino == st.st_ino) {
            error = path_ + ": is one of the inputs; not replacing it";
            return false;
        }
    }
    return true;
}

bool Output::open(std::string &error) {
    // Set before anything can fail, so a failed open is not tried again by write, which then
    // reports EBADF.
    opened_ = true;
    const auto failed = [&] {
        error = name() + ": " + std::strerror(errno);
        return false;
    };
    if (path_.empty()) {
        fd_ = STDOUT_FILENO;
        return true;
    }
    // Write through a symbolic link to the file it names, and straight into
    // anything that is not a regular file: renaming over /dev/null or a
    // pipe would replace it.
    target_ = path_;
    struct stat st {};
    mode_ = new_file_mode();
    if (::stat(path_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            return fd_ >= 0 || failed();
        }
        // A replaced file keeps its permissions.
        mode_ = st.st_mode & 07777;
        char resolved[PATH_MAX];
        if (::realpath(path_.c_str(), resolved) != nullptr) target_ = resolved;
    }
    const size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // The temporary file shares the target's directory because rename cannot cross file systems:
    // "out/a.json" gives "out/.a.json.XXXXXX".
    std::string temporary = dir + "." + base + ".XXXXXX";
    fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd_ < 0) return failed();
    temporary_ = temporary;
    if (::fchmod(fd_, mode_) != 0) {
        // The message is built first, since abandon's calls may change errno.
        const bool ok = failed();
        abandon();
        return ok;
    }
    return true;
}

bool Output::write(std::string_view data, std::string &error) {
    if (!opened_ && !open(error)) return false;
    if (fd_ < 0) {
        error = name() + ": " + std::strerror(EBADF);
        return false;
    }
    if (write_all(fd_, data)) return true;
    error = name() + ": " + std::strerror(errno);
    return false;
}

bool Output::commit(std::string &error) {
    if (!opened_ && !open(error)) return false;
    if (fd_ < 0 || fd_ == STDOUT_FILENO) {
        fd_ = -1;
        return true;
    }
    const int fd = fd_;
    // Cleared before the close, so that abandon cannot close the descriptor twice.
    fd_ = -1;
    // The data is synced and closed before the rename, so the target's name never moves to a file
    // whose writing failed.
    bool ok = temporary_.empty() || ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (ok) {
        temporary_.clear();
        return true;
    }
    abandon();
    error = name() + ": " + std::strerror(saved);
    return false;
}

// Can be called repeatedly: it clears what it releases. Standard output is left open.
void Output::abandon() {
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace veltrac::tool
