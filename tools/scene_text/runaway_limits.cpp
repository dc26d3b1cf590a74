/*
 * Finds the first parameter value of an operation that would ask the engine for more work than the
 * LIMITS table allows. runawayCount walks the table for rows matching the operation's category and
 * type. For each row it passes the operation's own parameter, and then each key's value when the
 * operation is animated, through the row's engineCount function and compares the result with max.
 * The first value over the limit becomes a message built from the catalog's operation and
 * parameter names, together with the key holding it, if any.
 */
#include "scene_text/runaway_limits.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/float_convert.h"
#include "scene_text/op_catalog.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

// What the engine makes of the parameter: a truncated count, or TEX_DOTS' count x 8 with its
// 32-bit wrap (so a count that wraps to a small or negative number of dots passes as it draws).
std::int64_t truncated(float v) { return truncToInt32(v); }
// The multiply is done on uint32 so it wraps modulo 2^32, and is then read back as int32. Example:
// count 268435440 gives 2147483520 dots, over 2097152, so it is flagged; count 268435456 wraps to
// -2147483648 and passes.
std::int64_t dotsDrawn(float v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncToInt32(v)) * 8u);
}

// One row per limited parameter; an operation with two limited parameters, such as MESH_GRID, has
// two rows, checked in table order.
struct CountLimit {
    NodeCategory category;
    std::uint8_t type;
    int param;
    std::int64_t max;                 // of what `engineCount` gives
    std::int64_t (*engineCount)(float);
    std::string_view unit;            // what the count counts
};

// TEX_DOTS' max is in dots (262144 x 8) because dotsDrawn returns dots; runawayCount divides it by
// 8 again for the message, so the reported limit is in the unit the author writes.
constexpr CountLimit LIMITS[] = {
    {NodeCategory::Texture, TEX_DOTS, 0, std::int64_t{262144} * 8, dotsDrawn, "x8 dots per operation"},
    {NodeCategory::Mesh, MESH_COPIES, 0, 1024, truncated, "copies drawn per frame"},
    {NodeCategory::Mesh, MESH_GRID, 0, 512, truncated, "segments"},
    {NodeCategory::Mesh, MESH_GRID, 1, 512, truncated, "segments"},
    {NodeCategory::Mesh, MESH_SPHERE, 0, 512, truncated, "segments"},
    {NodeCategory::Mesh, MESH_SPHERE, 1, 512, truncated, "segments"},
    {NodeCategory::Mesh, MESH_TUBE, 0, 512, truncated, "segments"},
    {NodeCategory::Mesh, MESH_TUBE, 1, 512, truncated, "segments"},
    {NodeCategory::Camera, CAM_GLOW, 1, 256, truncated, "full-screen copies per frame"},
    {NodeCategory::Camera, CAM_RING_BLUR, 1, 256, truncated, "full-screen copies per frame"},
    {NodeCategory::Particles, PART_SHAPE, 0, 100000, truncated, "particles"},
};

std::string formatValue(float v) {
    char text[32];
    // %.9g prints enough digits to tell any two floats apart, so the message shows the value that
    // was checked.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

}  // namespace

std::optional<RunawayCount> runawayCount(NodeCategory category, const Operation& op) {
    for (const CountLimit& limit : LIMITS) {
        if (limit.category != category || limit.type != op.opType()) continue;
        // Compares after the row's conversion, so NaN and negative counts, which truncate to zero
        // or below, never count as over.
        auto over = [&](float v) { return limit.engineCount(v) > limit.max; };
        float value = op.param(limit.param);
        bool found = over(value);
        const OpKey* at = nullptr;
        // Keys are searched only when the operation's own value passes, and the search stops at
        // the first key over the limit; that key is returned so the warning can point at it.
        if (!found && op.animated())
            for (const OpKey& key : op.keys)
                if (over(key.value(limit.param))) {
                    value = key.value(limit.param);
                    found = true;
                    at = &key;
                    break;
                }
        if (!found) continue;
        const scenetext::OpInfo* info = findOp(category, limit.type);
        const std::string_view param = info->params[static_cast<std::size_t>(limit.param)];
        // The dots row is recognised by its conversion function, not by its type.
        const bool dots = limit.engineCount == dotsDrawn;
        return RunawayCount{std::string(info->name) + " " + std::string(param) + "=" + formatValue(value) +
                                " is over the limit of " + std::to_string(dots ? limit.max / 8 : limit.max) + " (" +
                                std::string(limit.unit) + ")",
                            at};
    }
    // No row matched, or every matching value is within its limit.
    return std::nullopt;
}

}  // namespace orvane::scenetext
