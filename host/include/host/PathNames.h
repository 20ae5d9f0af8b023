#pragma once

#include <set>
#include <string>
#include <string_view>

namespace host {

class Object;

// Object paths ("/A/B", as Object::path() writes them) kept as interned text, so that a journal recording
// them frame after frame allocates only for a path it has not seen before. A view stays valid as long as
// the table.
class PathNames {
public:
    std::string_view of(const Object& o);

private:
    std::set<std::string, std::less<>> names_;
    std::string scratch_;
};

}  // namespace host
