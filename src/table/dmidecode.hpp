// SPDX-License-Identifier: MIT
// The dmidecode layout: dmidecode 3.4's names for codes, and the block
// writer the text document and the keyword values share. It holds only
// presentation (labels, value forms, their order): values come from the
// fields the types' describe functions emit, and where dmidecode shows a
// byte in a form the fields do not carry (a voltage byte with its legacy
// bits, an address in kilobytes), from the structure's bounded view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fields/model.hpp"
#include "table/document.hpp"

namespace veltrac::dmi {

// One code of one enumeration with dmidecode's name for it.
struct NameEntry {
    const char *enumeration;
    uint32_t code;
    const char *name;
};

// Sorted by enumeration, then code (generated, dmidecode_names.cpp).
extern const NameEntry kNames[];
extern const size_t kNameCount;

// dmidecode's name for `code` of `enumeration`, or nullptr when dmidecode
// prints it as out of spec.
const char *name_of(std::string_view enumeration, uint32_t code);

// The fields of one structure, found by key.
class Fields {
public:
    explicit Fields(const model::Nodes &nodes) : nodes_(nodes) {}

    // The top-level field `key`, or nullptr when the structure does not hold
    // it.
    const model::Node *find(std::string_view key) const;
    // The field `key` inside the list or group `parent` (nullptr for none).
    static const model::Node *child(const model::Node *parent, std::string_view key);

private:
    const model::Nodes &nodes_;
};

// A string field as dmidecode prints it: "Not Specified" for string 0,
// "<BAD INDEX>" past the string set, other bytes as they are with control
// characters and bytes past ASCII shown as '.'.
void put_string(document::Out &out, const model::Node &n);

// dmidecode's -s keywords in its order, ended by a null pointer.
const char *const *keywords();

// The value of `keyword` in every structure that holds it, one line each,
// in table order; `count` the lines. False for a keyword that is not one.
bool keyword_values(document::Out &out, const veltrac_table &table, std::string_view keyword,
                    size_t &count);

// The block of one structure (its "Handle" line unless `quiet`, its name
// and its fields), or for `undecoded` its bytes and strings. False when
// dmidecode leaves the structure out (vendor and inactive structures and
// the End-of-Table marker in quiet output).
bool write_block(document::Out &out, const model::View &view, model::Nodes &nodes, bool quiet,
                 bool undecoded);

// The whole document (VELTRAC_WRITE_QUIET and VELTRAC_WRITE_UNDECODED apply),
// and the block of structure `index` alone.
void write_document(document::Out &out, const veltrac_table &table, unsigned flags);
void write_structure(document::Out &out, const veltrac_table &table, size_t index, unsigned flags);

} // namespace veltrac::dmi
