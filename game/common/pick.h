#pragma once

#include <cstddef>
#include <vector>

#include "host/World.h"

namespace game {

// A uniformly random entry of a list (one draw from the run's random numbers), or null, drawing
// nothing, when the list is empty.
template <typename T>
const T* pick(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(host::random::range(0, static_cast<int>(list.size())))];
}

}  // namespace game
