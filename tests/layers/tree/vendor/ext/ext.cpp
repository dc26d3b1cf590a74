// Fixture for the layer check: a layer whose folder is not its name (layer "ext").
#include "app/base/base.h"
#include "app/basement/not_a_layer.h"
#include <SDL_mixer.h>
