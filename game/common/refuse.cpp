/*
 * Builds the prefixed line of a refusal and writes it as a host warning.
 */
#include "game/common/refuse.h"

#include <string>

namespace game {

void write_refusal(std::string_view text) {
    std::string line(refusal_prefix);
    line += text;
    host::log_warning(line);
}

}  // namespace game
