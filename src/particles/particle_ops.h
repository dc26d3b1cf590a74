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

inline constexpr OpNeed PULL = needsNonZero("scale");

inline constexpr std::array<ParticleOpDecl, 4> PARTICLE_OPS{{
    {ORVANE_OP(PART_EMITTER),
     applyParticleEmitter,
     "where particles start (they rise along +y) and a turn of the whole cloud about the world origin, not "
     "the emitter",
     {X_32, Y_32, Z_32, ROT_X, ROT_Y, ROT_Z}},
    {ORVANE_OP(PART_SHAPE),
     applyParticleShape,
     "count, motion, size and colour; a change reaches only particles spawned after it (a new count respawns "
     "them all)",
     {{"count", "particles", "0..", "20 before any"},
      {},
      {},
      {"speed", "upward start speed, tenths of a unit per second (each adds up to half again)", "0..", ""},
      {"fade_rate",
       "colour and alpha lost per second, tenths: a particle lives 10/fade_rate s, up to a third less; 0 never "
       "fades",
       "0..", ""},
      {},
      {"half_size", "half the square's edge, 32 = 1 unit", "0..", ""},
      {"spread_x", "width of the start rectangle along x, 32 = 1 unit", "0..", ""},
      {"spread_z", "depth of the start rectangle along z, 32 = 1 unit", "0..", ""},
      RED_256,
      GREEN_256,
      BLUE_256}},
    {ORVANE_OP(PART_TEXTURE),
     applyParticleTexture,
     "the texture of the squares, times their colour, added to the frame by its alpha (black adds nothing)",
     {TEXTURE_REF}},
    {ORVANE_OP(PART_GRAVITY),
     applyParticleGravity,
     "a constant pull, (x, y, z) x scale; it reaches particles spawned after it",
     {needing({"x", "x, tenths of a unit per second squared", "any", "0"}, PULL),
      needing({"y", "y, tenths of a unit per second squared", "any", "0"}, PULL),
      needing({"z", "z, tenths of a unit per second squared", "any", "0"}, PULL),
      {"scale", "multiplies x, y and z; 0 (as before any) is no pull", "any", "1 = as given"}}},
}};
static_assert(opsDenseByType(PARTICLE_OPS));
static_assert(opsDescribed(PARTICLE_OPS));
// A particle system's build is its anim list alone (particle_node.h).
static_assert(opsActIn(PARTICLE_OPS, OpList::Anim));

}  // namespace orvane
