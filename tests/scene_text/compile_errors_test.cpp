// Scene text that does not compile: each error names the line and column of the token at
// fault and says what is wrong, and compiling stops at the first one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scene_text/scene_text.h"

namespace orvane::scenetext {
namespace {

// One operation line inside a node of the given kind: the line is line 3 of the text and its
// columns count from the line's first character.
std::string opLine(std::string_view keyword, std::string_view section, std::string_view line) {
    return std::string(keyword) + " {\n  " + std::string(section) + " {\n" + std::string(line) + "\n  }\n}\n";
}
std::string texture(std::string_view line) { return opLine("texture", "build", line); }
std::string mesh(std::string_view line) { return opLine("mesh", "build", line); }
std::string clock(std::string_view line) { return opLine("clock", "anim", line); }

struct ErrorCase {
    const char* what;
    std::string text;
    int line;
    int column;
    const char* message;  // a part of the message
};

std::vector<ErrorCase> errorCases() {
    return {
        // nodes and sections
        {"unknown node keyword", "texture { }\nmesa { }\n", 2, 1, "expected a node"},
        {"string where a node belongs", "\"x\"\n", 1, 1, "found a string"},
        {"missing '{' after the node head", "mesh start=0 end=1\n  anim { }\n}\n", 2, 3,
         "expected '{' to open the node, found 'anim'"},
        {"start given twice", "light start=0 start=1 { }\n", 1, 15, "'start' given twice"},
        {"bad start value", "light start=abc { }\n", 1, 13, "'abc' is not a value"},
        {"unknown section", "texture {\n  setup { }\n}\n", 2, 3, "expected 'anim', 'build' or '}', found 'setup'"},
        {"duplicate anim section", "camera {\n  anim { }\n  build { }\n  anim { }\n}\n", 4, 3, "'anim' given twice"},
        {"stray '}' after the last node", "texture { build { TEX_FILL } }\n}\n", 2, 1, "found '}'"},
        {"end of file after the node head", "mesh start=0", 1, 13, "found the end of the file"},
        {"end of file in a node", "camera {\n  anim { }\n", 3, 1, "found the end of the file"},
        {"end of file in a list", "texture {\n  build {\n    TEX_FILL red=1\n", 4, 1,
         "expected an operation, found the end of the file"},
        {"first error wins", "mesa { }\ntexture { build { NOPE } }\n", 1, 1, "expected a node"},

        // operation types
        {"operation of another kind", texture("MESH_SPHERE radius=1"), 3, 1, "unknown texture operation 'MESH_SPHERE'"},
        {"lower-case word where an operation belongs", texture("key 0"), 3, 1, "expected an operation, found 'key'"},
        {"op type out of range", texture("op 256"), 3, 4, "'256' is not an operation type (0 to 255)"},
        {"op without a number", texture("op"), 4, 3, "expected a type number after 'op'"},

        // parameters and flags
        {"unknown parameter", texture("TEX_FILL red=1 radius=2"), 3, 16, "TEX_FILL has no parameter or flag 'radius'"},
        {"parameter given twice", texture("TEX_FILL red=1 green=2 red=3"), 3, 24, "'red' given twice"},
        {"parameter given by name and position", texture("TEX_FILL red=1 p0=2"), 3, 16, "'p0' given twice"},
        {"flags given twice", texture("TEX_FILL disabled enabled"), 3, 19, "'enabled' given twice"},
        {"parameter without '='", texture("TEX_FILL red 1"), 3, 14, "expected '=' after 'red'"},
        {"parameter without a value", texture("TEX_FILL red="), 4, 3, "expected a value after 'red='"},
        {"stray '='", texture("TEX_FILL = 1"), 3, 10, "unexpected '=' in TEX_FILL"},
        {"value that is a word", texture("TEX_FILL red=abc"), 3, 14, "'abc' is not a value"},
        {"value beyond the float range", texture("TEX_FILL red=1e999"), 3, 14, "'1e999' is not a value"},
        {"hex value of nine digits", texture("TEX_FILL red=0x123456789"), 3, 14, "'0x123456789' is not a value"},
        {"unknown blend name", texture("TEX_DISC blend=BLEND_NOPE"), 3, 16, "'BLEND_NOPE' is not a value of 'blend'"},
        {"unknown named value", mesh("MESH_RENDER_STATE cull_mode=CULL_SIDEWAYS"), 3, 29,
         "'CULL_SIDEWAYS' is not a value of MESH_RENDER_STATE cull_mode (CULL_BACK, CULL_NONE"},
        {"named value of another parameter", mesh("MESH_RENDER_STATE blend_mode=CULL_NONE"), 3, 30,
         "'CULL_NONE' is not a value of MESH_RENDER_STATE blend_mode (SURFACE_OPAQUE"},
        {"name where a plain value belongs", mesh("MESH_GRID columns=CULL_NONE"), 3, 19,
         "MESH_GRID columns has no named values"},
        {"blend number beyond its field", texture("TEX_DISC blend=256"), 3, 16, "(0 to 255)"},
        {"edge number beyond its field", texture("TEX_DISC edge=4"), 3, 15, "'4' is not a value of 'edge' (0 to 3)"},
        {"bits over the blend field", texture("TEX_FILL bits=0x00000100"), 3, 15, "overlaps"},
        {"bits over the enabled flag", mesh("MESH_GRID bits=0x00400000"), 3, 16, "overlaps"},
        {"texture flag on a mesh operation", mesh("MESH_SPHERE smooth"), 3, 13,
         "MESH_SPHERE has no parameter or flag 'smooth'"},

        // strings
        {"unknown escape", texture("TEX_IMAGE \"a\\qb\""), 3, 14, "unknown escape \\q"},
        {"short hex escape", texture("TEX_IMAGE \"a\\x4g\""), 3, 15, "\\x needs two hex digits"},
        {"zero byte in a name", texture("TEX_IMAGE \"a\\x00b\""), 3, 11, "zero byte"},
        {"two names", texture("TEX_IMAGE \"a\" \"b\""), 3, 15, "has a name already"},

        // keys
        {"key without a time", clock("CLOCK_CAMERA animated key step camera=0"), 3, 27, "'step' is not a value"},
        {"key at the end of the list", clock("CLOCK_CAMERA animated key"), 4, 3, "expected the key's time after 'key'"},
        {"key kind out of range", clock("CLOCK_CAMERA key 0 kind=256"), 3, 25, "'256' is not a key kind (0 to 255)"},
        {"unknown key parameter", clock("CLOCK_CAMERA key 0 step radius=1"), 3, 25,
         "CLOCK_CAMERA has no parameter 'radius'"},
        {"key parameter given twice", clock("CLOCK_CAMERA key 0 camera=1 p0=2"), 3, 29, "'p0' given twice"},
    };
}

// The trace carries the whole text, so a failing case shows its input; only a part of the message
// is checked.
TEST(SceneTextErrors, ReportTheLineColumnAndReasonOfTheFirstFault) {
    for (const ErrorCase& c : errorCases()) {
        SCOPED_TRACE(std::string(c.what) + "\n--- text ---\n" + c.text);
        const CompileResult result = compileSceneText(c.text);
        ASSERT_FALSE(result.ok);
        EXPECT_EQ(result.error.line, c.line);
        EXPECT_EQ(result.error.column, c.column);
        EXPECT_NE(result.error.message.find(c.message), std::string::npos) << "message: " << result.error.message;
    }
}

// A string that runs into the end of its line is the token at fault: the error points at its
// opening quote, not at the end of the line where the lexer gave up.
TEST(SceneTextErrors, UnterminatedStringPointsAtItsOpeningQuote) {
    // "TEX_IMAGE " takes columns 1 to 10, so the quote is at 11. In the one-line text, "texture {
    // build { TEX_IMAGE " takes 28 characters, putting the quote at 29.
    const struct {
        std::string text;
        int line;
        int column;
    } cases[] = {
        {texture("TEX_IMAGE \"logo.tga"), 3, 11},           // the line ends
        {"texture { build { TEX_IMAGE \"logo.tga", 1, 29},  // the file ends
    };
    for (const auto& [text, line, column] : cases) {
        SCOPED_TRACE(text);
        const CompileResult result = compileSceneText(text);
        ASSERT_FALSE(result.ok);
        EXPECT_EQ(result.error.line, line);
        EXPECT_EQ(result.error.column, column);
        EXPECT_NE(result.error.message.find("unterminated string"), std::string::npos) << result.error.message;
    }
}

}  // namespace
}  // namespace orvane::scenetext
