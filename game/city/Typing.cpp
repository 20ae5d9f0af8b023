/*
 * Types text one code point at a time and settles which typing owns a field when several are
 * started. Each type_line call that has a field takes a new, higher ticket and records it for that
 * field. After each wait it goes on only if the record still holds its ticket.
 */
#include "game/city/Typing.h"

#include <utility>
#include <vector>

#include "host/World.h"

namespace game {

namespace {

struct Claim {
    host::Ref<host::Text> field;
    std::uint64_t ticket = 0;
};

// The newest typing of each field, for this run.
host::ClassValue<std::vector<Claim>>& claims() {
    static host::ClassValue<std::vector<Claim>> c;
    return c;
}
host::ClassValue<std::uint64_t>& next_ticket() {
    static host::ClassValue<std::uint64_t> t{0};
    return t;
}

std::uint64_t claim(host::Text* field) {
    auto& list = claims().mut();
    // Entries whose field is gone are dropped first, so the list does not grow with text fields
    // that were destroyed.
    std::erase_if(list, [](const Claim& c) { return !c.field; });
    const std::uint64_t ticket = ++next_ticket().mut();
    for (Claim& c : list)
        if (c.field.get() == field) {
            c.ticket = ticket;
            return ticket;
        }
    list.push_back({host::Ref<host::Text>(field), ticket});
    return ticket;
}

bool holds(const host::Text* field, std::uint64_t ticket) {
    for (const Claim& c : claims().get())
        if (c.field.get() == field) return c.ticket == ticket;
    return false;
}

// Steps over the bytes of the form 10xxxxxx that continue a UTF-8 character. For "é", two bytes
// long, index 0 moves to 2, so a character is not cut in half. The index passed in must be below
// the size.
std::size_t next_code_point(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

std::size_t code_points(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = next_code_point(s, i)) ++n;
    return n;
}

host::Sequence type_line(host::Ref<host::Text> field, std::string line, host::Ref<host::Component> owner,
                         std::string* typed) {
    // Without a live owner at the start, typed is ignored, since nothing would tell when it stops
    // being valid.
    const bool writes_owner = typed != nullptr && static_cast<bool>(owner);
    if (!field) co_return;
    const std::uint64_t ticket = claim(field.get());
    field->text.clear();
    if (writes_owner) typed->clear();
    for (std::size_t i = 0; i < line.size();) {
        co_await host::wait(typing_step);
        // The field may have been destroyed or claimed by a newer typing during the wait, so both
        // are tested before it is touched.
        if (!field || !holds(field.get(), ticket)) co_return;
        i = next_code_point(line, i);
        field->text = line.substr(0, i);
        if (writes_owner && owner) *typed = field->text;
    }
}

}  // namespace game
