// SPDX-License-Identifier: MIT
// Where the tool's output goes: standard output, or a file that only ever
// holds a complete output and is never one of the inputs.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace veltrac::tool {

// Run first, before anything opens a file: a standard descriptor (0, 1, 2)
// that the tool was started without is opened on /dev/null, so that no file
// the tool opens takes its number (a temporary output file on descriptor 1
// would be taken for standard output). Output then refuses to write to a
// standard output that was closed.
void reserve_standard_descriptors();

// Removes the temporary file being written, if any; async-signal-safe, for
// the ends the tool takes without unwinding (a signal, running out of memory).
void discard_temporary_file();

class Output {
public:
    // Writes to standard output when `path` is empty, otherwise to the file
    // `path`: into a temporary file beside it that commit() renames over
    // it, so a failure leaves no partial file under that name. A path that
    // names something other than a regular file (a device, a pipe) is
    // written directly. Through a symbolic link, even a dangling one, the
    // file it names is written. An existing file is replaced only when the
    // user may write it, keeping its mode (and its owner, or it is refused);
    // with `replace` false an existing file is refused. Nothing is opened
    // before the first write.
    explicit Output(std::string path, bool replace = true)
        : path_(std::move(path)), replace_(replace) {}
    ~Output() { abandon(); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // What messages call the output.
    std::string name() const { return path_.empty() ? "standard output" : path_; }

    // Refuses a path that names one of `inputs` (the same device and inode,
    // through any link): writing it would replace the input.
    bool check_not_input(const std::vector<struct stat> &inputs, std::string &error) const;

    // On failure return false with `error` set to one line.
    bool write(std::string_view data, std::string &error);
    bool commit(std::string &error);
    // Drops what was written: the temporary file goes, the file stays as it
    // was.
    void abandon();

private:
    bool open(std::string &error);
    bool open_temporary(const struct stat *existing, std::string &error);

    std::string path_;
    bool replace_;
    int fd_ = -1;
    bool opened_ = false;
    std::string temporary_; // empty when writing straight to the target
    std::string target_;
};

} // namespace veltrac::tool
