// Game code reaching into the host's sources.
#include "SeqTask.h"
