#pragma once

#include <cstdint>
#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// Seconds of scaled time between two typed characters.
inline constexpr double typing_step = 0.05;

// Types a line into a text field the way every city conversation does: the field first shows nothing,
// then one more code point every typing_step seconds of scaled time; the sequence ends as the last one
// shows (no wait after it), so a line of n code points takes n steps. The typed part is also written to
// `*typed`, a member of `owner` (the component that starts the sequence), while the owner is alive.
//
// A new typing into a field stops the one that was typing there: the older sequence ends at its next step
// without touching the field again.
host::Sequence type_line(host::Ref<host::Text> field, std::string line, host::Ref<host::Component> owner = {},
                         std::string* typed = nullptr);

// Code points in a UTF-8 string (a stray continuation byte counts as one).
std::size_t code_points(std::string_view s);

}  // namespace game
