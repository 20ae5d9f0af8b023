// The common helpers reaching up to a subsystem.
#include "game/profile/Keys.h"
