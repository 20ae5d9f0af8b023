// A package stand-in reaching into the game.
#include "game/common/refuse.h"
