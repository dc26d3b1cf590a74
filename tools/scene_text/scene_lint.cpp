// The lint checks of keys, normals, nodes and references, one function per check, each walking
// the compiled document and saying where (through the source map) the author wrote what it
// warns about; and lintScene, which runs every check (lint_context.h lists them).
#include "scene_text/scene_lint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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
#include "scene_text/lint_context.h"
#include "scene_text/op_catalog.h"
#include "scene_text/runaway_limits.h"
#include "scene_text/value_format.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

// Formats a time for messages, e.g. 2.5 as "2.5 s".
std::string seconds(float t) { return shortNumber(t) + " s"; }

// Whether any operation of the list has one of the types (PtrList is no standard range).
bool hasOpType(const PtrList<Operation>& ops, std::initializer_list<std::uint8_t> types) {
    for (const Operation& op : ops)
        for (const std::uint8_t type : types)
            if (op.opType() == type) return true;
    return false;
}
// True for an empty list as well; checkParticleTexture rules out a texture with no operations at
// all before using it.
bool onlyOpType(const PtrList<Operation>& ops, std::uint8_t type) {
    for (const Operation& op : ops)
        if (op.opType() != type) return false;
    return true;
}

}  // namespace

// ---- checks ---------------------------------------------------------------------------

// MESH_TRANSFORM scale is 1 + value / 10; bake and copies scales are (value + 100) / 100.
void checkScaleZero(LintContext& lint) {
    lint.forEachOp(NodeCategory::Mesh, [&](const SceneNode&, const Operation& op, bool) {
        const std::uint8_t type = op.opType();
        if (type != MESH_TRANSFORM && type != MESH_BAKE_TRANSFORM && type != MESH_COPIES) return;
        // MESH_COPIES has one scale parameter, position 9; transform and bake have three,
        // positions 6 to 8.
        const int first = type == MESH_COPIES ? 9 : 6, last = type == MESH_COPIES ? 9 : 8;
        lint.forEachValueSet(op, [&](const void* item, const ParamWords& words) {
            for (int i = first; i <= last; ++i) {
                const float v = std::bit_cast<float>(words[static_cast<std::size_t>(i)]);
                // Example: transform value -10 gives 1 + 0.1 x -10 = 0; bake or copies value -100
                // gives (-100 + 100) / 100 = 0. Only an exact 0 is reported.
                const float scale = type == MESH_TRANSFORM ? 1.0f + 0.1f * v : (v + 100.0f) / 100.0f;
                if (scale == 0.0f)
                    lint.warn(item, "scale-zero",
                              lint.label(NodeCategory::Mesh, op) + " " + lint.paramName(NodeCategory::Mesh, op, i) +
                                  "=" + (type == MESH_TRANSFORM ? "-10" : "-100") +
                                  " scales the mesh to 0 on that axis (" +
                                  (type == MESH_TRANSFORM ? "scale is 1 + value/10: 0 keeps the size"
                                                          : "scale is 100 + value percent: 0 keeps the size") +
                                  ")");
            }
        });
    });
}

void checkAnimatedOps(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        lint.forEachOp(category, [&](const SceneNode& node, const Operation& op, bool anim) {
            const std::string name = lint.label(category, op);
            // Each key is compared with the key just before it, not with the latest time so far.
            const OpKey* previous = nullptr;
            int steps = 0;
            for (const OpKey& key : op.keys) {
                if (previous != nullptr && key.time < previous->time)
                    lint.warn(&key, "key-order",
                              "key at " + seconds(key.time) + " comes after a key at " + seconds(previous->time) +
                                  "; keys are used in the order written, so the one out of order is skipped");
                // Counts 'step' keys for the two-key check below.
                steps += key.kind == KEY_STEP;
                previous = &key;
            }
            // The checks below apply only to animated operations in the anim list that have keys.
            if (!op.animated() || !anim || op.keys.empty()) return;
            if (op.keys.count() == 2 && steps > 0)
                lint.warn(&op, "two-step-keys",
                          name +
                              " has exactly two keys, which always interpolate linearly: 'step' does nothing; add a "
                              "third key to hold a value");
            const OpKey& last = *op.keys.tail();
            // Nothing plays after the demo's end, so a node's end beyond it asks for no key there.
            const float end = std::min(node.endTime, DEMO_END_TIME);
            // No warning when the last key equals the own parameters: then seeking past it gives
            // the same values as playing through.
            if (last.time < end && last.values != op.params)
                lint.warn(&last, "last-key",
                          name + "'s last key (" + seconds(last.time) + ") is before the node's end (" + seconds(end) +
                              "): after it the parameters hold the last key's values only when played through; started "
                              "or sought past it they are the operation's own values");
            const bool carried = lint.carried(op);
            // All-zero own parameters lose nothing when the keys replace them, so only non-zero
            // ones warn.
            const bool ownValues = std::ranges::any_of(op.params, [](std::uint32_t w) { return w != 0; });
            if (!carried && ownValues)
                lint.warn(&op, "animated-own-values",
                          name +
                              " is animated: its keys replace its own parameters every frame (write 'carry' to make "
                              "them the first key's defaults)");
        });
    }
}

