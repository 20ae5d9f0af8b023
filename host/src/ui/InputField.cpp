/*
 * Holds editable text, limits it by UTF-8 characters rather than bytes, and raises events as it
 * changes. type goes through set_text, so a change event comes before the end-edit one.
 */
#include "host/ui.h"

namespace host {

HOST_REGISTER(InputField) {
    r.field<InputField::text_member()>("text");
    r.field<&InputField::character_limit>("characterLimit").range(0, 1000000);
    r.field<&InputField::interactable>("interactable");
    r.field<&InputField::on_value_changed>("onValueChanged");
    r.field<&InputField::on_end_edit>("onEndEdit");
}

namespace {
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}
}  // namespace

std::size_t utf8_length(const std::string& s) {
    std::size_t n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

// Cuts just before the lead byte of character n, so a multi-byte character is not split. A
// two-byte letter followed by "a", with n = 1, keeps two bytes.
std::string utf8_prefix(const std::string& s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (continuation(s[i])) continue;
        if (seen == n) return s.substr(0, i);
        ++seen;
    }
    return s;
}

// Trims the initial text without raising a change event.
void InputField::on_create() {
    if (character_limit > 0 && utf8_length(text_) > static_cast<std::size_t>(character_limit))
        text_ = utf8_prefix(text_, static_cast<std::size_t>(character_limit));
}

void InputField::set_text(std::string s) {
    // A limit of 0 or less means no limit.
    if (character_limit > 0) s = utf8_prefix(s, static_cast<std::size_t>(character_limit));
    if (s == text_) return;
    text_ = std::move(s);
    on_value_changed.set_sender(this);
    on_value_changed.raise(text_);
}

bool InputField::type(std::string s) {
    if (!can_type()) return false;
    set_text(std::move(s));
    // Raised even when the text did not change.
    on_end_edit.set_sender(this);
    on_end_edit.raise(text_);
    return true;
}

}  // namespace host
