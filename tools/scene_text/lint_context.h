// What every lint check works with (inside tools/scene_text only): the compiled document, its
// source map, the warnings so far, and the walks and labels the checks share. The checks are
// free functions over it, grouped by what they look at (scene_lint.cpp: keys, normals, nodes
// and references; lint_lists.cpp: the list an operation stands in and what it overrides;
// lint_values.cpp: values that have no effect or that the engine ignores).
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "scene_text/op_catalog.h"
#include "scene_text/op_docs.h"
#include "scene_text/scene_lint.h"

namespace orvane::scenetext {

// A value as warnings print it: "%g", so 1.5, 200, 1e+09.
inline std::string shortNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

class LintContext {
public:
    explicit LintContext(const CompileResult& compiled) : doc_(compiled.document), sources_(compiled.sources) {}

    const PtrList<SceneNode>& nodes(NodeCategory c) const { return doc_.list(c); }

    void warn(const void* at, std::string check, std::string message) {
        const auto it = sources_.places.find(at);
        TextError place = it != sources_.places.end() ? it->second : TextError{};
        place.message = std::move(message);
        warnings_.push_back({std::move(place), std::move(check)});
    }
    std::vector<LintWarning> take() { return std::move(warnings_); }

    // "MESH_GRID", or "op 9" for a type without a name.
    static std::string label(NodeCategory category, const Operation& op) {
        const OpInfo* info = findOp(category, op.opType());
        return info != nullptr ? std::string(info->name) : "op " + std::to_string(op.opType());
    }
    static std::string paramName(NodeCategory category, const Operation& op, int i) {
        const OpInfo* info = findOp(category, op.opType());
        const std::string_view name = info != nullptr ? info->params[static_cast<std::size_t>(i)] : "";
        return name.empty() ? "p" + std::to_string(i) : std::string(name);
    }
    // "texture @rust" when the text named the node, else "texture 6".
    std::string nodeLabel(NodeCategory category, const SceneNode& node, int position) const {
        const auto it = sources_.names.find(&node);
        return std::string(categoryInfo(category).keyword) + " " +
               (it != sources_.names.end() ? "@" + it->second : std::to_string(position));
    }
    // Whether the text wrote parameter `param` of an operation or key (not carried, not left out).
    bool given(const void* item, int param) const {
        const auto it = sources_.given.find(item);
        return it != sources_.given.end() && (it->second & (1u << param)) != 0;
    }
    // Whether the operation was written with `carry`.
    bool carried(const Operation& op) const { return sources_.carried.contains(&op); }
    // "FILE:LINE:COLUMN" of an item, or "".
    std::string placeOf(const void* item) const {
        const auto it = sources_.places.find(item);
        if (it == sources_.places.end()) return "";
        return it->second.file + (it->second.file.empty() ? "" : ":") + std::to_string(it->second.line) + ":" +
               std::to_string(it->second.column);
    }

    // Calls f(node, op, inAnim) for every operation of every node of a kind (anim list first).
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
    // The value sets that reach the engine: the keys of an animated operation in anim (its own
    // values only until the first frame), else the operation's own values.
    template <typename F>
    static void forEachAppliedValueSet(const Operation& op, bool inAnim, F&& f) {
        if (inAnim && op.animated() && !op.keys.empty()) {
            for (const OpKey& key : op.keys) f(static_cast<const void*>(&key), key.values);
            return;
        }
        f(static_cast<const void*>(&op), op.params);
    }

private:
    const SceneDocument& doc_;
    const SourceMap& sources_;
    std::vector<LintWarning> warnings_;
};

// The checks, each adding its warnings to the context.
void checkScaleZero(LintContext& lint);
void checkAnimatedOps(LintContext& lint);
void checkMeshNormals(LintContext& lint);
void checkRenderState(LintContext& lint);
void checkText(LintContext& lint);
void checkLensAspect(LintContext& lint);
void checkReferences(LintContext& lint);
void checkParticleTexture(LintContext& lint);
void checkUnusedNodes(LintContext& lint);
void checkLifetimes(LintContext& lint);
void checkRunawayCounts(LintContext& lint);

void checkListPlacement(LintContext& lint);  // build-op-in-anim, anim-op-in-build
void checkUnusedKeys(LintContext& lint);
void checkOverridden(LintContext& lint);
void checkCamerasChosen(LintContext& lint);  // no-camera
void checkLightLimit(LintContext& lint);

void checkNamedValues(LintContext& lint);  // unnamed-value
void checkUnusedValues(LintContext& lint);
void checkWordFields(LintContext& lint);
void checkIgnoredValues(LintContext& lint);
void checkResize(LintContext& lint);
void checkTextureZero(LintContext& lint);
void checkShaderTextures(LintContext& lint);
void checkTextTexture(LintContext& lint);
void checkSelfReference(LintContext& lint);

}  // namespace orvane::scenetext