// Displacing needs smooth normals made before it; a primitive without normals is lit as if it
// faced nowhere (which matters only when a light lights by direction, or a program lights it).
namespace {

// Whether a light lights by direction: its diffuse or specular colour is not 0 (a light without
// LIGHT_COLOURS keeps its default 0.7 diffuse and 0.6 specular). Ambient light needs no normals.
bool lightsByDirection(const SceneNode& light) {
    // coloured: an enabled LIGHT_COLOURS was seen; directional: any of its words 3 to 8 is
    // non-zero in any applied value set.
    bool coloured = false, directional = false;
    for (const Operation& op : light.animOps) {
        if (!op.enabled() || op.opType() != LIGHT_COLOURS) continue;
        coloured = true;
        LintContext::forEachAppliedValueSet(op, true, [&](const void*, const ParamWords& words) {
            for (int i = 3; i <= 8; ++i) directional = directional || words[static_cast<std::size_t>(i)] != 0;
        });
    }
    // Without LIGHT_COLOURS the non-zero defaults apply, so the light counts as directional.
    return !coloured || directional;
}

// The GLSL programs light by light 0's position whatever its colours.
bool usesProgram(const SceneNode& mesh) {
    // A MESH_SHADER with parameter 0 of at least 1 in either list counts as a program.
    for (const PtrList<Operation>* ops : {&mesh.animOps, &mesh.buildOps})
        for (const Operation& op : *ops)
            if (op.enabled() && op.opType() == MESH_SHADER && op.param(0) >= 1.0f) return true;
    return false;
}

}  // namespace

void checkMeshNormals(LintContext& lint) {
    // One directional light anywhere in the scene is enough for every mesh.
    bool directional = false;
    for (const SceneNode& light : lint.nodes(NodeCategory::Light))
        directional = directional || lightsByDirection(light);
    const bool lights = !lint.nodes(NodeCategory::Light).empty();
    for (const SceneNode& node : lint.nodes(NodeCategory::Mesh)) {
        bool normals = false;
        const Operation* primitive = nullptr;
        // Visit order matters: normals must already be set when a MESH_DISPLACE is visited.
        // primitive keeps the last primitive seen, and normals is set by a MESH_NORMALS anywhere
        // in either list.
        auto visit = [&](const Operation& op) {
            const std::uint8_t type = op.opType();
            if (type == MESH_NORMALS) normals = true;
            if (type == MESH_GRID || type == MESH_SPHERE || type == MESH_TUBE || type == MESH_FILE) primitive = &op;
            if (type == MESH_DISPLACE && !normals)
                lint.warn(
                    &op, "displace-without-normals",
                    "MESH_DISPLACE moves points along their normals, and no MESH_NORMALS comes before it: it does "
                    "nothing");
        };
        // The build pass applies the anim list, then the build list.
        for (const Operation& op : node.animOps) visit(op);
        for (const Operation& op : node.buildOps) visit(op);
        // At most one no-normals warning per mesh, on its last primitive, and only when the scene
        // has lights and either some light is directional or this mesh uses a program.
        if (primitive != nullptr && !normals && lights && (directional || usesProgram(node)))
            lint.warn(primitive, "no-normals",
                      lint.label(NodeCategory::Mesh, *primitive) +
                          " makes no normals and no MESH_NORMALS follows: it is lit "
                          "as if facing nowhere");
    }
}

// The counts the tools refuse without --no-limits (runaway_limits.h).
void checkRunawayCounts(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        lint.forEachOp(static_cast<NodeCategory>(c), [&](const SceneNode&, const Operation& op, bool) {
            // The warning goes on the key holding the runaway value when there is one, otherwise
            // on the operation.
            if (auto count = runawayCount(static_cast<NodeCategory>(c), op))
                lint.warn(count->key != nullptr ? static_cast<const void*>(count->key) : &op, "runaway-count",
                          count->message + ": render, capture and the other tools refuse it without --no-limits");
        });
}

