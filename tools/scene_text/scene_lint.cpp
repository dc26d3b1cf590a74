// The lint checks: one function per check, each walking the compiled document and saying
// where (through the source map) the author wrote what it warns about.
#include "scene_text/scene_lint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <tuple>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_node.h"
#include "scene/clock_ops.h"
#include "scene/float_convert.h"
#include "scene_text/frame_cost.h"
#include "scene_text/runaway_limits.h"
#include "scene_text/op_catalog.h"
#include "scene_text/value_format.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
std::string seconds(float t) { return number(t) + " s"; }

// Whether any operation of the list has one of the types (PtrList is no standard range).
bool hasOpType(const PtrList<Operation>& ops, std::initializer_list<std::uint8_t> types) {
    for (const Operation& op : ops)
        for (const std::uint8_t type : types)
            if (op.opType() == type) return true;
    return false;
}
bool onlyOpType(const PtrList<Operation>& ops, std::uint8_t type) {
    for (const Operation& op : ops)
        if (op.opType() != type) return false;
    return true;
}

// Collects warnings with their places.
class Linter {
public:
    explicit Linter(const CompileResult& compiled) : doc_(compiled.document), sources_(compiled.sources) {}

    std::vector<LintWarning> run();

private:
    using NodeList = PtrList<SceneNode>;
    const NodeList& nodes(NodeCategory c) const { return doc_.list(c); }

    void warn(const void* at, std::string check, std::string message) {
        const auto it = sources_.places.find(at);
        TextError place = it != sources_.places.end() ? it->second : TextError{};
        place.message = std::move(message);
        warnings_.push_back({std::move(place), std::move(check)});
    }

    std::string label(NodeCategory category, const Operation& op) const {
        const OpInfo* info = findOp(category, op.opType());
        return info != nullptr ? std::string(info->name) : "op " + std::to_string(op.opType());
    }
    std::string paramName(NodeCategory category, const Operation& op, int i) const {
        const OpInfo* info = findOp(category, op.opType());
        const std::string_view name = info != nullptr ? info->params[static_cast<std::size_t>(i)] : "";
        return name.empty() ? "p" + std::to_string(i) : std::string(name);
    }
    bool given(const void* item, int param) const {
        const auto it = sources_.given.find(item);
        return it != sources_.given.end() && (it->second & (1u << param)) != 0;
    }

    // Calls f(node, op, list) for every operation of every node of a kind (anim list first).
    template <typename F>
    void forEachOp(NodeCategory category, F&& f) const {
        for (const SceneNode& node : nodes(category)) {
            for (const Operation& op : node.animOps) f(node, op, true);
            for (const Operation& op : node.buildOps) f(node, op, false);
        }
    }
    // Calls f(item, words) for an operation's own parameters and then each key's values.
    template <typename F>
    static void forEachValueSet(const Operation& op, F&& f) {
        f(static_cast<const void*>(&op), op.params);
        for (const OpKey& key : op.keys) f(static_cast<const void*>(&key), key.values);
    }

    void checkScaleZero();
    void checkAnimatedOps();
    void checkMeshNormals();
    void checkRenderState();
    void checkTextureAnim();
    void checkText();
    void checkLensAspect();
    void checkReferences();
    void checkParticleTexture();
    void checkUnusedNodes();
    void checkLifetimes();
    void checkRunawayCounts();
    void checkFrameCost();

    const SceneDocument& doc_;
    const SourceMap& sources_;
    std::vector<LintWarning> warnings_;
};

// ---- checks ---------------------------------------------------------------------------

// MESH_TRANSFORM scale is 1 + value / 10; bake and copies scales are (value + 100) / 100.
void Linter::checkScaleZero() {
    forEachOp(NodeCategory::Mesh, [&](const SceneNode&, const Operation& op, bool) {
        const std::uint8_t type = op.opType();
        if (type != MESH_TRANSFORM && type != MESH_BAKE_TRANSFORM && type != MESH_COPIES) return;
        const int first = type == MESH_COPIES ? 9 : 6, last = type == MESH_COPIES ? 9 : 8;
        forEachValueSet(op, [&](const void* item, const ParamWords& words) {
            for (int i = first; i <= last; ++i) {
                const float v = std::bit_cast<float>(words[static_cast<std::size_t>(i)]);
                const float scale = type == MESH_TRANSFORM ? 1.0f + 0.1f * v : (v + 100.0f) / 100.0f;
                if (scale == 0.0f)
                    warn(item, "scale-zero",
                         label(NodeCategory::Mesh, op) + " " + paramName(NodeCategory::Mesh, op, i) + "=" +
                             (type == MESH_TRANSFORM ? "-10" : "-100") + " scales the mesh to 0 on that axis (" +
                             (type == MESH_TRANSFORM ? "scale is 1 + value/10: 0 keeps the size"
                                                     : "scale is 100 + value percent: 0 keeps the size") +
                             ")");
            }
        });
    });
}

