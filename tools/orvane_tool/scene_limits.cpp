/*
 * Checks a compiled scene's counts against a fixed table of limits, reading each count as the
 * engine would, and reports the first breach it finds. findLimitBreach walks the categories, then
 * each category's records, and within each record its anim list before its build list; breachOf
 * tests one operation. breachLine re-lexes the scene text to turn that position into a line.
 * checkSceneLimits ties these together and is gated by a process-wide flag.
 */
#include "orvane_tool/scene_limits.h"

#include <cstdio>
#include <ostream>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/float_convert.h"
#include "scene_text/op_catalog.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_text_lexer.h"
#include "texture/texture_ops.h"

namespace orvane::tool {
namespace {

// What the engine makes of the parameter: a truncated count, or TEX_DOTS' count x 8 with its
// 32-bit wrap (so a count that wraps to a small or negative number of dots passes as it draws).
std::int64_t truncated(float v) { return truncToInt32(v); }
// The multiplication is done in unsigned 32 bits, so it wraps instead of overflowing. For example,
// a count of 536870912 (2^29) times 8 wraps to 0, which passes.
std::int64_t dotsDrawn(float v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncToInt32(v)) * 8u);
}

struct CountLimit {
    NodeCategory category;
    std::uint8_t type;
    int param;
    // This is compared with engineCount's result, so for TEX_DOTS it is in dots (count x 8), not
    // in the count itself.
    std::int64_t max;                 // of what `engineCount` gives
    std::int64_t (*engineCount)(float);
    std::string_view unit;            // what the count counts
};

// Entries are tried in table order and the first one that is over the limit is reported. A mesh
// grid over the limit on both parameters therefore names parameter 0.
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

// Process-wide and on by default; checkSceneLimits returns 0 without looking at the document when
// it is off.
bool limitsEnabled = true;

std::string formatValue(float v) {
    char text[32];
    // %.9g prints enough significant digits for a float value to be read back exactly.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// The first value of `op` (its parameter or, when animated, a key's) over a limit.
std::optional<std::string> breachOf(NodeCategory category, const Operation& op) {
    for (const CountLimit& limit : LIMITS) {
        if (limit.category != category || limit.type != op.opType()) continue;
        // A value equal to max passes; only a value strictly above it is a breach.
        auto over = [&](float v) { return limit.engineCount(v) > limit.max; };
        float value = op.param(limit.param);
        bool found = over(value);
        // Keys are searched only when the parameter itself passes. The first key over the limit
        // supplies the value shown in the message.
        if (!found && op.animated())
            for (const OpKey& key : op.keys)
                if (over(key.value(limit.param))) {
                    value = key.value(limit.param);
                    found = true;
                    break;
                }
        if (!found) continue;
        const scenetext::OpInfo* info = scenetext::findOp(category, limit.type);
        const std::string_view param = info->params[static_cast<std::size_t>(limit.param)];
        // For TEX_DOTS the message gives the limit divided by 8, so it is stated in the count the
        // author typed (262144).
        const bool dots = limit.engineCount == dotsDrawn;
        return std::string(info->name) + " " + std::string(param) + "=" + formatValue(value) +
               " is over the limit of " + std::to_string(dots ? limit.max / 8 : limit.max) + " (" +
               std::string(limit.unit) + ")";
    }
    return std::nullopt;
}

bool isCategoryKeyword(std::string_view word) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        if (word == scenetext::categoryKeyword(static_cast<NodeCategory>(c))) return true;
    return false;
}

}  // namespace

std::optional<LimitBreach> findLimitBreach(const scenetext::SceneDocument& document) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        // Counts nodes within one category only, which is what LimitBreach::record means.
        int record = 0;
        for (const SceneNode& node : document.list(category)) {
            // anim is checked before build, which matches animList being true for the first list.
            for (const bool anim : {true, false}) {
                int index = 0;
                for (const Operation& op : anim ? node.animOps : node.buildOps) {
                    if (auto message = breachOf(category, op))
                        return LimitBreach{category, record, anim, index, std::move(*message)};
                    ++index;
                }
            }
            ++record;
        }
    }
    return std::nullopt;
}

int breachLine(std::string_view sceneText, const LimitBreach& breach) {
    // Walks the blocks as the compiler does: "KIND ... {" at depth 0, "anim {"/"build {" at
    // depth 1, operations at depth 2 (an operation's name, or "op N", not after '=').
    scenetext::Lexer lexer(sceneText);
    // records and operations start at -1 so that their first increment makes them count from 0, as
    // the breach positions do.
    int depth = 0, records = -1, operations = -1;
    bool inCategory = false, inList = false, afterEquals = false;
    for (scenetext::Token token = lexer.next();
         token.kind != scenetext::TokenKind::End && token.kind != scenetext::TokenKind::Error; token = lexer.next()) {
        // An atom right after '=' is a parameter's value, not a name, so an op name used as a
        // value is never counted as an operation.
        const bool atom = token.kind == scenetext::TokenKind::Atom && !afterEquals;
        afterEquals = token.kind == scenetext::TokenKind::Equals;
        if (token.kind == scenetext::TokenKind::Open) ++depth;
        if (token.kind == scenetext::TokenKind::Close) {
            // A closing brace at depth 2 ends the current anim or build list before the depth
            // falls back to 1.
            if (depth == 2) inList = false;
            --depth;
        }
        if (!atom) continue;
        // Every category keyword at depth 0 starts a record. Only keywords of the breach's
        // category advance records; any other keyword turns inCategory off.
        if (depth == 0 && isCategoryKeyword(token.text)) {
            inCategory = token.text == scenetext::categoryKeyword(breach.category);
            if (inCategory) ++records;
        } else if (depth == 1 && inCategory && records == breach.record) {
            inList = token.text == (breach.animList ? "anim" : "build");
            // Entering the wanted list resets the operation count, and another word at depth 1
            // leaves the count as it is.
            operations = inList ? -1 : operations;
        } else if (depth == 2 && inList && records == breach.record &&
                   (token.text == "op" || scenetext::findOpByName(breach.category, token.text) != nullptr)) {
            // Because of the pre-increment, the operation whose 0-based position equals
            // breach.operation returns its line.
            if (++operations == breach.operation) return token.line;
        }
    }
    // Returned when the lexer ends or fails before it reaches the operation.
    return 0;
}

std::string describeBreach(const std::string& path, std::string_view sceneText, const LimitBreach& breach) {
    // Empty text stands for a binary script, so no line is searched for and the message names the
    // record and operation instead.
    const int line = sceneText.empty() ? 0 : breachLine(sceneText, breach);
    std::string where = line > 0 ? path + ":" + std::to_string(line) + ": "
                                 : path + ": " + std::string(scenetext::categoryKeyword(breach.category)) + " " +
                                       std::to_string(breach.record) + ", " + (breach.animList ? "anim" : "build") +
                                       " operation " + std::to_string(breach.operation) + ": ";
    return where + breach.message + "; --no-limits builds it anyway";
}

bool sceneLimitsEnabled() { return limitsEnabled; }
void setSceneLimitsEnabled(bool enabled) { limitsEnabled = enabled; }

int checkSceneLimits(const std::string& path, std::string_view sceneText, const scenetext::SceneDocument& document,
                     std::ostream& err) {
    if (!limitsEnabled) return 0;
    const auto breach = findLimitBreach(document);
    if (!breach) return 0;
    err << describeBreach(path, sceneText, *breach) << '\n';
    return 1;
}

}  // namespace orvane::tool
