// How GLU tessellator callbacks are spelled: the system GLU headers differ. Mesa's names the
// calling convention GLAPIENTRY and the pointer type gluTessCallback takes _GLUfuncptr; the
// Windows glu.h uses CALLBACK and a plain pointer to a function of no arguments.
#pragma once

#include <GL/glu.h>

#ifdef _WIN32
#define ORVANE_GLU_CALLBACK CALLBACK
#else
#define ORVANE_GLU_CALLBACK GLAPIENTRY
#endif

namespace orvane::platform {

#ifdef _WIN32
using GluCallback = void(CALLBACK*)();
#else
using GluCallback = _GLUfuncptr;
#endif

}  // namespace orvane::platform
