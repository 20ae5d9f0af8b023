#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace host {

// An index into a list: any integer, or an enumerator standing for one.
template <typename I>
concept ListIndex = std::integral<I> || std::is_enum_v<I>;

// The entry of a list at an index, or null when the index is outside the list. Lists from scene data are
// indexed through this (the game through its refusing form), never with a bare subscript.
template <typename T, ListIndex I>
const T* at(const std::vector<T>& list, I index) {
    if constexpr (std::is_enum_v<I>) {
        return at(list, static_cast<std::underlying_type_t<I>>(index));
    } else {
        if constexpr (std::is_signed_v<I>) {
            if (index < 0) return nullptr;
        }
        if (static_cast<std::make_unsigned_t<I>>(index) >= list.size()) return nullptr;
        return &list[static_cast<std::size_t>(index)];
    }
}
template <typename T, ListIndex I>
T* at(std::vector<T>& list, I index) {
    return const_cast<T*>(at(static_cast<const std::vector<T>&>(list), index));
}

}  // namespace host
