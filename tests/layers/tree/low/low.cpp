// Fixture for the layer check: the lower layer reaching up into the higher one.
#include "low/low.h"
#include "high/high.h"
#include <SDL.h>
