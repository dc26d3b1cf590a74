// Fixture for the layer check: a layer two folders deep (app/top), above app/base; "app" itself
// is no layer.
#pragma once
#include "app/base/base.h"
#include "app/common.h"
