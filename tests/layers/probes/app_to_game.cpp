// The runner naming a game class: it drives the game by name, through the registry.
#include "game/arena/GameManagerScript.h"
