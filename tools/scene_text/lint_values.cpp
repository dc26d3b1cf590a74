// Lint checks of values: a mode parameter given a number none of its names stands for, a value
// written where its operation ignores it (the rows' needs, texture op-word fields an operation
// does not read), values the engine refuses, a resize that clears what was drawn, and textures
// a mesh's shader or 3D text cannot use as written.
//
// Only what reaches the engine is checked: enabled operations, and of an animated operation in
// 'anim' its keys (its own values are replaced on the first frame).
#include <bit>
#include <cmath>
#include <optional>
#include <string>

#include "mesh/mesh_ops.h"
#include "scene_text/lint_context.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane::scenetext {
namespace {

float valueAt(const ParamWords& words, int i) { return std::bit_cast<float>(words[static_cast<std::size_t>(i)]); }

std::string names(OpValueList values) {
    return values.empty() ? "" : std::string(values[0].name) + ".." + std::string(values[values.size() - 1].name);
}

// Calls f(node, op, item, words) for every enabled operation of a kind and each value set of it
// that reaches the engine.
template <typename F>
void forEachApplied(LintContext& lint, NodeCategory category, F&& f) {
    lint.forEachOp(category, [&](const SceneNode& node, const Operation& op, bool inAnim) {
        if (!op.enabled()) return;
        LintContext::forEachAppliedValueSet(
            op, inAnim, [&](const void* item, const ParamWords& words) { f(node, op, item, words); });
    });
}

template <typename F>
void forEachAppliedOfEveryKind(LintContext& lint, F&& f) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        forEachApplied(lint, category,
                       [&](const SceneNode& node, const Operation& op, const void* item, const ParamWords& words) {
                           f(category, node, op, item, words);
                       });
    }
}

// Whether any applied value set of an operation of `type` in the mesh's lists satisfies test.
template <typename Test>
bool meshHas(const SceneNode& mesh, std::uint8_t type, Test&& test) {
    bool found = false;
    auto visit = [&](const PtrList<Operation>& ops, bool inAnim) {
        for (const Operation& op : ops)
            if (op.enabled() && op.opType() == type)
                LintContext::forEachAppliedValueSet(
                    op, inAnim, [&](const void*, const ParamWords& words) { found = found || test(words); });
    };
    visit(mesh.animOps, true);
    visit(mesh.buildOps, false);
    return found;
}

constexpr OpParams TEXTURES = opParams(MESH_OPS, MESH_TEXTURES);
constexpr OpParams SHADER = opParams(MESH_OPS, MESH_SHADER);
constexpr OpParams RENDER_STATE = opParams(MESH_OPS, MESH_RENDER_STATE);

// What TextureNode::resize, the store slots and OpenGL's shininess accept.
bool edgeAccepted(float v) {
    const auto n = wholeValue(v);
    return n && *n >= 1 && *n <= MAX_TEXTURE_SIZE && (*n & (*n - 1)) == 0;
}
bool slotAccepted(float v) {
    const auto n = wholeValue(v);
    return n && *n >= 0 && *n < STORE_SLOT_COUNT;
}
bool shininessAccepted(float v) { return v >= 0.0f && v <= 128.0f; }

bool namesTexture(const ParamWords& words, int param) {
    const auto k = wholeValue(valueAt(words, param));
    return k && *k != -1;  // -2 is the capture texture; a position past the list is missing-node's
}

}  // namespace

