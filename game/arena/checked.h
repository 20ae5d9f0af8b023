#pragma once

#include <string_view>
#include <vector>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/log.h"

namespace game::arena_detail {

// A list from scene data by index: null, with a log line naming the list, when there is no such entry.
template <typename T>
const T* at(const std::vector<T>& list, int index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        host::log(host::cat(what, ": no entry ", index, " (", static_cast<int>(list.size()), " listed)"));
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}
template <typename T>
T* at(std::vector<T>& list, int index, std::string_view what) {
    return const_cast<T*>(at(static_cast<const std::vector<T>&>(list), index, what));
}

// The object of a list of objects by index, or null.
inline host::Object* object_at(const std::vector<host::Ref<host::Object>>& list, int index,
                               std::string_view what) {
    const host::Ref<host::Object>* r = at(list, index, what);
    return r ? r->get() : nullptr;
}

inline void set_shown(const std::vector<host::Ref<host::Object>>& list, bool shown) {
    for (const auto& r : list)
        if (host::Object* o = r.get()) o->set_shown(shown);
}
inline void set_shown(const host::Ref<host::Object>& r, bool shown) {
    if (host::Object* o = r.get()) o->set_shown(shown);
}

}  // namespace game::arena_detail
