// Allocator settings for the software GL rasteriser: with glibc's defaults Mesa's llvmpipe
// spends most of a frame in page faults (measured: 40 meshes of 3,000 triangles took 62-80 ms
// per frame instead of 24-29 ms). Call once at start-up, before any GL call.
#pragma once

namespace orvane::platform {

void tuneAllocatorForGl();

}  // namespace orvane::platform