// The worst frame's triangles and full-screen passes (frame_cost.h); lint has no asset pack, so
// mesh files count nothing here.
void checkFrameCost(LintContext& lint) {
    // An empty asset pack is passed, so mesh files add no triangles; the breach names its node by
    // category and position.
    const auto breach = frameCostBreach(worstFrameCost(lint.document(), {}));
    if (!breach) return;
    lint.warn(lint.nodes(breach->node.category).get(breach->node.position), "frame-cost",
              breach->message + ": render, capture and the other tools refuse it without --no-limits");
}

void checkRenderState(LintContext& lint) {
    lint.forEachOp(NodeCategory::Mesh, [&](const SceneNode&, const Operation& op, bool) {
        // Only whether the author wrote parameter 3 matters; its value is not checked.
        if (op.opType() == MESH_RENDER_STATE && !lint.given(&op, 3))
            lint.warn(&op, "depth-write",
                      "MESH_RENDER_STATE without depth_write turns depth writes off (write depth_write=1 to keep them, "
                      "depth_write=0 to say it is meant)");
    });
}

void checkText(LintContext& lint) {
    // For MESH_TEXT, the operation's name holds the text.
    lint.forEachOp(NodeCategory::Mesh, [&](const SceneNode&, const Operation& op, bool) {
        // The last character is dropped, so a text that ends with a space shows all of its letters.
        if (op.opType() == MESH_TEXT && !op.name.ends_with(' '))
            lint.warn(&op, "text-last-character",
                      "3D text draws all but its last character (end the text with a space to show all of it)");
    });
}

void checkLensAspect(LintContext& lint) {
    lint.forEachOp(NodeCategory::Camera, [&](const SceneNode&, const Operation& op, bool) {
        if (op.opType() != CAM_LENS) return;
        lint.forEachValueSet(op, [&](const void* item, const ParamWords& words) {
            // Parameter 10 is the aspect; a tolerance of 0.01 around 4/3 lets 1.333 or 1.34 pass,
            // while 1.78 warns.
            const float aspect = std::bit_cast<float>(words[10]);
            if (lint.given(item, 10) && std::fabs(aspect - 4.0f / 3.0f) > 0.01f)
                lint.warn(item, "lens-aspect",
                          "CAM_LENS aspect=" + shortNumber(aspect) +
                              " holds only on the frame the field of view changes; other frames draw at 4/3");
        });
    });
}

// A position that names no node of the kind the parameter wants (-1 means none on purpose).
void checkReferences(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        lint.forEachOp(category, [&](const SceneNode&, const Operation& op, bool) {
            // Every parameter position is tried; referenceParam says which ones name a node.
            for (int i = 0; i < OP_PARAM_COUNT; ++i) {
                const ReferenceParam* ref = referenceParam(category, op.opType(), i);
                if (ref == nullptr) continue;
                const int count = lint.nodes(ref->target).count();
                lint.forEachValueSet(op, [&](const void* item, const ParamWords& words) {
                    if (!lint.given(item, i)) return;  // only what the author wrote
                    const float v = std::bit_cast<float>(words[static_cast<std::size_t>(i)]);
                    // The range test is done on the float before converting, so huge values and
                    // NaN (which fails both comparisons) go straight to the warning. Example with
                    // 4 nodes: 3.7 truncates to 3 and passes, 4.0 warns, -0.5 truncates to 0 and
                    // passes.
                    if (v > -3.0f && v < static_cast<float>(count)) {
                        const int k = static_cast<int>(v);  // truncated, as the engine reads it
                        if (k == NO_NODE_POSITION || (k == CAPTURE_TEXTURE_POSITION && ref->capture) ||
                            (k >= 0 && k < count))
                            return;
                    }
                    lint.warn(item, "missing-node",
                              lint.label(category, op) + " " + lint.paramName(category, op, i) + "=" + shortNumber(v) +
                                  " names no " + std::string(categoryInfo(ref->target).keyword) + " (there are " +
                                  std::to_string(count) + ")");
                });
            }
        });
    }
}

