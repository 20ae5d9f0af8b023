#pragma once

#include <vector>

#include "host/Object.h"
#include "host/Ref.h"

namespace game {

// Shows or hides an object that may be gone, or every object of a list in list order.
inline void set_shown(const host::Ref<host::Object>& r, bool shown) {
    if (host::Object* o = r.get()) o->set_shown(shown);
}
inline void set_shown(const std::vector<host::Ref<host::Object>>& list, bool shown) {
    for (const auto& r : list) set_shown(r, shown);
}

// Shows the entry at the index and hides every other one, in list order.
inline void show_only(const std::vector<host::Ref<host::Object>>& list, int index) {
    for (std::size_t i = 0; i < list.size(); ++i) set_shown(list[i], static_cast<int>(i) == index);
}

}  // namespace game
