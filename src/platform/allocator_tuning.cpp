#include "platform/allocator_tuning.h"

#include <malloc.h>

namespace orvane::platform {

void tuneAllocatorForGl() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);    // large buffers from the heap, not fresh mmaps
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);  // and keep freed memory instead of returning it
}

}  // namespace orvane::platform
