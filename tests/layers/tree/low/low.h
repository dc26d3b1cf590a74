// Fixture for the layer check: the lower layer.
#pragma once
#include <vector>
