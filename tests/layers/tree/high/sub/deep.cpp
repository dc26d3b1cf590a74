// Fixture for the layer check: a subfolder belongs to its layer.

#include "high/high.h"
#include "other/not_a_layer.h"
#include <SDL_mixer.h>
