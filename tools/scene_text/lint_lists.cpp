// Lint checks of where operations stand: an operation in a list where it has no effect, keys
// that are never evaluated, an operation whose fields a later one sets again, a scene whose
// clock chooses no camera, and lights past the seven the frame uses.
//
// What the lists do (each node's build, scene/scene_node.h and the node headers): a texture
// applies its build list and then its anim list, a mesh its anim list and then its build list,
// then both are uploaded once; lights, cameras, particle systems and the clock apply only their
// anim list. Afterwards every anim list runs every frame its node is live, after its keys are
// evaluated.
#include <string>

#include "scene/clock_ops.h"
#include "scene_text/lint_context.h"

namespace orvane::scenetext {
namespace {

constexpr int GL_LIGHTS_USED = 7;  // the light pass maps the first seven lights onto GL_LIGHT0..6

bool buildListApplied(NodeCategory category) {
    return category == NodeCategory::Texture || category == NodeCategory::Mesh;
}

// What a build-only operation in anim does, by kind.
std::string buildOpInAnim(NodeCategory category) {
    if (category == NodeCategory::Texture)
        return "acts once, at the build, after the 'build' list and with its own values; the texture is not uploaded "
               "again, so its keys and later frames never show (move it to 'build')";
    return "acts once, at the build, before the 'build' list and with its own values; the mesh is not rebuilt, so "
           "its keys and later frames never show (move it to 'build')";
}

}  // namespace

void checkListPlacement(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        const std::string keyword(categoryInfo(category).keyword);
        lint.forEachOp(category, [&](const SceneNode&, const Operation& op, bool inAnim) {
            if (!op.enabled()) return;
            const OpDoc* doc = findOpDoc(category, op.opType());
            if (!inAnim && !buildListApplied(category))
                lint.warn(&op, "anim-op-in-build",
                          LintContext::label(category, op) + " in 'build' is never applied: a " + keyword +
                              " applies only its 'anim' list (move it there)");
            else if (inAnim && doc != nullptr && doc->list == OpList::Build)
                lint.warn(&op, "build-op-in-anim",
                          LintContext::label(category, op) + " in 'anim' " + buildOpInAnim(category));
        });
    }
}

// Keys are evaluated only for animated operations of the anim list.
void checkUnusedKeys(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        lint.forEachOp(category, [&](const SceneNode&, const Operation& op, bool inAnim) {
            const std::string name = LintContext::label(category, op);
            if (!inAnim && (op.animated() || !op.keys.empty()))
                lint.warn(&op, "unused-keys",
                          name + " in 'build' is never evaluated: 'animated' and keys act only in 'anim'");
            else if (inAnim && !op.animated() && !op.keys.empty())
                lint.warn(&op, "unused-keys", name + " has keys but is not 'animated': they are never evaluated");
        });
    }
}

// Operations that set fields: within one list the last enabled one of a type wins, and a mesh's
// anim list is applied again every frame before it is drawn, over what its build list set.
void checkOverridden(LintContext& lint) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        for (const SceneNode& node : lint.nodes(category)) {
            auto lastOfType = [](const PtrList<Operation>& ops, const Operation& op) {
                const Operation* last = nullptr;
                for (const Operation& other : ops)
                    if (other.enabled() && other.opType() == op.opType()) last = &other;
                return last;
            };
            auto check = [&](const PtrList<Operation>& ops, bool inAnim) {
                for (const Operation& op : ops) {
                    const OpDoc* doc = findOpDoc(category, op.opType());
                    if (!op.enabled() || doc == nullptr || !doc->replaces) continue;
                    const std::string name = LintContext::label(category, op);
                    const Operation* later = lastOfType(ops, op);
                    const Operation* anim = inAnim ? nullptr : lastOfType(node.animOps, op);
                    if (anim != nullptr)
                        lint.warn(&op, "overridden",
                                  name + " in 'build' has no effect: the " + name + " in 'anim' (" +
                                      lint.placeOf(anim) + ") sets the same fields before every frame");
                    else if (later != &op)
                        lint.warn(&op, "overridden",
                                  name + " has no effect: the later " + name + " (" + lint.placeOf(later) +
                                      ") sets the same fields");
                }
            };
            check(node.animOps, true);
            if (buildListApplied(category)) check(node.buildOps, false);
        }
    }
}

// The frame draws through the camera the clock chose; the clock chooses none until a
// CLOCK_CAMERA of its anim list is applied.
void checkCamerasChosen(LintContext& lint) {
    const SceneNode* firstCamera = lint.nodes(NodeCategory::Camera).head();
    if (firstCamera == nullptr) return;
    for (const SceneNode& clock : lint.nodes(NodeCategory::Clock))
        for (const Operation& op : clock.animOps)
            if (op.enabled() && op.opType() == CLOCK_CAMERA) return;
    lint.warn(firstCamera, "no-camera",
              "no CLOCK_CAMERA in the clock's 'anim' list chooses a camera, so nothing is drawn (clock { anim { "
              "CLOCK_CAMERA camera=@name } })");
}

void checkLightLimit(LintContext& lint) {
    int k = 0;
    for (const SceneNode& light : lint.nodes(NodeCategory::Light)) {
        if (k >= GL_LIGHTS_USED)
            lint.warn(&light, "light-limit",
                      lint.nodeLabel(NodeCategory::Light, light, k) + " never lights: only the first " +
                          std::to_string(GL_LIGHTS_USED) + " lights are used");
        ++k;
    }
}

}  // namespace orvane::scenetext
