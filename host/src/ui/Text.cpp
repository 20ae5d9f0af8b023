/*
 * Registers Text's two fields under the names "text" and "color".
 */
#include "host/ui.h"

namespace host {

HOST_REGISTER(Text) {
    r.field<&Text::text>("text");
    r.field<&Text::color>("color");
}

}  // namespace host
