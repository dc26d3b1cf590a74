/*
 * Maps each scene-node category to a new default node of its class, returned as an owning
 * SceneNode pointer for the loader. The clock category breaks out of the switch and yields a plain
 * SceneNode.
 */
#include "shell/node_factory.h"

#include "camera/camera_node.h"
#include "mesh/mesh_node.h"
#include "particles/particle_node.h"
#include "shading/light_node.h"
#include "texture/texture_node.h"

namespace orvane {

std::unique_ptr<SceneNode> makeSceneNode(NodeCategory category) {
    switch (category) {
    case NodeCategory::Texture: return std::make_unique<TextureNode>();
    case NodeCategory::Mesh: return std::make_unique<MeshNode>();
    case NodeCategory::Light: return std::make_unique<LightNode>();
    case NodeCategory::Camera: return std::make_unique<CameraNode>();
    case NodeCategory::Particles: return std::make_unique<ParticleNode>();
    case NodeCategory::Clock: break;
    }
    return std::make_unique<SceneNode>();  // never asked for: the clock is held apart
}

}  // namespace orvane