void Linter::checkAnimatedOps() {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        forEachOp(category, [&](const SceneNode& node, const Operation& op, bool anim) {
            const std::string name = label(category, op);
            const OpKey* previous = nullptr;
            int steps = 0;
            for (const OpKey& key : op.keys) {
                if (previous != nullptr && key.time < previous->time)
                    warn(&key, "key-order",
                         "key at " + seconds(key.time) + " comes after a key at " + seconds(previous->time) +
                             "; keys are used in the order written, so the one out of order is skipped");
                steps += key.kind == KEY_STEP;
                previous = &key;
            }
            if (!op.animated() || !anim || op.keys.empty()) return;
            if (op.keys.count() == 2 && steps > 0)
                warn(&op, "two-step-keys",
                     name + " has exactly two keys, which always interpolate linearly: 'step' does nothing; add a "
                            "third key to hold a value");
            const OpKey& last = *op.keys.tail();
            // Nothing plays after the demo's end, so a node's end beyond it asks for no key there.
            const float end = std::min(node.endTime, DEMO_END_TIME);
            if (last.time < end && last.values != op.params)
                warn(&last, "last-key",
                     name + "'s last key (" + seconds(last.time) + ") is before the node's end (" + seconds(end) +
                         "): after it the parameters hold the last key's values only when played through; started "
                         "or sought past it they are the operation's own values");
            const bool carried = sources_.carried.contains(&op);
            const bool ownValues = std::ranges::any_of(op.params, [](std::uint32_t w) { return w != 0; });
            if (!carried && ownValues)
                warn(&op, "animated-own-values",
                     name + " is animated: its keys replace its own parameters every frame (write 'carry' to make "
                            "them the first key's defaults)");
        });
    }
}

// Displacing needs smooth normals made before it; a primitive without normals is lit as if it
// faced nowhere (which matters only when the scene has lights).
void Linter::checkMeshNormals() {
    for (const SceneNode& node : nodes(NodeCategory::Mesh)) {
        bool normals = false;
        const Operation* primitive = nullptr;
        auto visit = [&](const Operation& op) {
            const std::uint8_t type = op.opType();
            if (type == MESH_NORMALS) normals = true;
            if (type == MESH_GRID || type == MESH_SPHERE || type == MESH_TUBE || type == MESH_FILE) primitive = &op;
            if (type == MESH_DISPLACE && !normals)
                warn(&op, "displace-without-normals",
                     "MESH_DISPLACE moves points along their normals, and no MESH_NORMALS comes before it: it does "
                     "nothing");
        };
        // The build pass applies the anim list, then the build list.
        for (const Operation& op : node.animOps) visit(op);
        for (const Operation& op : node.buildOps) visit(op);
        if (primitive != nullptr && !normals && !nodes(NodeCategory::Light).empty())
            warn(primitive, "no-normals",
                 label(NodeCategory::Mesh, *primitive) + " makes no normals and no MESH_NORMALS follows: it is lit "
                                                         "as if facing nowhere");
    }
}

// The counts the tools refuse without --no-limits (runaway_limits.h).
void Linter::checkRunawayCounts() {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        forEachOp(static_cast<NodeCategory>(c), [&](const SceneNode&, const Operation& op, bool) {
            if (auto count = runawayCount(static_cast<NodeCategory>(c), op))
                warn(count->key != nullptr ? static_cast<const void*>(count->key) : &op, "runaway-count",
                     count->message + ": render, capture and the other tools refuse it without --no-limits");
        });
}

// The worst frame's triangles and full-screen passes (frame_cost.h); lint has no asset pack, so
// mesh files count nothing here.
void Linter::checkFrameCost() {
    const auto breach = frameCostBreach(worstFrameCost(doc_, {}));
    if (!breach) return;
    warn(nodes(breach->node.category).get(breach->node.position), "frame-cost",
         breach->message + ": render, capture and the other tools refuse it without --no-limits");
}

