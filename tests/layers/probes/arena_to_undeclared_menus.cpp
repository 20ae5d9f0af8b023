// The arena including a subsystem it does not declare.
#include "game/menus/MMHandler.h"
