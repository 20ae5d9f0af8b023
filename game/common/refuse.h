#pragma once

#include <string_view>

#include "host/log.h"

namespace game {

// Where the game's rules say no but prescribe no line of their own (an index past a list, a missing
// object), the refusal is a host warning that starts with this, so it never passes for a line the game
// itself writes ("HERE!", "Solo Mode").
inline constexpr std::string_view refusal_prefix = "[game] ";

void write_refusal(std::string_view text);

// Writes the parts, joined as host::cat joins them, as one refusal.
template <typename... Ts>
void refuse(const Ts&... parts) {
    write_refusal(host::cat(parts...));
}

}  // namespace game
