// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace veltrac::tool {

namespace {

// Standard output was closed when the tool started (and is /dev/null now).
bool standard_output_closed = false;

// The temporary file being written, for the ends that do not unwind; the
// pointer is to the owning Output's name and is cleared before that changes.
std::atomic<const char *> temporary_file{nullptr};
static_assert(std::atomic<const char *>::is_always_lock_free);

// The signals that end the tool from outside, which remove the temporary file
// first.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void on_ending_signal(int signal_number) {
    discard_temporary_file();
    // SA_RESETHAND has restored the default action: the signal, raised again,
    // ends the process as it would have without the handler.
    raise(signal_number);
}

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kEndingSignals) sigaddset(&set, s);
    return set;
}

// Installed with the first temporary file; a signal the tool was started
// ignoring stays ignored (nohup).
void handle_ending_signals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const int s : kEndingSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_ending_signal;
        action.sa_mask = ending_signals();
        action.sa_flags = SA_RESETHAND;
        sigaction(s, &action, nullptr);
    }
}

// Holds the ending signals back while the temporary file comes or goes, so
// that a handler never sees it half-registered.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = ending_signals();
        sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t saved_;
};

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

// A descriptor moved above the standard ones, should one of those have been
// free after all (no /dev/null to reserve them with).
int above_standard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return moved;
}

// The file `path` names: through a chain of symbolic links to its end,
// which need not exist (a dangling link names the file to create). Directory
// parts are left to the system. False with errno set when the chain loops.
bool follow_links(const std::string &path, std::string &target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string link(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 256, '\0');
        for (;;) {
            const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
            if (n < 0) return true; // gone meanwhile: write what the name names now
            if (static_cast<size_t>(n) < link.size()) {
                link.resize(static_cast<size_t>(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        if (!link.empty() && link[0] == '/') {
            target = link;
        } else {
            const size_t slash = target.rfind('/');
            target = (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + link;
        }
    }
    errno = ELOOP;
    return false;
}

bool same_file(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void reserve_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one: the ones below are open.
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) ::close(null);
        if (fd == STDOUT_FILENO) standard_output_closed = true;
    }
}

void discard_temporary_file() {
    const char *name = temporary_file.exchange(nullptr);
    if (name != nullptr) ::unlink(name);
}

bool Output::check_not_input(const std::vector<struct stat> &inputs, std::string &error) const {
    struct stat st {};
    if (path_.empty() || ::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    for (const struct stat &in : inputs) {
        if (same_file(in, st)) {
            error = path_ + ": is one of the inputs; not replacing it";
            return false;
        }
    }
    return true;
}

bool Output::open(std::string &error) {
    opened_ = true;
    const auto failed = [&] {
        error = name() + ": " + std::strerror(errno);
        return false;
    };
    if (path_.empty()) {
        if (standard_output_closed) {
            errno = EBADF;
            return failed();
        }
        fd_ = STDOUT_FILENO;
        return true;
    }
    if (!follow_links(path_, target_)) return failed();
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0) {
        if (errno != ENOENT) return failed();
        return open_temporary(nullptr, error);
    }
    // Straight into anything that is not a regular file: renaming over
    // /dev/null or a pipe would replace it.
    if (!S_ISREG(st.st_mode)) {
        fd_ = above_standard(::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        return fd_ >= 0 || failed();
    }
    if (!replace_) {
        error = name() + ": already exists; not replacing it (--force replaces it)";
        return false;
    }
    // Replaced only when the user may write it: the system says so by opening
    // it for writing (mode, ACLs, a read-only mount), which changes nothing.
    const int probe = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return failed();
    ::close(probe);
    return open_temporary(&st, error);
}

bool Output::open_temporary(const struct stat *existing, std::string &error) {
    const auto failed = [&] {
        error = name() + ": " + std::strerror(errno);
        abandon();
        return false;
    };
    // A short name in the same directory: the rename stays on one file
    // system, and the name fits NAME_MAX whatever the target's length.
    const size_t slash = target_.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? "" : target_.substr(0, slash + 1)) + ".vt.XXXXXX";
    {
        const SignalsHeld held;
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return failed();
        fd_ = above_standard(fd);
        if (fd_ < 0) {
            const int saved = errno;
            ::unlink(temporary.c_str());
            errno = saved;
            return failed();
        }
        temporary_ = std::move(temporary);
        temporary_file.store(temporary_.c_str());
        handle_ending_signals();
    }
    mode_t mode = new_file_mode();
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
        // The replaced file keeps its owner and group: only the owner (or
        // root) may hand the new file to another user, so a file of someone
        // else's is refused rather than taken over.
        struct stat mine {};
        if (::fstat(fd_, &mine) != 0) return failed();
        if ((mine.st_uid != existing->st_uid || mine.st_gid != existing->st_gid) &&
            ::fchown(fd_, existing->st_uid, existing->st_gid) != 0 &&
            mine.st_uid != existing->st_uid) {
            error = name() + ": owned by another user; not replacing it";
            abandon();
            return false;
        }
    }
    if (::fchmod(fd_, mode) != 0) return failed();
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
    fd_ = -1;
    bool ok = temporary_.empty() || ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !temporary_.empty()) {
        const SignalsHeld held;
        int rc = 0;
        if (replace_) {
            rc = ::rename(temporary_.c_str(), target_.c_str());
        } else {
            // Nothing that appeared under the name meanwhile is replaced.
            rc = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                             RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                rc = ::link(temporary_.c_str(), target_.c_str());
                if (rc == 0) ::unlink(temporary_.c_str());
            }
        }
        if (rc == 0) {
            temporary_file.store(nullptr);
            temporary_.clear();
            return true;
        }
        ok = false;
        saved = errno;
    }
    if (ok) return true;
    abandon();
    error = saved == EEXIST ? name() + ": already exists; not replacing it (--force replaces it)"
                            : name() + ": " + std::strerror(saved);
    return false;
}

void Output::abandon() {
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        const SignalsHeld held;
        temporary_file.store(nullptr);
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace veltrac::tool