// A mode parameter whose named values are all the engine tells apart: any other number does
// what the row's "others" says.
void checkNamedValues(LintContext& lint) {
    forEachAppliedOfEveryKind(lint, [&](NodeCategory category, const SceneNode&, const Operation& op, const void* item,
                                        const ParamWords& words) {
        const OpDoc* doc = findOpDoc(category, op.opType());
        if (doc == nullptr) return;
        for (int i = 0; i < OP_PARAM_COUNT; ++i) {
            const ParamDoc& p = doc->params[static_cast<std::size_t>(i)];
            if (p.others == nullptr || !lint.given(item, i)) continue;
            const auto k = wholeValue(valueAt(words, i));
            if (k && findValue(p.values, static_cast<int>(*k)) != nullptr) continue;
            lint.warn(item, "unnamed-value",
                      LintContext::label(category, op) + " " + LintContext::paramName(category, op, i) + "=" +
                          shortNumber(valueAt(words, i)) + " is none of " + names(p.values) + ": " + p.others);
        }
        for (const WordField& field : categoryInfo(category).fields) {
            const std::uint32_t value = (op.word >> field.shift) & ((1u << field.width) - 1u);
            if (item != &op || field.others.empty() || findValue(field.values, static_cast<int>(value)) != nullptr)
                continue;
            lint.warn(&op, "unnamed-value",
                      LintContext::label(category, op) + " " + std::string(field.key) + "=" + std::to_string(value) +
                          " is none of " + names(field.values) + ": " + std::string(field.others));
        }
    });
}

// A value written where the row says it has no effect. Keys are interpolated, so a key's value
// can matter between keys where its own need fails: an animated operation is warned about only
// when what the parameter needs stays the same at every key.
void checkUnusedValues(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        lint.forEachOp(category, [&](const SceneNode&, const Operation& op, bool inAnim) {
            const OpDoc* doc = findOpDoc(category, op.opType());
            if (!op.enabled() || doc == nullptr) return;
            const bool keyed = inAnim && op.animated() && !op.keys.empty();
            for (int i = 0; i < OP_PARAM_COUNT; ++i) {
                const auto index = static_cast<std::size_t>(i);
                bool written = false, steady = true;
                const ParamWords* first = nullptr;
                auto look = [&](const void* item, const ParamWords& words) {
                    written = written || (lint.given(item, i) && words[index] != 0);
                    if (first == nullptr) first = &words;
                    const char* needed = doc->params[index].needs.param;
                    const int other = needed != nullptr ? paramIndex(*doc, needed) : -1;
                    if (other >= 0)
                        steady = steady &&
                                 words[static_cast<std::size_t>(other)] == (*first)[static_cast<std::size_t>(other)];
                };
                LintContext::forEachAppliedValueSet(op, inAnim, look);
                const int failed = written && steady && first != nullptr ? failedNeed(*doc, i, *first) : -1;
                if (failed < 0) continue;
                lint.warn(&op, "unused-value",
                          LintContext::label(category, op) + " " + LintContext::paramName(category, op, i) +
                              " has no effect here: it counts " +
                              needText(*doc, doc->params[static_cast<std::size_t>(failed)]) +
                              (keyed ? ", at every key" : ""));
            }
        });
    }
}

// Texture op-word fields on an operation that does not read them.
void checkWordFields(LintContext& lint) {
    const std::span<const WordField> fields = categoryInfo(NodeCategory::Texture).fields;
    lint.forEachOp(NodeCategory::Texture, [&](const SceneNode&, const Operation& op, bool) {
        const OpDoc* doc = findOpDoc(NodeCategory::Texture, op.opType());
        if (!op.enabled() || doc == nullptr) return;
        auto valueOf = [&](std::size_t f) { return (op.word >> fields[f].shift) & ((1u << fields[f].width) - 1u); };
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (valueOf(f) != 0 && ((doc->reads >> f) & 1u) == 0)
                lint.warn(&op, "word-field-unused",
                          LintContext::label(NodeCategory::Texture, op) + " does not read " +
                              std::string(fields[f].key) + ": it has no effect here");
        constexpr std::size_t SMOOTH = 1, EDGE = 2;
        if (valueOf(SMOOTH) != 0 && valueOf(EDGE) != 0 && (doc->reads & READS_EDGE) != 0)
            lint.warn(&op, "word-field-unused",
                      LintContext::label(NodeCategory::Texture, op) +
                          " edge= has no effect with smooth: bilinear sampling always wraps");
    });
}