// Particles multiply by the texture's alpha; a texture made only by the glow generator has none.
void checkParticleTexture(LintContext& lint) {
    lint.forEachOp(NodeCategory::Particles, [&](const SceneNode&, const Operation& op, bool) {
        if (op.opType() != PART_TEXTURE) return;
        // Truncated as the engine reads it (1e10 or NaN names no texture, not undefined behaviour).
        const SceneNode* texture = lint.nodes(NodeCategory::Texture).get(truncToInt32(op.param(0)));
        if (texture == nullptr || (texture->animOps.empty() && texture->buildOps.empty())) return;
        if (onlyOpType(texture->animOps, TEX_GLOW) && onlyOpType(texture->buildOps, TEX_GLOW))
            lint.warn(&op, "particle-alpha",
                      "the particle texture is made by TEX_GLOW alone, whose alpha is 0 everywhere: the particles are "
                      "invisible (TEX_FILL alpha=255 first)");
    });
}

void checkUnusedNodes(LintContext& lint) {
    // Positions referenced anywhere, written or not, so an unwritten parameter 0 counts as using
    // node 0.
    std::set<int> textures, cameras;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        lint.forEachOp(category, [&](const SceneNode&, const Operation& op, bool) {
            for (int i = 0; i < OP_PARAM_COUNT; ++i) {
                const ReferenceParam* ref = referenceParam(category, op.opType(), i);
                // Mesh references are not collected; only textures and cameras are checked for
                // use.
                if (ref == nullptr || ref->target == NodeCategory::Mesh) continue;
                std::set<int>& used = ref->target == NodeCategory::Texture ? textures : cameras;
                lint.forEachValueSet(op, [&](const void*, const ParamWords& words) {
                    const float v = std::bit_cast<float>(words[static_cast<std::size_t>(i)]);
                    // Values in (-1, 1e6) are truncated, so -0.5 counts as 0; negative and huge
                    // values mark nothing.
                    if (v > -1.0f && v < 1e6f) used.insert(static_cast<int>(v));
                });
            }
        });
    }
    int k = 0;
    for (const SceneNode& node : lint.nodes(NodeCategory::Texture)) {
        // A texture that stores is counted as used even when nothing references it.
        const bool stores = hasOpType(node.buildOps, {TEX_STORE, TEX_STORE_CLEAR});
        if (!textures.contains(k) && !stores)
            lint.warn(&node, "unused-texture",
                      lint.nodeLabel(NodeCategory::Texture, node, k) +
                          " is used by no mesh, camera or particles and stores nothing");
        ++k;
    }
    // Without any CLOCK_CAMERA no camera draws at all: no-camera says so once.
    if (cameras.empty()) return;
    k = 0;
    for (const SceneNode& node : lint.nodes(NodeCategory::Camera)) {
        if (!cameras.contains(k))
            lint.warn(&node, "unused-camera",
                      lint.nodeLabel(NodeCategory::Camera, node, k) + " is never selected by the clock");
        ++k;
    }
}

// A node is live from start to end, both included; textures are built whatever their times.
void checkLifetimes(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        // Textures are skipped, as the comment above says they are built whatever their times.
        if (category == NodeCategory::Texture) continue;
        for (const SceneNode& node : lint.nodes(category))
            if (node.endTime < node.startTime)
                lint.warn(&node, "lifetime",
                          std::string(categoryInfo(category).keyword) + " ends (" + seconds(node.endTime) +
                              ") before it starts (" + seconds(node.startTime) + "): it is never shown");
    }
}

std::vector<LintWarning> lintScene(const CompileResult& compiled) {
    LintContext lint(compiled);
    // Each check adds to the context; their order only decides the order of warnings at the same
    // place after the stable sort.
    for (void (*check)(LintContext&) :
         {checkScaleZero,     checkAnimatedOps, checkMeshNormals,     checkRenderState,    checkText,
          checkLensAspect,    checkReferences,  checkParticleTexture, checkUnusedNodes,    checkLifetimes,
          checkRunawayCounts, checkFrameCost,   checkListPlacement,   checkUnusedKeys,     checkOverridden,
          checkCamerasChosen, checkLightLimit,  checkNamedValues,     checkUnusedValues,   checkWordFields,
          checkIgnoredValues, checkResize,      checkTextureZero,     checkShaderTextures, checkTextTexture,
          checkSelfReference})
        check(lint);
    std::vector<LintWarning> warnings = lint.take();
    std::erase_if(warnings, [&](const LintWarning& warning) {
        return std::ranges::any_of(compiled.sources.lintAllowances, [&](const SourceMap::LintAllowance& allowed) {
            return allowed.file == warning.place.file &&
                   (allowed.line == warning.place.line || allowed.line + 1 == warning.place.line) &&
                   std::ranges::find(allowed.checks, warning.check) != allowed.checks.end();
        });
    });
    // An allowance naming no check would silence nothing.
    const std::vector<LintCheck> checks = lintChecks();
    // These warnings are added after the filtering above, so an allowance cannot silence them.
    for (const SourceMap::LintAllowance& allowed : compiled.sources.lintAllowances)
        for (const std::string& name : allowed.checks)
            if (std::ranges::none_of(checks, [&](const LintCheck& check) { return check.name == name; }))
                warnings.push_back({{allowed.line, 1, "'lint: allow' names no check '" + name +
                                                          "' (orvane-tool lint --help lists them)",
                                     allowed.file},
                                    "lint-allow"});
    // Stable, so warnings at the same place keep the order in which the checks produced them.
    std::ranges::stable_sort(warnings, [](const LintWarning& a, const LintWarning& b) {
        return std::tie(a.place.file, a.place.line, a.place.column) <
               std::tie(b.place.file, b.place.line, b.place.column);
    });
    return warnings;
}

