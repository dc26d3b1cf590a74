// Fixture for the layer check: the lower of two nested layers reaching up into the other.
#include "app/base/base.h"
#include "app/top/top.h"
