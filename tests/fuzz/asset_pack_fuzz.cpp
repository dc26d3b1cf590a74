// Fuzz target: the asset pack look-up and the TGA import on any bytes taken as the pack.
//
// Nothing may be read outside the pack or written outside the image (the sanitizers watch);
// a cursor never holds bytes beyond the pack, reads never return more than asked, and the
// import never changes a row at or above min(the file's height, the edge length).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "texture/asset_pack.h"
#include "texture/texture_operations.h"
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
    static std::vector<std::uint32_t> image;  // kept between runs: allocating 1 MiB each time is slow
    for (const std::int32_t edge : {1, 128, 256, 512}) {
        image.assign(static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge), BEFORE);
        setWorkingSize(edge);
        importImage(image, op);
        const std::size_t rows = std::min<std::size_t>(height, static_cast<std::size_t>(edge));
        if (std::any_of(image.begin() + static_cast<std::ptrdiff_t>(rows * static_cast<std::size_t>(edge)), image.end(),
                        [](std::uint32_t word) { return word != BEFORE; }))
            std::abort();
    }
    setAssetPack({});
    return 0;
}
