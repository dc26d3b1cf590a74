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
//
// Authoring conveniences, all resolved here (the binary script has none of them):
//   texture @rust start=0 end=145 { ... }     # a node name: @ then letters, digits, _
//   MESH_TEXTURES base_texture=@rust          # a name where a parameter names a node; the
//                                             # capture texture is @capture, no node @none
//   tempo bpm=126.316 offset=0.95 beats_per_bar=4   # then any time may be BAR:BEAT
//   mesh start=17:1 end=33:1 { ... key 17:2.5 ... }   # (musical_time.h says how it rounds)
//   include "intro.txt"                       # relative to the including file
//   let far = 2400                            # a named value, used as fog_end=$far
//   MESH_TRANSFORM animated carry scale_x=10  # keys give only what changes: a parameter a
//     key 0 x=0                               # key leaves out is the previous key's (the
//     key 4 x=64                              # operation's own for the first key), not 0
//     repeat every=1:0 until=9:1 {            # the keys of its first pass, then again every
//       key 5:1 y=32  key 5:3 y=0             # bar while a pass starts before 9:1 (or
//     }                                       # times=N passes); key_repetition.h
// Names may be used before the node that carries them; tempo and let come before their use.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scene_text/musical_time.h"
#include "scene_text/scene_document.h"

namespace orvane::scenetext {

struct TextError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::string message;
    std::string file;  // the file the place is in; "" for text compiled without a file name
};

// "FILE:LINE:COLUMN: message"; `file` stands in when the error has none.
std::string formatTextError(const TextError& error, std::string_view file);

// Where the records, operations and keys of a compiled document were written, keyed by the
// SceneNode, Operation or OpKey in the document; and the names the nodes were given.
struct SourceMap {
    std::unordered_map<const void*, TextError> places;  // message empty
    std::unordered_map<const void*, std::string> names;  // node -> "rust" (without '@')
    std::unordered_map<const void*, bool> carried;       // operation -> written with `carry`
    std::unordered_map<const void*, std::uint32_t> given;  // operation or key -> bit i: parameter i written
    // "# lint: allow CHECK ..." comments: the checks named need not warn on that line or the next.
    struct LintAllowance {
        std::string file;
        int line = 0;
        std::vector<std::string> checks;
    };
    std::vector<LintAllowance> lintAllowances;
};

struct CompileResult {
    SceneDocument document;
    bool ok = false;
    TextError error;  // when !ok
    SourceMap sources;
    std::optional<Tempo> tempo;        // when the text declares one
    std::vector<std::string> included;  // the files read by include, as resolved, in reading order
};

// The position of the node named `name` (without '@') among the records of its kind, when a
// node of that kind carries the name.
std::optional<int> namedPosition(const CompileResult& compiled, NodeCategory category, std::string_view name);

// Reads the file an include names (the path as resolved) into `text`; false with `error`.
using SourceReader = std::function<bool(const std::string& path, std::string& text, std::string& error)>;

// What one compile reads through `include`, so that a few small files cannot ask for unbounded
// time or memory (thirty 60-byte files that each include the next twice are a billion
// includes). Each include counts, also of a file read before. Measured against the demo's own
// scene (56 KiB in 13 files: an index including a texture file and 11 scenes, one deep), each
// is far above what a production needs: the byte budget is the tool's limit for one scene file, so a
// set of files may hold what one file may.
struct IncludeLimits {
    std::size_t depth = 32;                        // files open at once, the top file counted
    std::size_t count = 1000;                      // includes read in all
    std::size_t bytes = std::size_t{64} << 20;     // bytes of text in all, the top file's counted
};

// Text with no file behind it: `include` is an error.
CompileResult compileSceneText(std::string_view text);
// Text named `file`, whose includes `read` fetches (paths relative to `file`'s directory).
CompileResult compileSceneSource(std::string_view text, const std::string& file, const SourceReader& read,
                                 const IncludeLimits& limits = {});

// Scene text for a document; compiling it gives the same document back.
std::string decompileScene(const SceneDocument& document);

// The text keyword of a category ("texture", ..., "particles").
std::string_view categoryKeyword(NodeCategory category);

}  // namespace orvane::scenetext