std::string formatWarning(const LintWarning& warning, std::string_view file) {
    // A warning with no file of its own is reported under the file passed in.
    const std::string_view named = warning.place.file.empty() ? file : std::string_view(warning.place.file);
    return printable(named) + ':' + std::to_string(warning.place.line) + ':' + std::to_string(warning.place.column) +
           ": warning: " + printable(warning.place.message) + " [" + warning.check + "]";
}

// The names here are what 'lint: allow' comments are checked against; each check reports under one
// of them.
std::vector<LintCheck> lintChecks() {
    return {
        {"scale-zero", "a transform, bake or copies scale that makes the mesh 0 on an axis"},
        {"key-order", "a key earlier than the key before it"},
        {"two-step-keys", "exactly two keys with a 'step' (two keys always interpolate linearly)"},
        {"last-key", "an animation's last key before its node's end (seeking past it differs)"},
        {"animated-own-values", "own parameters on an animated operation without 'carry'"},
        {"unused-keys", "keys never evaluated: in 'build', or without 'animated'"},
        {"build-op-in-anim", "a texture or mesh-making operation in 'anim' (acts once, at the build; keys never show)"},
        {"anim-op-in-build", "an operation in the 'build' list of a light, camera, particles or clock (never applied)"},
        {"overridden", "an operation whose fields a later one of its type sets again (it has no effect)"},
        {"unnamed-value", "a mode parameter given a number none of its names stands for (ops lists them)"},
        {"unused-value", "a value written where its operation ignores it (fog_start with FOG_EXP, ...)"},
        {"word-field-unused", "blend=, smooth or edge= on a texture operation that does not read it"},
        {"ignored-value", "a value the engine ignores: resize size, store slot, shininess outside 0..128"},
        {"resize-erases", "TEX_RESIZE to a new size after drawing (the image is cleared)"},
        {"texture-zero", "a MESH_TEXTURES slot left out (0 is texture 0, not none)"},
        {"shader-textures", "a shader program without the textures (or blending) it reads"},
        {"text-texture", "a base texture on 3D text (no texture coordinates: one texel per glyph)"},
        {"self-reference", "MESH_PARENT or MESH_INSTANCE naming the mesh itself (changes nothing)"},
        {"no-camera", "cameras, but no CLOCK_CAMERA choosing one (nothing is drawn)"},
        {"light-limit", "lights past the seventh (never used)"},
        {"displace-without-normals", "MESH_DISPLACE before any MESH_NORMALS (it does nothing)"},
        {"no-normals", "a primitive never given normals, lit by direction (diffuse, specular or a program)"},
        {"depth-write", "MESH_RENDER_STATE without depth_write (depth writes go off)"},
        {"text-last-character", "3D text (it draws all but its last character)"},
        {"lens-aspect", "a CAM_LENS aspect other than 4/3 (holds only when fov changes)"},
        {"missing-node", "a parameter naming a texture, mesh or camera that does not exist"},
        {"particle-alpha", "a particle texture made by TEX_GLOW alone (alpha 0: invisible particles)"},
        {"unused-texture", "a texture no mesh, camera or particles uses and that stores nothing"},
        {"unused-camera", "a camera the clock never selects"},
        {"lifetime", "a node that ends before it starts"},
        {"runaway-count", "a count over the limits the tools refuse without --no-limits"},
        {"frame-cost", "a frame drawing more triangles or full-screen passes than the tools accept"},
        {"lint-allow", "a '# lint: allow CHECK' comment naming no check"},
    };
}

}  // namespace orvane::scenetext