// Values the engine ignores or OpenGL refuses, leaving things as they were.
void checkIgnoredValues(LintContext& lint) {
    struct Rule {
        NodeCategory category;
        std::uint8_t type;
        const char* param;
        bool (*accepted)(float);
        const char* what;  // what the engine does with another value
    };
    static constexpr Rule rules[] = {
        {NodeCategory::Texture, TEX_RESIZE, "size", edgeAccepted, "is ignored: the edge must be 1, 2, 4 .. 512"},
        {NodeCategory::Texture, TEX_STORE, "slot", slotAccepted, "is ignored: slots are 0..15"},
        {NodeCategory::Texture, TEX_STORE_CLEAR, "slot", slotAccepted, "is ignored: slots are 0..15"},
        {NodeCategory::Texture, TEX_RECALL, "slot", slotAccepted, "is ignored: slots are 0..15"},
        {NodeCategory::Mesh, MESH_COLOURS, "shininess", shininessAccepted,
         "is refused by OpenGL: the previous shininess stays"},
    };
    for (const Rule& rule : rules) {
        const OpDoc* doc = findOpDoc(rule.category, rule.type);
        const int i = doc != nullptr ? paramIndex(*doc, rule.param) : -1;
        forEachApplied(lint, rule.category,
                       [&](const SceneNode&, const Operation& op, const void* item, const ParamWords& words) {
                           if (op.opType() != rule.type || i < 0 || rule.accepted(valueAt(words, i))) return;
                           lint.warn(item, "ignored-value",
                                     LintContext::label(rule.category, op) + " " + rule.param + "=" +
                                         shortNumber(valueAt(words, i)) + " " + rule.what);
                       });
    }
}

// A new size clears the image: what the operations before it drew is lost. The build applies
// the build list and then the anim list.
void checkResize(LintContext& lint) {
    constexpr OpParams RESIZE = opParams(TEXTURE_OPS, TEX_RESIZE);
    for (const SceneNode& node : lint.nodes(NodeCategory::Texture)) {
        std::int64_t size = 256;  // a new texture's edge
        const Operation* drawing = nullptr;
        auto visit = [&](const PtrList<Operation>& ops) {
            for (const Operation& op : ops) {
                if (!op.enabled()) continue;
                if (op.opType() != TEX_RESIZE) {
                    drawing = drawing != nullptr ? drawing : &op;
                    continue;
                }
                const float edge = op.param(RESIZE["size"]);
                if (!edgeAccepted(edge) || *wholeValue(edge) == size) continue;
                const std::int64_t n = *wholeValue(edge);
                if (drawing != nullptr)
                    lint.warn(&op, "resize-erases",
                              "TEX_RESIZE size=" + std::to_string(n) + " clears the image: what " +
                                  LintContext::label(NodeCategory::Texture, *drawing) + " (" + lint.placeOf(drawing) +
                                  ") and the operations after it drew is lost (resize first)");
                size = n;
                drawing = nullptr;
            }
        };
        visit(node.buildOps);
        visit(node.animOps);
    }
}

// A mesh texture slot left out reads 0: texture 0, not none.
void checkTextureZero(LintContext& lint) {
    forEachApplied(lint, NodeCategory::Mesh,
                   [&](const SceneNode&, const Operation& op, const void* item, const ParamWords& words) {
                       if (op.opType() != MESH_TEXTURES || lint.nodes(NodeCategory::Texture).empty()) return;
                       for (const int slot : {TEXTURES["base_texture"], TEXTURES["second_texture"]})
                           if (words[static_cast<std::size_t>(slot)] == 0 && !lint.given(item, slot))
                               lint.warn(item, "texture-zero",
                                         "MESH_TEXTURES " + LintContext::paramName(NodeCategory::Mesh, op, slot) +
                                             " left out is 0: texture 0, not none (write @none for none)");
                   });
}

