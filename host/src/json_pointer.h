#pragma once

#include <string>
#include <string_view>

namespace host::detail {

// A key as one step of a JSON pointer ("/objects/0/a~1b"): '~' becomes "~0" and '/' becomes "~1".
inline void append_json_pointer_step(std::string& out, std::string_view key) {
    bool plain = true;
    for (char ch : key) plain = plain && ch != '~' && ch != '/';
    if (plain) return void(out.append(key));
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
}
inline std::string json_pointer_escape(std::string_view key) {
    std::string s;
    append_json_pointer_step(s, key);
    return s;
}

}  // namespace host::detail
