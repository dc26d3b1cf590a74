/*
 * Draws a frame's live meshes. meshPass sets the shared GL state. collectMeshEntries splits the
 * live meshes by blend mode into reused lists, recording each mesh's distance from the camera eye.
 * drawSortedMeshes then sorts and draws each list: opaque meshes near to far, then the rest far to
 * near.
 */
#include "render/mesh_pass.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "render/frame.h"
#include "render/frame_context.h"
#include "shading/blend_mode.h"
#include "shading/mesh_material.h"

namespace orvane {

void collectMeshEntries(const NodeRegistry& registry, const ClockNode& clock, const Vec3& eye,
                        std::vector<MeshDrawEntry>& opaque, std::vector<MeshDrawEntry>& blended) {
    const PtrList<SceneNode>& meshes = registry.list(NodeCategory::Mesh);
    const auto n = static_cast<std::size_t>(meshes.count());
    opaque.clear();
    blended.clear();
    // Both lists reserve the full mesh count, so no push_back below reallocates, however the
    // meshes split between them.
    opaque.reserve(n);
    blended.reserve(n);
    for (int i = 0; i < meshes.count(); ++i) {
        auto* mesh = static_cast<MeshNode*>(meshes.get(i));
        if (!clock.isLive(*mesh)) continue;
        const float dx = mesh->position.x - eye.x;
        const float dy = mesh->position.y - eye.y;
        const float dz = mesh->position.z - eye.z;
        // Straight-line distance from the eye to the mesh's position point. With the eye at the
        // origin, a mesh at (3, 4, 0) gets 5.
        const MeshDrawEntry entry{mesh, std::sqrt(dx * dx + dy * dy + dz * dz)};
        (mesh->material.blendMode == SURFACE_OPAQUE ? opaque : blended).push_back(entry);
    }
}

void sortMeshEntries(std::span<MeshDrawEntry> entries, bool nearFirst) {
    if (entries.size() < 2) return;
    bool swapped = true;
    // Passes repeat until one makes no swap. A list already in order costs a single pass of n - 1
    // comparisons; the worst case is quadratic.
    while (swapped) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            const float a = entries[i].distance;
            const float b = entries[i + 1].distance;
            if (nearFirst ? a > b : a < b) {
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
    }
}

void drawSortedMeshes(std::span<MeshDrawEntry> entries, bool nearFirst) {
    sortMeshEntries(entries, nearFirst);
    for (const MeshDrawEntry& entry : entries) {
        bindMeshTextures(entry.mesh->textures[0], entry.mesh->textures[1]);
        applyMaterial(entry.mesh->material);
        entry.mesh->draw();
        restoreMaterial(entry.mesh->material);
    }
}

void meshPass(const FrameContext& frame, const NodeRegistry& registry, const ClockNode& clock) {
    glColor3ub(255, 255, 255);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The state above is set even with no camera, so later passes inherit the same GL state either
    // way.
    if (frame.currentCamera == nullptr || frame.meshLists == nullptr) return;
    MeshDrawLists& lists = *frame.meshLists;
    collectMeshEntries(registry, clock, frame.currentCamera->eye, lists.opaque, lists.blended);
    drawSortedMeshes(lists.opaque, true);
    drawSortedMeshes(lists.blended, false);
}

}  // namespace orvane