// The programs read the base texture (all) and the second as a normal map (2-4); program 4's
// see-through faces need alpha blending.
void checkShaderTextures(LintContext& lint) {
    for (const SceneNode& mesh : lint.nodes(NodeCategory::Mesh)) {
        const bool base =
            meshHas(mesh, MESH_TEXTURES, [](const ParamWords& w) { return namesTexture(w, TEXTURES["base_texture"]); });
        const bool second = meshHas(mesh, MESH_TEXTURES,
                                    [](const ParamWords& w) { return namesTexture(w, TEXTURES["second_texture"]); });
        const bool blended = meshHas(mesh, MESH_RENDER_STATE, [](const ParamWords& w) {
            return wholeValue(valueAt(w, RENDER_STATE["blend_mode"])) == SURFACE_ALPHA_BLEND;
        });
        auto visit = [&](const PtrList<Operation>& ops, bool inAnim) {
            for (const Operation& op : ops) {
                if (!op.enabled() || op.opType() != MESH_SHADER) continue;
                LintContext::forEachAppliedValueSet(op, inAnim, [&](const void* item, const ParamWords& words) {
                    const auto kind = wholeValue(valueAt(words, SHADER["program"]));
                    if (!kind || *kind <= SHADER_NONE || *kind >= SHADER_KIND_COUNT) return;
                    const OpValueList kinds =
                        findOpDoc(NodeCategory::Mesh, MESH_SHADER)->params[SHADER["program"]].values;
                    const std::string name(findValue(kinds, static_cast<int>(*kind))->name);
                    if (!base)
                        lint.warn(item, "shader-textures",
                                  name +
                                      " draws with the base texture and the mesh has none (MESH_TEXTURES "
                                      "base_texture=@name)");
                    if (*kind >= SHADER_BUMP && !second)
                        lint.warn(item, "shader-textures",
                                  name + " reads its normal map from the second texture and the mesh has none");
                    if (*kind == SHADER_REFLECT_ALPHA && !blended)
                        lint.warn(item, "shader-textures",
                                  name + " makes faces see-through only with blend_mode=SURFACE_ALPHA_BLEND");
                });
            }
        };
        visit(mesh.animOps, true);
        visit(mesh.buildOps, false);
    }
}

// 3D text has no texture coordinates: a base texture colours each glyph with one texel.
void checkTextTexture(LintContext& lint) {
    for (const SceneNode& mesh : lint.nodes(NodeCategory::Mesh)) {
        bool text = false;
        for (const PtrList<Operation>* ops : {&mesh.animOps, &mesh.buildOps})
            for (const Operation& op : *ops)
                text = text || (op.enabled() && op.opType() == MESH_TEXT && !op.name.empty());
        if (!text) continue;
        auto visit = [&](const PtrList<Operation>& ops, bool inAnim) {
            for (const Operation& op : ops) {
                if (!op.enabled() || op.opType() != MESH_TEXTURES) continue;
                LintContext::forEachAppliedValueSet(op, inAnim, [&](const void* item, const ParamWords& words) {
                    if (namesTexture(words, TEXTURES["base_texture"]))
                        lint.warn(item, "text-texture",
                                  "3D text has no texture coordinates: with a base texture each glyph shows the "
                                  "colour of one texel (often black), not the texture (a second texture, "
                                  "sphere-mapped, does work)");
                });
            }
        };
        visit(mesh.animOps, true);
        visit(mesh.buildOps, false);
    }
}

// A mesh that names itself as its parent or its instance changes nothing.
void checkSelfReference(LintContext& lint) {
    int k = 0;
    for (const SceneNode& mesh : lint.nodes(NodeCategory::Mesh)) {
        for (const PtrList<Operation>* ops : {&mesh.animOps, &mesh.buildOps})
            for (const Operation& op : *ops) {
                if (!op.enabled() || (op.opType() != MESH_PARENT && op.opType() != MESH_INSTANCE)) continue;
                LintContext::forEachValueSet(op, [&](const void* item, const ParamWords& words) {
                    if (wholeValue(valueAt(words, 0)) == k)
                        lint.warn(item, "self-reference",
                                  LintContext::label(NodeCategory::Mesh, op) +
                                      " names the mesh itself: it changes "
                                      "nothing");
                });
            }
        ++k;
    }
}

}  // namespace orvane::scenetext
