// Windows: the process heap needs no tuning for the GL driver, so this does nothing.
#include "platform/allocator_tuning.h"

namespace orvane::platform {

void tuneAllocatorForGl() {}

}  // namespace orvane::platform
