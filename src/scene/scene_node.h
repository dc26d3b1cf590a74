// SceneNode: the base of the six node classes, and the registry that owns all nodes.
//
// The virtual operations stand in their fixed slot order. A node is live at t when
// startTime <= t <= endTime; a NaN on either side makes it not live.
#pragma once

#include <array>
#include <cstdint>

#include "scene/operation.h"
#include "scene/ptr_list.h"

namespace orvane {

enum class NodeCategory : std::uint8_t {
    Texture = 0,
    Mesh = 1,
    Light = 2,
    Camera = 3,
    Clock = 4,  // the registry's clock list stays empty; the one clock is held apart
    Particles = 5,
};
inline constexpr int NODE_CATEGORY_COUNT = 6;

class SceneNode {
public:
    SceneNode() = default;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    virtual void copyToScratch() {}
    virtual void copyFromScratch() {}
    virtual void applyOp(Operation& op);
    virtual void build() {}
    virtual void clear() {}
    virtual void upload() {}
    virtual void unload() {}
    virtual void draw() {}
    virtual void applyAnimOps();
    virtual void applyBuildOps();
    virtual void update(float t, float dt);
    // Frees the node's own data first (derived classes), then animOps, then buildOps.
    virtual ~SceneNode();

    bool isLiveAt(float t) const { return startTime <= t && t <= endTime; }

    float startTime = 0.0f;  // seconds
    float endTime = 0.0f;    // seconds
    PtrList<Operation> animOps;
    PtrList<Operation> buildOps;
};

// Six lists of nodes in script order, indexed by NodeCategory. Destroyed from category 5
// down to 0, each list from its last node to its first.
class NodeRegistry {
public:
    NodeRegistry() = default;
    NodeRegistry(const NodeRegistry&) = delete;
    NodeRegistry& operator=(const NodeRegistry&) = delete;
    ~NodeRegistry();

    PtrList<SceneNode>& list(NodeCategory category) { return lists_[static_cast<std::size_t>(category)]; }
    const PtrList<SceneNode>& list(NodeCategory category) const { return lists_[static_cast<std::size_t>(category)]; }

private:
    std::array<PtrList<SceneNode>, NODE_CATEGORY_COUNT> lists_;
};

}  // namespace orvane
