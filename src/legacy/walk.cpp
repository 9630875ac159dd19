// SPDX-License-Identifier: MIT
// The table walk and the entry points: cut the table into structures, build
// each structure's image, dispatch it, and collect records or fragments.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "base/walk.hpp"
#include "legacy/dispatch.hpp"
#include "legacy/internal.hpp"

namespace veltrac {

namespace {

// The structure image a decode callback receives: the formatted area, then
// the string set up to the first NUL of its closing pair, then zeros, at
// least kImageMinimum readable bytes in all. Only structures handed to the
// callback are copied; the built-in decoders read the table in place
// through the bounded view, which reads zeros past the table's end just as
// the image holds them.
class ImageBuffer {
public:
    // Builds the image of the `size` bytes at table offset `at`.
    Bytes build(const Bytes &table, size_t at, size_t size) {
        const size_t want = size + 2 > kImageMinimum ? size + 2 : kImageMinimum;
        if (buffer_.size() < want) buffer_.resize(want, 0);
        // Zero what the previous structure left behind.
        if (used_ > size) std::memset(buffer_.data() + size, 0, used_ - size);
        const size_t copied = in_table(table, at, size);
        if (copied != 0) std::memcpy(buffer_.data(), table.data() + at, copied);
        if (copied < size) std::memset(buffer_.data() + copied, 0, size - copied);
        used_ = size;
        return Bytes(buffer_.data(), size);
    }

    const uint8_t *data() const { return buffer_.data(); }

    // How many of the `size` bytes at `at` lie inside the table.
    static size_t in_table(const Bytes &table, size_t at, size_t size) {
        const size_t available = at < table.size() ? table.size() - at : 0;
        return size < available ? size : available;
    }

private:
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

// The end offset as decoders and callbacks receive it.
int32_t end_offset(size_t end) {
    constexpr auto kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(end < kMax ? end : kMax);
}

// Walks the structures of `table`: `visit(type, structure, raw image)` runs
// for each and returns false to stop the walk after it. The raw image is
// null unless the structure goes to the decode callback.
template <typename Visit>
void walk(const Bytes &table, OemDecodeCallback decode, Visit &&visit) {
    ImageBuffer image;
    // The decode's own string buffer and string-set index: decodes on other
    // threads never see them.
    char strings[kStringCapacity];
    StringIndex index;
    const auto measure = [&](size_t start) { return index_string_set(table, start, index); };
    walk_structures(table, measure, [&](size_t at, uint8_t type, uint8_t length, size_t set) {
        const size_t size = length + set;
        const size_t end = at + size;
        const uint8_t *raw = nullptr;
        Bytes bytes;
        if (decode != nullptr && row_for(type).kind == TypeRow::Kind::Callback) {
            bytes = image.build(table, at, size);
            raw = image.data();
        } else if (const size_t inside = ImageBuffer::in_table(table, at, size); inside != 0) {
            bytes = Bytes(table.data() + at, inside);
        }
        return visit(type, Structure(bytes, end_offset(end), length, strings, &index), raw);
    });
}

// The records of the document's structures. A structure with a built-in
// decoder and formatter is formatted as soon as it is decoded, so each type
// needs one record block, reused (zero-filled again) for its next
// structure, instead of an allocation per structure.
class FormattedRecords {
public:
    FormattedRecords() = default;
    FormattedRecords(const FormattedRecords &) = delete;
    FormattedRecords &operator=(const FormattedRecords &) = delete;
    ~FormattedRecords() {
        for (void *block : blocks_) std::free(block);
    }

    enum class Outcome {
        Dispatch, // no built-in formatter: the caller dispatches the structure
        Skipped,  // the length test failed
        NoMemory, // no block could be allocated (logged where the type says)
        Decoded,  // *record is the type's block, filled
    };

    // `quiet`: a block that cannot be allocated is never logged.
    explicit FormattedRecords(bool quiet = false) : quiet_(quiet) {}

