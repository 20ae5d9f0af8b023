#pragma once

#include <string>
#include <string_view>

namespace host::detail {

// A key as one step of a JSON pointer ("/objects/0/a~1b"): '~' becomes "~0" and '/' becomes "~1".
inline std::string json_pointer_escape(std::string_view key) {
    std::string s;
    for (char ch : key) {
        if (ch == '~')
            s += "~0";
        else if (ch == '/')
            s += "~1";
        else
            s += ch;
    }
    return s;
}

}  // namespace host::detail
