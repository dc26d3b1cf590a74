// The particle system operations, declared once: the type constants, the handler declarations
// and the table of their rows (name, handler, summary and parameters with units). ParticleNode's
// applyOp runs the handler from this table and the scene text catalog and `orvane-tool ops`
// read names and descriptions from it; other types do nothing.
#pragma once

#include <array>
#include <cstdint>

#include "scene/op_params.h"
#include "scene/op_table.h"

namespace orvane {

class ParticleNode;

inline constexpr std::uint8_t PART_EMITTER = 0;
inline constexpr std::uint8_t PART_SHAPE = 1;
inline constexpr std::uint8_t PART_TEXTURE = 2;
inline constexpr std::uint8_t PART_GRAVITY = 3;

void applyParticleEmitter(ParticleNode& system, const Operation& op);
void applyParticleShape(ParticleNode& system, const Operation& op);
void applyParticleTexture(ParticleNode& system, const Operation& op);
void applyParticleGravity(ParticleNode& system, const Operation& op);

using ParticleOpDecl = OpDecl<void (*)(ParticleNode&, const Operation&)>;

inline constexpr std::array<ParticleOpDecl, 4> PARTICLE_OPS{{
    {ORVANE_OP(PART_EMITTER),
     applyParticleEmitter,
     "where particles start and the direction",
     {X_32, Y_32, Z_32, ROT_X, ROT_Y, ROT_Z}},
    {ORVANE_OP(PART_SHAPE),
     applyParticleShape,
     "count, motion, size and colour",
     {{"count", "particles", "0..", ""},
      {},
      {},
      {"speed", "speed, tenths of a unit per second", "0..", ""},
      {"fade_rate", "fade rate, tenths per second", "0..", ""},
      {},
      {"half_size", "half size, 32 = 1 unit", "0..", ""},
      {"spread_x", "spread x, 32 = 1 unit", "0..", ""},
      {"spread_z", "spread z, 32 = 1 unit", "0..", ""},
      RED_256,
      GREEN_256,
      BLUE_256}},
    {ORVANE_OP(PART_TEXTURE), applyParticleTexture, "the particle texture (its alpha shows)", {TEXTURE_REF}},
    {ORVANE_OP(PART_GRAVITY),
     applyParticleGravity,
     "pull on the particles",
     {{"x", "x, tenths of a unit per second squared", "any", "0"},
      {"y", "y, tenths", "any", "0"},
      {"z", "z, tenths", "any", "0"},
      {"scale", "scale", "any", "0"}}},
}};
static_assert(opsDenseByType(PARTICLE_OPS));
static_assert(opsDescribed(PARTICLE_OPS));

}  // namespace orvane
