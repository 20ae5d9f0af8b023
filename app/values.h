#pragma once

// Registered fields read, written and compared by name, for `set`, `expect field` and the state dump.

#include <string>
#include <string_view>

#include "app/steps.h"
#include "host/Registry.h"

namespace moxie::app {

// A field (or an element of one) inside a live component.
struct FieldRef {
    const host::TypeDesc* type = nullptr;
    void* addr = nullptr;
    // `enabled`, which every component has without registering it: read and switched through the
    // component (its enabled and disabled calls run), never by address.
    host::Component* switch_of = nullptr;
};

// Checks a member path against a class before the run: the field exists, `[N]` follows only lists,
// `.key` only records, maps and references, `.x/.y/.z/.w` (`.r/.g/.b/.a`) only vectors and colours.
// Returns the member's type, or null when only the live component knows it (an animator parameter).
// Throws StepError naming the nearest field.
const host::TypeDesc* check_member(const host::ClassInfo& cls, const MemberPath& m);
// The field in a live component; StepError for an index past the list or a map key that is not there.
// Writing a map entry adds the key.
FieldRef locate(host::Component& c, const MemberPath& m, bool for_write = false);

// A class-level slot or value, `CLASS::NAME`, and through a slot the fields of the component it holds:
// `MMStatsHolder::Instance.selectedLevelID`, `LoadScene::SceneName`.
struct ClassStatic {
    const host::ClassInfo* cls = nullptr;
    const host::StaticInfo* info = nullptr;
    MemberPath member;  // member.field is NAME
    std::string text;
};
// Whether a word is written CLASS::NAME.
bool looks_like_class_static(const Token& t);
// Checks the class, the name and the path after it against the registry; StepError naming the nearest.
ClassStatic parse_class_static(const Token& t);
// Where it is now; StepError when a slot on the way holds nothing (or the value is not made yet).
FieldRef locate_static(const ClassStatic& c, bool for_write = false);

// Values as the step language writes them: 3, 0.25, true, "text", [1, 2, 3], /Canvas/Coins, null.
std::string format_value(const host::TypeDesc& t, const void* p);

// Writes a value given in the step language; StepError when it does not fit the field's type.
void assign_value(Session& s, const FieldRef& f, const Token& value);

enum class CompareOp { eq, ne, lt, le, gt, ge, match };
// `==`, `!=`, `<`, `<=`, `>`, `>=`, `~`; nullopt otherwise.
std::optional<CompareOp> parse_compare_op(std::string_view s);
const char* compare_op_text(CompareOp op);
// Whether a word is usable as the expected value for this op (a regular expression for `~`).
void check_expected(CompareOp op, const Token& expected);

Check compare_number(double observed, CompareOp op, double expected, const std::string& shown_observed,
                     const std::string& shown_expected);
Check compare_text(const std::string& observed, CompareOp op, const std::string& expected);
Check compare_field(Session& s, const FieldRef& f, CompareOp op, const Token& expected);

}  // namespace moxie::app
