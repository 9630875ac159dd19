// SPDX-License-Identifier: MIT
// The decoders and formatters of the built-in types. Each type's file
// defines its pair; the registry and the exported wrappers call them.
#pragma once

#include "fields/model.hpp"
#include "base/structure.hpp"
#include "legacy/xml.hpp"
#include "veltrac.h"

// Records are complete in veltrac.h once their type lands.
struct Type0Record;
struct Type1Record;
struct Type2Record;
struct Type3Record;
struct Type4Record;
struct Type5Record;
struct Type6Record;
struct Type7Record;
struct Type8Record;
struct Type9Record;
struct Type10Record;
struct Type11Record;
struct Type12Record;
struct Type13Record;
struct Type14Record;
struct Type15Record;
struct Type16Record;
struct Type17Record;
struct Type18Record;
struct Type19Record;
struct Type20Record;
struct Type21Record;
struct Type22Record;
struct Type23Record;
struct Type24Record;
struct Type25Record;
struct Type26Record;
struct Type27Record;
struct Type28Record;
struct Type29Record;
struct Type30Record;
struct Type32Record;
struct Type33Record;
struct Type34Record;
struct Type35Record;
struct Type36Record;
struct Type37Record;
struct Type38Record;
struct Type39Record;

namespace veltrac {

void fill_type0(const Structure &s, Type0Record &r);
void format_type0(const Type0Record &r, Xml &out);
void fill_type1(const Structure &s, Type1Record &r);
void format_type1(const Type1Record &r, Xml &out);
void fill_type2(const Structure &s, Type2Record &r);
void format_type2(const Type2Record &r, Xml &out);
void fill_type3(const Structure &s, Type3Record &r);
void format_type3(const Type3Record &r, Xml &out);
void fill_type4(const Structure &s, Type4Record &r);
void format_type4(const Type4Record &r, Xml &out);
void fill_type5(const Structure &s, Type5Record &r);
void format_type5(const Type5Record &r, Xml &out);
void fill_type6(const Structure &s, Type6Record &r);
void format_type6(const Type6Record &r, Xml &out);
void fill_type7(const Structure &s, Type7Record &r);
void format_type7(const Type7Record &r, Xml &out);
void fill_type8(const Structure &s, Type8Record &r);
void format_type8(const Type8Record &r, Xml &out);
void fill_type9(const Structure &s, Type9Record &r);
void format_type9(const Type9Record &r, Xml &out);
void fill_type10(const Structure &s, Type10Record &r);
void format_type10(const Type10Record &r, Xml &out);
void fill_type11(const Structure &s, Type11Record &r);
void format_type11(const Type11Record &r, Xml &out);
void fill_type12(const Structure &s, Type12Record &r);
void format_type12(const Type12Record &r, Xml &out);
void fill_type13(const Structure &s, Type13Record &r);
void format_type13(const Type13Record &r, Xml &out);
void fill_type14(const Structure &s, Type14Record &r);
void format_type14(const Type14Record &r, Xml &out);
void fill_type15(const Structure &s, Type15Record &r);
void format_type15(const Type15Record &r, Xml &out);
void fill_type16(const Structure &s, Type16Record &r);
void format_type16(const Type16Record &r, Xml &out);
void fill_type17(const Structure &s, Type17Record &r);
void format_type17(const Type17Record &r, Xml &out);
void fill_type18(const Structure &s, Type18Record &r);
void format_type18(const Type18Record &r, Xml &out);
void fill_type19(const Structure &s, Type19Record &r);
void format_type19(const Type19Record &r, Xml &out);
void fill_type20(const Structure &s, Type20Record &r);
void format_type20(const Type20Record &r, Xml &out);
void fill_type21(const Structure &s, Type21Record &r);
void format_type21(const Type21Record &r, Xml &out);
void fill_type22(const Structure &s, Type22Record &r);
void fill_type23(const Structure &s, Type23Record &r);
void format_type23(const Type23Record &r, Xml &out);
void fill_type24(const Structure &s, Type24Record &r);
void format_type24(const Type24Record &r, Xml &out);
void fill_type25(const Structure &s, Type25Record &r);
void format_type25(const Type25Record &r, Xml &out);
void fill_type26(const Structure &s, Type26Record &r);
void format_type26(const Type26Record &r, Xml &out);
void fill_type27(const Structure &s, Type27Record &r);
void format_type27(const Type27Record &r, Xml &out);
void fill_type28(const Structure &s, Type28Record &r);
void format_type28(const Type28Record &r, Xml &out);
void fill_type29(const Structure &s, Type29Record &r);
void format_type29(const Type29Record &r, Xml &out);
void fill_type30(const Structure &s, Type30Record &r);
void format_type30(const Type30Record &r, Xml &out);
void fill_type32(const Structure &s, Type32Record &r);
void format_type32(const Type32Record &r, Xml &out);
void fill_type33(const Structure &s, Type33Record &r);
void format_type33(const Type33Record &r, Xml &out);
void fill_type34(const Structure &s, Type34Record &r);
void format_type34(const Type34Record &r, Xml &out);
void fill_type35(const Structure &s, Type35Record &r);
void format_type35(const Type35Record &r, Xml &out);
void fill_type36(const Structure &s, Type36Record &r);
void format_type36(const Type36Record &r, Xml &out);
void fill_type37(const Structure &s, Type37Record &r);
void format_type37(const Type37Record &r, Xml &out);
void fill_type38(const Structure &s, Type38Record &r);
void format_type38(const Type38Record &r, Xml &out);
void fill_type39(const Structure &s, Type39Record &r);
void format_type39(const Type39Record &r, Xml &out);

} // namespace veltrac

