// Fixture for the layer check: the higher layer.
#pragma once
#include "low/low.h"