    Outcome decode(const Structure &s, uint8_t type, void *&record) {
        if (type >= kBuiltinTypes) return Outcome::Dispatch;
        const TypeRow &row = row_for(type);
        if (row.kind != TypeRow::Kind::Builtin || row.format == nullptr) return Outcome::Dispatch;
        if (!row.accepts(s.length())) return Outcome::Skipped;
        void *&block = blocks_[type];
        if (block == nullptr) {
            block = quiet_ ? std::calloc(1, row.record_size) : allocate_record(row);
            if (block == nullptr) return Outcome::NoMemory;
        } else {
            std::memset(block, 0, row.record_size);
        }
        row.fill(s, block);
        record = block;
        return Outcome::Decoded;
    }

private:
    void *blocks_[kBuiltinTypes] = {};
    bool quiet_;
};

// The document's first block: room for the fragments of a typical table.
// It grows as the fragments are written, so its size follows the document,
// not the table (a large table of few structures makes a small document).
size_t document_capacity(uint32_t length) {
    constexpr size_t kMinimum = 16384;
    constexpr size_t kMaximum = size_t{1} << 20;
    const size_t expected = static_cast<size_t>(length) * 4;
    return expected < kMinimum ? kMinimum : expected > kMaximum ? kMaximum : expected;
}

// Decodes with a callback run one at a time in the process: callbacks write
// the exported szXMLTags and may call FindString, which writes strBuf. A
// decode started from inside a callback would wait for itself; it fails
// with EDEADLK instead. Decodes without callbacks share nothing and take no
// lock.
class CallbackLock {
public:
    explicit CallbackLock(bool callbacks) {
        if (inside_) {
            state_ = State::Deadlock;
            return;
        }
        if (!callbacks) return;
        mutex().lock();
        inside_ = true;
        state_ = State::Held;
    }
    ~CallbackLock() {
        if (state_ != State::Held) return;
        inside_ = false;
        mutex().unlock();
    }
    CallbackLock(const CallbackLock &) = delete;
    CallbackLock &operator=(const CallbackLock &) = delete;

    bool deadlock() const { return state_ == State::Deadlock; }

private:
    enum class State { Free, Held, Deadlock };
    static std::mutex &mutex() {
        static std::mutex m;
        return m;
    }
    // Whether this thread is inside a decode with callbacks.
    static thread_local bool inside_;
    State state_ = State::Free;
};

thread_local bool CallbackLock::inside_ = false;

// The result array: doubles before it is full; the entry behind the last
// record is always all zero.
class RecordArray {
public:
    static constexpr size_t kFirst = 50;

    bool open() {
        entries_ = static_cast<DecodedStructure *>(std::calloc(kFirst, sizeof(DecodedStructure)));
        if (entries_ == nullptr) return false;
        capacity_ = kFirst;
        return true;
    }

    // Makes room for one more record and the terminating entry.
    bool reserve() {
        if (count_ + 1 < capacity_) return true;
        if (capacity_ > std::numeric_limits<size_t>::max() / 2 / sizeof(DecodedStructure))
            return false;
        const size_t capacity = capacity_ * 2;
        auto *grown = static_cast<DecodedStructure *>(
            std::realloc(entries_, capacity * sizeof(DecodedStructure)));
        if (grown == nullptr) return false;
        entries_ = grown;
        capacity_ = capacity;
        return true;
    }

    void add(uint32_t type, void *record) {
        entries_[count_++] = {type, record};
        entries_[count_] = {0, nullptr};
    }

    DecodedStructure *release() {
        DecodedStructure *entries = entries_;
        entries_ = nullptr;
        return entries;
    }

