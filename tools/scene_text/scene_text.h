// The scene text format: what authors write and what the decompiler prints.
//
//   # a comment runs to the end of the line
//   texture start=0 end=20 {                 # one block per node record, in any order;
//     build {                                # records keep their order within a category
//       TEX_FILL red=255 green=128           # parameters by name or p0..p11; omitted ones are 0
//       TEX_DISC blend=BLEND_ADD smooth x=128 y=128 radius=64 red=255
//       TEX_IMAGE "logo.tga"                 # the operation's name text
//     }
//   }
//   clock start=0 end=200 {
//     anim {
//       CLOCK_CAMERA animated                # flags: disabled, animated (enabled by default)
//         key 0     step camera=0            # key TIME [step|smooth|local|kind=N] values...
//         key 57.96 step camera=1
//     }
//   }
//
// Node keywords: texture, mesh, light, camera, clock, particles. Sections: anim (the first
// operation list, applied every frame) and build (the second, applied once at build).
// Operations: the type's name for that node kind, or `op N`. Texture operations also take
// blend=BLEND_* (or a number), smooth, and edge=EDGE_* (or a number); any other op-word bits
// go in bits=0x.... Values: decimal floats, or 0x with up to eight hex digits for a raw word.
// Strings: "..." with \\ \" \n \t \xNN escapes; at most 511 bytes.
#pragma once

#include <string>
#include <string_view>

#include "scene_text/scene_document.h"

namespace orvane::scenetext {

struct TextError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::string message;
};

struct CompileResult {
    SceneDocument document;
    bool ok = false;
    TextError error;  // when !ok
};

CompileResult compileSceneText(std::string_view text);

// Scene text for a document; compiling it gives the same document back.
std::string decompileScene(const SceneDocument& document);

// The text keyword of a category ("texture", ..., "particles").
std::string_view categoryKeyword(NodeCategory category);

}  // namespace orvane::scenetext
