#pragma once

#include <concepts>
#include <string_view>
#include <utility>
#include <vector>

#include "game/common/refuse.h"
#include "host/Ref.h"
#include "host/checked.h"

namespace game {

// A list from scene data by index: null, and a refusal naming the list and the index, when there is no
// such entry. `what` reads like "MMHandler: no panel"; the index follows it.
template <typename T, host::ListIndex I>
const T* at(const std::vector<T>& list, I index, std::string_view what) {
    if (const T* p = host::at(list, index)) return p;
    refuse(what, " ", static_cast<long long>(index));
    return nullptr;
}
template <typename T, host::ListIndex I>
T* at(std::vector<T>& list, I index, std::string_view what) {
    return const_cast<T*>(at(std::as_const(list), index, what));
}

// What a list of references holds at an index: null for an index outside the list or a target that is
// gone. The first form is silent, the second refuses an index outside the list.
template <typename T, host::ListIndex I>
T* object_at(const std::vector<host::Ref<T>>& list, I index) {
    const host::Ref<T>* r = host::at(list, index);
    return r ? r->get() : nullptr;
}
template <typename T, host::ListIndex I>
T* object_at(const std::vector<host::Ref<T>>& list, I index, std::string_view what) {
    const host::Ref<T>* r = at(list, index, what);
    return r ? r->get() : nullptr;
}

}  // namespace game
