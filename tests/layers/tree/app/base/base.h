// Fixture for the layer check: a layer two folders deep (app/base), below app/top.
#pragma once
#include "low/low.h"
