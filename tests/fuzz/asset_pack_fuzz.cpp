// Fuzz target: the asset pack look-up and the TGA import on any bytes taken as the pack.
//
// Nothing may be read outside the pack or written outside the image (the sanitizers watch);
// a cursor never holds bytes beyond the pack, reads never return more than asked, and the
// import never changes a row at or above min(the file's height, the edge length).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "scene/asset_pack.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

using namespace orvane;

namespace {

constexpr std::uint32_t BEFORE = 0x5A5A5A5Au;

// The height field of the TGA at the cursor, if its header is there.
std::size_t headerHeight(AssetCursor cursor) {
    if (cursor.rest.size() < 16) return 0;
    return static_cast<std::size_t>(cursor.rest[14]) | static_cast<std::size_t>(cursor.rest[15]) << 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pack = std::as_bytes(std::span(data, size));
    const std::byte* const end = pack.data() + pack.size();
    for (const std::string_view name : {"a.tga", "b.mesh", "", "a"}) {
        auto cursor = findAsset(pack, name);
        if (!cursor) continue;
        if (cursor->rest.data() < pack.data() || cursor->rest.data() + cursor->rest.size() != end) std::abort();
        std::byte buffer[64];
        const std::size_t asked = std::min<std::size_t>(cursor->rest.size() + 3, sizeof buffer);
        const std::size_t before = cursor->rest.size();
        if (readAsset(*cursor, buffer, asked) != std::min(asked, before)) std::abort();
    }

    setAssetPack(pack);
    Operation op;
    op.word = OP_ENABLED | TEX_IMAGE;
    op.name = "a.tga";
    const auto found = findAsset(pack, op.name);
    const std::size_t height = found ? headerHeight(*found) : 0;
    // Both buffers are made once. The image is reset and checked with memcpy and memcmp: a
    // fill or compare loop here is instrumented by the fuzzer, one traced comparison per pixel,
    // and held the target at about 200 runs per second.
    static const std::vector<std::uint32_t> untouched(std::size_t{512} * 512, BEFORE);
    static std::vector<std::uint32_t> image(untouched.size());
    for (const std::int32_t edge : {1, 128, 256, 512}) {
        const std::size_t pixels = static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge);
        std::memcpy(image.data(), untouched.data(), pixels * sizeof(std::uint32_t));
        setWorkingSize(edge);
        importImage(std::span(image.data(), pixels), op);
        const std::size_t rows = std::min<std::size_t>(height, static_cast<std::size_t>(edge));
        const std::size_t first = rows * static_cast<std::size_t>(edge);
        if (std::memcmp(image.data() + first, untouched.data(), (pixels - first) * sizeof(std::uint32_t)) != 0)
            std::abort();
    }
    setAssetPack({});
    return 0;
}
