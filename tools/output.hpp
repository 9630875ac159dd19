// SPDX-License-Identifier: MIT
// Where the tool's output goes: standard output, or a file that only ever
// holds a complete output and is never one of the inputs.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace veltrac::tool {

class Output {
public:
    // Writes to standard output when `path` is empty, otherwise to the file
    // `path`: into a temporary file beside it that commit() renames over
    // it, so a failure leaves no partial file under that name. A path that
    // names something other than a regular file (a device, a pipe) is
    // written directly. Nothing is opened before the first write.
    explicit Output(std::string path) : path_(std::move(path)) {}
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

    std::string path_;
    int fd_ = -1;
    bool opened_ = false;
    std::string temporary_; // empty when writing straight to the target
    std::string target_;
    mode_t mode_ = 0;
};

} // namespace veltrac::tool
