// Parameter descriptions that operations of several kinds share, for the rows of their tables
// (<kind>_ops.h), and the kinds of key. Units are the engine's: distances in 32nds of a world
// unit, colours in 255ths or 256ths of full as each handler divides. A row uses one under its
// own name with named().
#pragma once

#include <array>

#include "scene/op_table.h"

namespace orvane {

// Colours: the handler divides by 256 (256 = full, 255 is a hair under) or by 255 (255 =
// full); values beyond full or below 0 pass through to OpenGL.
inline constexpr OpParam RED_256{"red", "red, 256ths (256 = full)", "0..256", ""};
inline constexpr OpParam GREEN_256{"green", "green, 256ths (256 = full)", "0..256", ""};
inline constexpr OpParam BLUE_256{"blue", "blue, 256ths (256 = full)", "0..256", ""};
inline constexpr OpParam RED_255{"red", "red, 255ths (255 = full)", "0..255", ""};
inline constexpr OpParam GREEN_255{"green", "green, 255ths (255 = full)", "0..255", ""};
inline constexpr OpParam BLUE_255{"blue", "blue, 255ths (255 = full)", "0..255", ""};

inline constexpr OpParam X_32{"x", "x, 32 = 1 world unit", "any", "0"};
inline constexpr OpParam Y_32{"y", "y, 32 = 1 world unit", "any", "0"};
inline constexpr OpParam Z_32{"z", "z, 32 = 1 world unit", "any", "0"};
inline constexpr OpParam ROT_X{"rot_x", "rotation about x, degrees", "-360..360", "0"};
inline constexpr OpParam ROT_Y{"rot_y", "rotation about y, degrees", "-360..360", "0"};
inline constexpr OpParam ROT_Z{"rot_z", "rotation about z, degrees", "-360..360", "0"};
inline constexpr OpParam SCALE_TENTHS{"scale", "scale - 1, in tenths (scale = 1 + value/10)", "-10 (0) .. 90 (10x)",
                                      "0 = 1x"};
inline constexpr OpParam SCALE_PERCENT{"scale", "scale - 100%, in percent (scale = (100 + value)/100)",
                                       "-100 (0) .. 900", "0 = 1x"};

// A rectangle on the screen, in percent of the screen's size.
inline constexpr OpParam SCREEN_X{"x", "left edge, percent of the screen width", "0..100", ""};
inline constexpr OpParam SCREEN_Y{"y", "bottom edge, percent of the screen height", "0..100", ""};
inline constexpr OpParam SCREEN_W{"width", "width, percent of the screen width", "0..100", "100"};
inline constexpr OpParam SCREEN_H{"height", "height, percent of the screen height", "0..100", "100"};

inline constexpr OpParam TEXTURE_REF{"texture", "texture position (or @name); -1 none", "-1, 0..",
                                     "-1 (left out: texture 0)", OpParamRef::Texture};

// The interpolation kinds of a key (operation.cpp), as scene text writes them after the key's
// time. Exactly two keys always interpolate linearly, whatever their kinds; before the first
// key the parameters are the first key's, after the last they keep what they last held.
inline constexpr std::array<OpValue, 3> KEY_KINDS{{
    {KEY_STEP, "step",
     "a jump: holds this key's values after its time up to the next key's time; the segment into it ends as "
     "'local' does"},
    {KEY_LOCAL, "local",
     "the spline does not look past this key: its slope here follows only the segment's own two keys, so it "
     "does not overshoot (any kind but 0 and 2 acts so)"},
    {KEY_SMOOTH, "smooth",
     "the default: a Catmull-Rom spline whose slope at this key follows the keys on both sides (it may "
     "overshoot)"},
}};

}  // namespace orvane
