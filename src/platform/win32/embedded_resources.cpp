// On Windows the demo's content sits in the executable's resource section (orvane.rc.in), found
// through FindResourceA, so no blobs are linked in and the linked-resource table is empty.
#include "platform/embedded_resources.h"

namespace orvane {

const std::span<const platform::Resource> EMBEDDED_RESOURCES{};

}  // namespace orvane
