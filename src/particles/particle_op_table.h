// The particle system operations, declared once: type, name, handler and parameter names.
// ParticleNode's applyOp runs the handler from this table and the scene text catalog takes its
// names from it; other types do nothing.
#pragma once

#include <array>

#include "particles/particle_ops.h"
#include "scene/op_table.h"

namespace orvane {

class ParticleNode;

using ParticleOpDecl = OpDecl<void (*)(ParticleNode&, const Operation&)>;

void applyParticleEmitter(ParticleNode& system, const Operation& op);  // PART_EMITTER
void applyParticleShape(ParticleNode& system, const Operation& op);    // PART_SHAPE
void applyParticleTexture(ParticleNode& system, const Operation& op);  // PART_TEXTURE
void applyParticleGravity(ParticleNode& system, const Operation& op);  // PART_GRAVITY

inline constexpr std::array<ParticleOpDecl, 4> PARTICLE_OPS{{
    {ORVANE_OP(PART_EMITTER), applyParticleEmitter, {{"x", "y", "z", "rot_x", "rot_y", "rot_z"}}},
    {ORVANE_OP(PART_SHAPE),
     applyParticleShape,
     {{"count", "", "", "speed", "fade_rate", "", "half_size", "spread_x", "spread_z", "red", "green", "blue"}}},
    {ORVANE_OP(PART_TEXTURE), applyParticleTexture, {{"texture"}}},
    {ORVANE_OP(PART_GRAVITY), applyParticleGravity, {{"x", "y", "z", "scale"}}},
}};
static_assert(opsDenseByType(PARTICLE_OPS));

}  // namespace orvane