void Linter::checkRenderState() {
    forEachOp(NodeCategory::Mesh, [&](const SceneNode&, const Operation& op, bool) {
        if (op.opType() == MESH_RENDER_STATE && !given(&op, 3))
            warn(&op, "depth-write",
                 "MESH_RENDER_STATE without depth_write turns depth writes off (write depth_write=1 to keep them, "
                 "depth_write=0 to say it is meant)");
    });
}

void Linter::checkTextureAnim() {
    for (const SceneNode& node : nodes(NodeCategory::Texture))
        if (const Operation* first = node.animOps.head())
            warn(first, "texture-anim",
                 "texture operations in 'anim' run every frame but the texture is uploaded once, after the build: "
                 "they never reach the screen (move them to 'build')");
}

void Linter::checkText() {
    forEachOp(NodeCategory::Mesh, [&](const SceneNode&, const Operation& op, bool) {
        // The last character is dropped, so a text that ends with a space shows all of its letters.
        if (op.opType() == MESH_TEXT && !op.name.ends_with(' '))
            warn(&op, "text-last-character",
                 "3D text draws all but its last character (end the text with a space to show all of it)");
    });
}

void Linter::checkLensAspect() {
    forEachOp(NodeCategory::Camera, [&](const SceneNode&, const Operation& op, bool) {
        if (op.opType() != CAM_LENS) return;
        forEachValueSet(op, [&](const void* item, const ParamWords& words) {
            const float aspect = std::bit_cast<float>(words[10]);
            if (given(item, 10) && std::fabs(aspect - 4.0f / 3.0f) > 0.01f)
                warn(item, "lens-aspect",
                     "CAM_LENS aspect=" + number(aspect) +
                         " holds only on the frame the field of view changes; other frames draw at 4/3");
        });
    });
}

// A position that names no node of the kind the parameter wants (-1 means none on purpose).
void Linter::checkReferences() {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        forEachOp(category, [&](const SceneNode&, const Operation& op, bool) {
            for (int i = 0; i < OP_PARAM_COUNT; ++i) {
                const ReferenceParam* ref = referenceParam(category, op.opType(), i);
                if (ref == nullptr) continue;
                const int count = nodes(ref->target).count();
                forEachValueSet(op, [&](const void* item, const ParamWords& words) {
                    if (!given(item, i)) return;  // only what the author wrote
                    const float v = std::bit_cast<float>(words[static_cast<std::size_t>(i)]);
                    if (v > -3.0f && v < static_cast<float>(count)) {
                        const int k = static_cast<int>(v);  // truncated, as the engine reads it
                        if (k == NO_NODE_POSITION || (k == CAPTURE_TEXTURE_POSITION && ref->capture) ||
                            (k >= 0 && k < count))
                            return;
                    }
                    warn(item, "missing-node",
                         label(category, op) + " " + paramName(category, op, i) + "=" + number(v) + " names no " +
                             std::string(categoryInfo(ref->target).keyword) + " (there are " + std::to_string(count) +
                             ")");
                });
            }
        });
    }
}

// Particles multiply by the texture's alpha; a texture made only by the glow generator has none.
void Linter::checkParticleTexture() {
    forEachOp(NodeCategory::Particles, [&](const SceneNode&, const Operation& op, bool) {
        if (op.opType() != PART_TEXTURE) return;
        // Truncated as the engine reads it (1e10 or NaN names no texture, not undefined behaviour).
        const SceneNode* texture = nodes(NodeCategory::Texture).get(truncToInt32(op.param(0)));
        if (texture == nullptr || (texture->animOps.empty() && texture->buildOps.empty())) return;
        if (onlyOpType(texture->animOps, TEX_GLOW) && onlyOpType(texture->buildOps, TEX_GLOW))
            warn(&op, "particle-alpha",
                 "the particle texture is made by TEX_GLOW alone, whose alpha is 0 everywhere: the particles are "
                 "invisible (TEX_FILL alpha=255 first)");
    });
}