    ~RecordArray() { free_smbios_info(&entries_); }

private:
    DecodedStructure *entries_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

} // namespace

} // namespace veltrac

using veltrac::Bytes;
using veltrac::Structure;

namespace veltrac {

namespace {

// The document of decodeSMBIOS2XML written into `document`: "<SMBIOS>", one
// fragment a structure, "</SMBIOS>". `fragment_done` runs after each
// structure's fragment (a streamed document sends what is written there).
//
// decodeSMBIOS2XML leaves out a structure whose record cannot be allocated
// and goes on. With `whole` (the streamed document of the 1.1 interface,
// which has no callbacks) that is std::bad_alloc instead, nothing is
// logged, and structures without a built-in formatter, which write nothing
// without an XML callback, are not decoded at all.
template <typename Done>
void write_xml_document(Xml &document, const uint8_t *table, uint32_t length,
                        OemDecodeCallback decode, OemXmlCallback xml, bool whole,
                        Done &&fragment_done) {
    document.append("<SMBIOS>");
    FormattedRecords records(whole);
    walk(Bytes(table, length), decode, [&](uint8_t type, const Structure &s, const uint8_t *raw) {
        using Outcome = FormattedRecords::Outcome;
        void *record = nullptr;
        switch (records.decode(s, type, record)) {
        case Outcome::Decoded:
            create_xml(document, type, 0, record, xml);
            return fragment_done();
        case Outcome::NoMemory:
            if (whole) throw std::bad_alloc();
            return true;
        case Outcome::Skipped:
            return true;
        case Outcome::Dispatch:
            if (whole && row_for(type).format == nullptr) return true;
            break;
        }
        dispatch(s, raw, type, &record, decode);
        if (record != nullptr) {
            // The record lives only until its fragment is written.
            const std::unique_ptr<void, void (*)(void *)> owned(record, std::free);
            create_xml(document, type, 0, record, xml);
            return fragment_done();
        }
        return true;
    });
    document.append("</SMBIOS>");
}

} // namespace

bool stream_xml(const uint8_t *table, uint32_t length, veltrac_sink sink, void *context) {
    // Fragments gather in one buffer that goes to the sink once it holds a
    // chunk, so that the document is never held whole.
    constexpr size_t kChunk = 64 * 1024;
    Xml document;
    if (!document.buffer().open(2 * kChunk)) throw std::bad_alloc();
    bool stopped = false;
    const auto send = [&] {
        const std::string_view text = document.str();
        if (!text.empty() && sink(context, text.data(), text.size()) != 0) stopped = true;
        document.clear();
        return !stopped;
    };
    write_xml_document(document, table, length, nullptr, nullptr, true,
                       [&] { return document.str().size() < kChunk || send(); });
    return !stopped && send();
}

} // namespace veltrac

extern "C" char *decodeSMBIOS2XML(const void *table, uint32_t length, OemDecodeCallback decode,
                                  OemXmlCallback xml) {
    if (table == nullptr && length != 0) {
        errno = EINVAL;
        return nullptr;
    }
    const veltrac::CallbackLock lock(decode != nullptr || xml != nullptr);
    if (lock.deadlock()) {
        errno = EDEADLK;
        return nullptr;
    }
    try {
        // One block for the whole document; the fragments are written
        // straight into it.
        veltrac::Xml document;
        if (!document.buffer().open(veltrac::document_capacity(length))) {
            std::perror("malloc");
            return nullptr;
        }
        veltrac::write_xml_document(document, static_cast<const uint8_t *>(table), length, decode,
                                    xml, false, [] { return true; });
        return document.buffer().release();
    } catch (...) {
        std::perror("Memory Allocation failure");
        return nullptr;
    }
}

extern "C" DecodedStructure *decodeSMBIOS2C(const void *table, uint32_t length,
                                            OemDecodeCallback decode) {
    if (table == nullptr && length != 0) {
        errno = EINVAL;
        return nullptr;
    }
    const veltrac::CallbackLock lock(decode != nullptr);
    if (lock.deadlock()) {
        errno = EDEADLK;
        return nullptr;
    }
    try {
        veltrac::RecordArray records;
        if (!records.open()) {
            std::perror("malloc");
            return nullptr;
        }
        bool ok = true;
        veltrac::walk(Bytes(static_cast<const uint8_t *>(table), length), decode,
                      [&](uint8_t type, const Structure &s, const uint8_t *raw) {
                          if (!records.reserve()) {
                              ok = false;
                              return false;
                          }
                          void *record = nullptr;
                          veltrac::dispatch(s, raw, type, &record, decode);
                          if (record != nullptr) records.add(type, record);
                          return type != 127;
                      });
        if (!ok) {
            std::perror("Memory Allocation failure");
            return nullptr;
        }
        return records.release();
    } catch (...) {
        std::perror("Memory Allocation failure");
        return nullptr;
    }
}

extern "C" void free_smbios_info(DecodedStructure **info) {
    if (info == nullptr || *info == nullptr) return;
    for (DecodedStructure *entry = *info; entry->Record != nullptr; ++entry) {
        std::free(entry->Record);
        entry->Record = nullptr;
    }
    std::free(*info);
    *info = nullptr;
}
