// Parameter descriptions that operations of several kinds share, for the rows of their tables
// (<kind>_ops.h). Units are the engine's: distances in 32nds of a world unit, colours in 255ths
// or 256ths of full as each handler divides. A row uses one under its own name with named().
#pragma once

#include "scene/op_table.h"

namespace orvane {

inline constexpr OpParam RED_256{"red", "red, 256ths of full", "0..255", ""};
inline constexpr OpParam GREEN_256{"green", "green, 256ths of full", "0..255", ""};
inline constexpr OpParam BLUE_256{"blue", "blue, 256ths of full", "0..255", ""};
inline constexpr OpParam RED_255{"red", "red, 255ths of full", "0..255", ""};
inline constexpr OpParam GREEN_255{"green", "green, 255ths of full", "0..255", ""};
inline constexpr OpParam BLUE_255{"blue", "blue, 255ths of full", "0..255", ""};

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

inline constexpr OpParam TEXTURE_REF{"texture", "texture position (or @name); -1 none", "-1, 0..", "-1",
                                     OpParamRef::Texture};

}  // namespace orvane