void Linter::checkUnusedNodes() {
    std::set<int> textures, cameras;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        forEachOp(category, [&](const SceneNode&, const Operation& op, bool) {
            for (int i = 0; i < OP_PARAM_COUNT; ++i) {
                const ReferenceParam* ref = referenceParam(category, op.opType(), i);
                if (ref == nullptr || ref->target == NodeCategory::Mesh) continue;
                std::set<int>& used = ref->target == NodeCategory::Texture ? textures : cameras;
                forEachValueSet(op, [&](const void*, const ParamWords& words) {
                    const float v = std::bit_cast<float>(words[static_cast<std::size_t>(i)]);
                    if (v > -1.0f && v < 1e6f) used.insert(static_cast<int>(v));
                });
            }
        });
    }
    int k = 0;
    for (const SceneNode& node : nodes(NodeCategory::Texture)) {
        const bool stores = hasOpType(node.buildOps, {TEX_STORE, TEX_STORE_CLEAR});
        if (!textures.contains(k) && !stores)
            warn(&node, "unused-texture",
                 "texture " + std::to_string(k) + " is used by no mesh, camera or particles and stores nothing");
        ++k;
    }
    if (cameras.empty()) cameras.insert(0);  // without CLOCK_CAMERA the clock shows camera 0
    k = 0;
    for (const SceneNode& node : nodes(NodeCategory::Camera)) {
        if (!cameras.contains(k))
            warn(&node, "unused-camera", "camera " + std::to_string(k) + " is never selected by the clock");
        ++k;
    }
}

// A node is live from start to end, both included; textures are built whatever their times.
void Linter::checkLifetimes() {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        if (category == NodeCategory::Texture) continue;
        for (const SceneNode& node : nodes(category))
            if (node.endTime < node.startTime)
                warn(&node, "lifetime",
                     std::string(categoryInfo(category).keyword) + " ends (" + seconds(node.endTime) +
                         ") before it starts (" + seconds(node.startTime) + "): it is never shown");
    }
}

std::vector<LintWarning> Linter::run() {
    checkScaleZero();
    checkAnimatedOps();
    checkMeshNormals();
    checkRenderState();
    checkTextureAnim();
    checkText();
    checkLensAspect();
    checkReferences();
    checkParticleTexture();
    checkUnusedNodes();
    checkLifetimes();
    checkRunawayCounts();
    checkFrameCost();
    std::ranges::stable_sort(warnings_, [](const LintWarning& a, const LintWarning& b) {
        return std::tie(a.place.file, a.place.line, a.place.column) < std::tie(b.place.file, b.place.line, b.place.column);
    });
    return std::move(warnings_);
}

}  // namespace

std::vector<LintWarning> lintScene(const CompileResult& compiled) { return Linter(compiled).run(); }

std::string formatWarning(const LintWarning& warning, std::string_view file) {
    const std::string_view named = warning.place.file.empty() ? file : std::string_view(warning.place.file);
    return printable(named) + ':' + std::to_string(warning.place.line) + ':' + std::to_string(warning.place.column) +
           ": warning: " + printable(warning.place.message) + " [" + warning.check + "]";
}

std::vector<LintCheck> lintChecks() {
    return {
        {"scale-zero", "a transform, bake or copies scale that makes the mesh 0 on an axis"},
        {"key-order", "a key earlier than the key before it"},
        {"two-step-keys", "exactly two keys with a 'step' (two keys always interpolate linearly)"},
        {"last-key", "an animation's last key before its node's end (seeking past it differs)"},
        {"animated-own-values", "own parameters on an animated operation without 'carry'"},
        {"displace-without-normals", "MESH_DISPLACE before any MESH_NORMALS (it does nothing)"},
        {"no-normals", "a primitive never given normals, in a scene with lights"},
        {"depth-write", "MESH_RENDER_STATE without depth_write (depth writes go off)"},
        {"texture-anim", "texture operations in 'anim' (they never reach the screen)"},
        {"text-last-character", "3D text (it draws all but its last character)"},
        {"lens-aspect", "a CAM_LENS aspect other than 4/3 (holds only when fov changes)"},
        {"missing-node", "a parameter naming a texture, mesh or camera that does not exist"},
        {"particle-alpha", "a particle texture made by TEX_GLOW alone (alpha 0: invisible particles)"},
        {"unused-texture", "a texture no mesh, camera or particles uses and that stores nothing"},
        {"unused-camera", "a camera the clock never selects"},
        {"lifetime", "a node that ends before it starts"},
        {"runaway-count", "a count over the limits the tools refuse without --no-limits"},
        {"frame-cost", "a frame drawing more triangles or full-screen passes than the tools accept"},
    };
}

}  // namespace orvane::scenetext