// The 1.1 fields of each defined type, in its own file.
namespace veltrac {
void describe_type0(model::Decoder &d);
void describe_type1(model::Decoder &d);
void describe_type2(model::Decoder &d);
void describe_type3(model::Decoder &d);
void describe_type4(model::Decoder &d);
void describe_type5(model::Decoder &d);
void describe_type6(model::Decoder &d);
void describe_type7(model::Decoder &d);
void describe_type8(model::Decoder &d);
void describe_type9(model::Decoder &d);
void describe_type10(model::Decoder &d);
void describe_type11(model::Decoder &d);
void describe_type12(model::Decoder &d);
void describe_type13(model::Decoder &d);
void describe_type14(model::Decoder &d);
void describe_type15(model::Decoder &d);
void describe_type16(model::Decoder &d);
void describe_type17(model::Decoder &d);
void describe_type18(model::Decoder &d);
void describe_type19(model::Decoder &d);
void describe_type20(model::Decoder &d);
void describe_type21(model::Decoder &d);
void describe_type22(model::Decoder &d);
void describe_type23(model::Decoder &d);
void describe_type24(model::Decoder &d);
void describe_type25(model::Decoder &d);
void describe_type26(model::Decoder &d);
void describe_type27(model::Decoder &d);
void describe_type28(model::Decoder &d);
void describe_type29(model::Decoder &d);
void describe_type30(model::Decoder &d);
void describe_type31(model::Decoder &d);
void describe_type32(model::Decoder &d);
void describe_type33(model::Decoder &d);
void describe_type34(model::Decoder &d);
void describe_type35(model::Decoder &d);
void describe_type36(model::Decoder &d);
void describe_type37(model::Decoder &d);
void describe_type38(model::Decoder &d);
void describe_type39(model::Decoder &d);
void describe_type40(model::Decoder &d);
void describe_type41(model::Decoder &d);
void describe_type42(model::Decoder &d);
void describe_type43(model::Decoder &d);
void describe_type44(model::Decoder &d);
void describe_type45(model::Decoder &d);
void describe_type46(model::Decoder &d);
} // namespace veltrac
