// Scene text and binary scripts round trip without losing a bit: text -> script -> text ->
// script gives the same bytes, and any well-formed script read, decompiled and compiled again
// is written back byte for byte. Also the format's size limits at their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scene_text/scene_document.h"
#include "scene_text/scene_text.h"

namespace orvane::scenetext {
namespace {

using Bytes = std::vector<std::byte>;

// Reports a failure as line:column: message together with the text. It uses EXPECT rather than
// ASSERT, so the document is returned even after a failure and the caller carries on.
SceneDocument compileOrFail(std::string_view text) {
    CompileResult result = compileSceneText(text);
    EXPECT_TRUE(result.ok) << result.error.line << ':' << result.error.column << ": " << result.error.message
                           << "\n--- text ---\n"
                           << text;
    return std::move(result.document);
}

// Reads a script back completely, decompiles it and compiles the text again.
Bytes rewriteThroughText(const Bytes& script, std::string* textOut = nullptr) {
    // The scan must be complete and stop exactly at the script's end, so trailing or unread bytes
    // cannot slip past the comparison.
    DocumentRead read = readSceneDocument(script);
    EXPECT_TRUE(read.scan.complete);
    EXPECT_EQ(read.scan.stopOffset, script.size());
    const std::string text = decompileScene(read.document);
    if (textOut != nullptr) *textOut = text;
    // Returns the bytes of the recompiled document, so callers compare them with the input script.
    return writeSceneScript(compileOrFail(text));
}

// anim picks the node's animOps list and otherwise its buildOps, and the operation at `index` in
// that list is returned.
const Operation& opAt(const SceneDocument& doc, NodeCategory c, int node, bool anim, int index) {
    const SceneNode* n = doc.list(c).get(node);
    EXPECT_NE(n, nullptr);
    const Operation* op = (anim ? n->animOps : n->buildOps).get(index);
    EXPECT_NE(op, nullptr);
    return *op;
}

// ---- text round trips -------------------------------------------------------------------

struct TextCase {
    const char* what;
    const char* text;
};

// Each text exercises one feature. "op 200" and "op 23" give types with no name, while "op 2
// radius=3" names a type by number but still uses a parameter name. bits=0xff380000 sets only bits
// 19-21 and 24-31, which lie outside the type byte, the texture fields (0x0007FF00) and the flags
// (0x00C00000); the mesh value uses bits 8-21 as well because meshes have no fields. Hex values
// give raw float bits: NaNs with payloads, a signalling NaN (0x7f800001) and subnormals.
const TextCase kTextCases[] = {
    {"every node keyword, empty nodes", "texture { }\nmesh { }\nlight { }\ncamera { }\nclock { }\nparticles { }\n"},
    {"anim and build sections, empty sections",
     "mesh start=1 end=2 {\n  anim { MESH_TRANSFORM x=1 }\n  build { MESH_SPHERE radius=3 }\n}\n"
     "camera { anim { } build { } }\n"},
    {"kinds interleaved keep their order within a kind",
     "mesh start=1 { build { MESH_SPHERE radius=1 } }\n"
     "texture start=2 { build { TEX_FILL red=1 } }\n"
     "mesh start=3 { build { MESH_SPHERE radius=3 } }\n"
     "particles { anim { PART_GRAVITY y=-9.81 } }\n"
     "texture start=4 { build { TEX_FILL red=4 } }\n"
     "light { build { LIGHT_POSITION x=1 y=2 z=3 } }\n"},
    {"unnamed types by number, named type by number",
     "texture { build {\n  op 200 p0=1 p11=2\n  op 23\n  op 2 radius=3\n} }\n"
     "camera { anim { op 255 p5=-1 } }\n"},
    {"flags",
     "texture { anim {\n  TEX_FILL disabled animated\n  TEX_INVERT enabled\n  TEX_CLEAR animated\n} }\n"
     "mesh { anim { MESH_TRANSFORM disabled } }\n"},
    {"texture operands by name and by number",
     "texture { build {\n"
     "  TEX_DISC blend=BLEND_ADD smooth edge=EDGE_CLAMP\n"
     "  TEX_RECT blend=11 edge=3\n"
     "  TEX_FILL blend=200 edge=EDGE_MIRROR\n"
     "  TEX_BLUR blend=BLEND_QUOTIENT smooth\n"
     "} }\n"},
    {"spare op-word bits",
     "texture { build { TEX_FILL bits=0xff380000 } }\n"
     "mesh { build { MESH_GRID bits=0xff3fff00 } }\n"},
    {"parameters by name and by position", "texture { build { TEX_RECT x=1 p2=5 width=3 p5=0.5 p11=-2 } }\n"},
    {"special values",
     "light start=-0 end=inf {\n  build {\n"
     "    LIGHT_COLOURS ambient_red=-0 ambient_green=inf ambient_blue=-inf diffuse_red=0x7fc00123\n"
     "      diffuse_green=0x7f800001 diffuse_blue=0x00000005 specular_red=0x80000001 p11=0xffffffff\n"
     "  }\n}\n"
     "mesh start=0x7fc00001 end=-3.4028235e+38 { }\n"},
    {"keys of every kind",
     "mesh { anim {\n  MESH_TRANSFORM animated\n"
     "    key 0 step x=1\n    key 0.5 smooth\n    key 1 local y=2\n    key 2 kind=7 z=3 p11=4\n"
     "    key -0 kind=255 scale_x=0x7fc00123\n    key 0x7f800001 kind=1\n"
     "  MESH_NORMALS\n    key 3\n} }\n"},
    {"names with escapes",
     "texture { build {\n  TEX_IMAGE \"a \\\"quoted\\\" \\\\ path\\nline\\ttab\\xff\\x01#{}=\"\n"
     "  TEX_FILL red=1 \"\"\n  op 99 \"\\x7f\\x80\"\n} }\n"},
    {"named values and numbers near them",
     "mesh { anim {\n  MESH_RENDER_STATE blend_mode=SURFACE_ALPHA_BLEND depth_write=1 cull_mode=1.5\n"
     "  MESH_RENDER_STATE blend_mode=7 cull_mode=-0\n"
     "  MESH_SHADER animated\n    key 0 step program=SHADER_BUMP\n    key 1 program=0x40000001\n"
     "} build { MESH_NORMALS smoothing=NORMALS_SMOOTH } }\n"
     "camera { anim { CAM_FOG mode=FOG_EXP2 } }\n"},
    {"two clock records",
     "clock start=0 end=100 { anim { CLOCK_CAMERA animated\n  key 0 step camera=0\n  key 57.96 step camera=1 } }\n"
     "clock start=100 end=200 { anim { CLOCK_CAMERA camera=2 } }\n"},
    {"comments and blanks anywhere", "# head\ntexture# tight\n{build{TEX_FILL red=1#c\n\"n\"}}\r\n\t\f\v"},
    {"empty text", ""},
};

TEST(SceneTextRoundTrip, TextCompilesDecompilesAndCompilesToTheSameBytes) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.what);
        const Bytes first = writeSceneScript(compileOrFail(c.text));
        std::string decompiled;
        const Bytes second = rewriteThroughText(first, &decompiled);
        EXPECT_EQ(first, second) << "--- decompiled ---\n" << decompiled;
    }
}

// A value is written by name only when it is exactly the float of a named value of its
// parameter; any other word keeps its number.
TEST(SceneTextRoundTrip, DecompileWritesNamedValuesForExactlyTheirWords) {
    // blend_mode=2 must come back as SURFACE_ALPHA_BLEND while 7, which has no name, stays a
    // number. Likewise blend=12 stays a number because the blend names stop at 11.
    std::string text;
    rewriteThroughText(writeSceneScript(compileOrFail(
                           "mesh { anim {\n"
                           "  MESH_RENDER_STATE blend_mode=2 depth_write=1 cull_mode=1.5\n"
                           "  MESH_RENDER_STATE blend_mode=7 cull_mode=-0 depth_write=2\n"
                           "  MESH_SHADER animated\n    key 0 step program=2\n    key 1 local program=0x40000001\n"
                           "} }\n"
                           "camera { anim { CAM_FOG mode=2 } }\n"
                           "texture { build { TEX_DISC blend=3 edge=1 TEX_FILL blend=12 } }\n")),
                       &text);
    // Parameters come out in position order rather than the order typed, so the second state line
    // reads depth_write before cull_mode. 0x40000001 is the float one step above 2.0, printed as
    // 2.0000002, so it does not become SHADER_BUMP (2).
    for (const char* expected :
         {"blend_mode=SURFACE_ALPHA_BLEND depth_write=1 cull_mode=1.5", "blend_mode=7 depth_write=2 cull_mode=-0",
          "key 0 step program=SHADER_BUMP", "key 1 local program=2.0000002", "CAM_FOG mode=FOG_EXP2",
          "TEX_DISC blend=BLEND_ADD edge=EDGE_CLAMP", "TEX_FILL blend=12"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- decompiled ---\n" << text;
}

TEST(SceneTextRoundTrip, CompiledWordsAndValuesAreTheOnesWritten) {
    const SceneDocument doc = compileOrFail(
        "texture start=-0 end=inf { build {\n"
        "  TEX_DISC blend=BLEND_ADD smooth edge=EDGE_CLAMP x=0x7fc00123 p1=0x7f800001 radius=0x00000005\n"
        "  op 200 disabled animated bits=0x01000000 \"a\\\"\\\\\\n\\xff\"\n"
        "} }\n"
        "mesh { anim { MESH_TRANSFORM disabled\n    key 2.5 kind=7 p11=-0\n    key 3 } }\n"
        "clock start=0 end=100 { anim { CLOCK_CAMERA camera=1 } }\n"
        "texture start=1 { }\n"
        "clock start=100 end=200 { }\n");
    ASSERT_EQ(doc.list(NodeCategory::Texture).count(), 2);
    ASSERT_EQ(doc.list(NodeCategory::Clock).count(), 2);
    const SceneNode& tex = *doc.list(NodeCategory::Texture).get(0);
    // -0 compiles to the sign bit alone, 0x80000000, and inf to 0x7F800000.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(tex.startTime), 0x80000000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(tex.endTime), 0x7F800000u);
    EXPECT_EQ(doc.list(NodeCategory::Texture).get(1)->startTime, 1.0f);
    EXPECT_EQ(doc.list(NodeCategory::Clock).get(1)->startTime, 100.0f);

    const Operation& disc = opAt(doc, NodeCategory::Texture, 0, false, 0);
    // The word is the sum of its parts: TEX_DISC's type 2, BLEND_ADD 3 at shift 8, smooth at bit
    // 16, EDGE_CLAMP 1 at shift 17, and 0x00400000, which is set because the operation was not
    // marked disabled.
    EXPECT_EQ(disc.word, 2u | 3u << 8 | 1u << 16 | 1u << 17 | 0x00400000u);
    EXPECT_EQ(disc.params[0], 0x7FC00123u);
    EXPECT_EQ(disc.params[1], 0x7F800001u);
    EXPECT_EQ(disc.params[3], 0x00000005u);
    // Parameter 2 is not named for TEX_DISC (mask 0x1CB) and was not given, so it is left 0.
    EXPECT_EQ(disc.params[2], 0u);

    const Operation& unnamed = opAt(doc, NodeCategory::Texture, 0, false, 1);
    // Type 200, plus 0x00800000 for animated, plus the spare bit given with bits=.
    EXPECT_EQ(unnamed.word, 200u | 0x00800000u | 0x01000000u);  // disabled: no OP_ENABLED
    EXPECT_EQ(unnamed.name, "a\"\\\n\xff");

    const Operation& transform = opAt(doc, NodeCategory::Mesh, 0, true, 0);
    // Disabled and not animated, with type 0, leaves every bit of the word clear.
    EXPECT_EQ(transform.word, 0u);
    ASSERT_EQ(transform.keys.count(), 2);
    EXPECT_EQ(transform.keys.get(0)->time, 2.5f);
    EXPECT_EQ(transform.keys.get(0)->kind, 7);
    EXPECT_EQ(transform.keys.get(0)->values[11], 0x80000000u);
    EXPECT_EQ(transform.keys.get(1)->kind, KEY_SMOOTH);  // a key without a kind is smooth

    // camera=1 is stored as the bits of the float 1.0, not as the integer 1.
    EXPECT_EQ(opAt(doc, NodeCategory::Clock, 0, true, 0).params[0], std::bit_cast<std::uint32_t>(1.0f));

    // A named value compiles to the float of its number, in a key as in the operation.
    const SceneDocument named = compileOrFail(
        "mesh { anim { MESH_RENDER_STATE blend_mode=SURFACE_ALPHA_TEST cull_mode=CULL_ALL\n"
        "  MESH_SHADER animated key 0 program=SHADER_REFLECT_ALPHA } }\n");
    const Operation& state = opAt(named, NodeCategory::Mesh, 0, true, 0);
    // SURFACE_ALPHA_TEST compiles to 1.0 and CULL_ALL to 4.0, and in the key SHADER_REFLECT_ALPHA
    // also compiles to 4.0.
    EXPECT_EQ(state.params[0], std::bit_cast<std::uint32_t>(1.0f));
    EXPECT_EQ(state.params[6], std::bit_cast<std::uint32_t>(4.0f));
    EXPECT_EQ(opAt(named, NodeCategory::Mesh, 0, true, 1).keys.get(0)->values[0], std::bit_cast<std::uint32_t>(4.0f));
}

// ---- binary round trips on generated scripts ----------------------------------------------

// Writes random well-formed scripts straight in the binary layout (see scene/script_reader.h),
// independently of the writer under test.
class ScriptGenerator {
public:
    // A fixed seed for mt19937 makes every run generate the same sequence of scripts.
    explicit ScriptGenerator(std::uint32_t seed) : rng_(seed) {}

    // For each category in turn, the script holds a count byte followed by that many nodes. out_
    // is cleared first, so each call returns one fresh script.
    Bytes script() {
        out_.clear();
        for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
            // Now and then a full block of bare nodes; otherwise a few nodes with operations.
            const bool full = below(60) == 0;
            const int count = full ? 255 : static_cast<int>(below(3));
            byte(static_cast<std::uint8_t>(count));
            for (int i = 0; i < count; ++i) node(full);
        }
        return out_;
    }

private:
    std::uint32_t next() { return rng_(); }
    std::uint32_t below(std::uint32_t n) { return next() % n; }

    // Mostly 0-3, now and then a long list up to the limit.
    int keyCount() { return below(150) == 0 ? static_cast<int>(200 + below(56)) : static_cast<int>(below(4)); }

    void byte(std::uint8_t b) { out_.push_back(std::byte{b}); }
    // Writes a word low byte first, that is, little-endian.
    void word(std::uint32_t w) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(w >> (8 * i)));
    }

    // Any 32-bit word, with the ones text has to take care with made likely.
    std::uint32_t valueWord() {
        // Signed zeros, both infinities, quiet NaNs of either sign, a NaN with a payload, a
        // signalling NaN, all ones, the smallest subnormals, the largest negative subnormal, the
        // largest finite float and the smallest normal.
        static constexpr std::uint32_t kSpecial[] = {
            0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u, 0x7FC00123u,
            0x7F800001u, 0xFFFFFFFFu, 0x00000001u, 0x00000005u, 0x807FFFFFu, 0x7F7FFFFFu, 0x00800000u,
        };
        switch (below(4)) {
        case 0: return kSpecial[below(std::size(kSpecial))];
        // Multiples of 1/8 from -125 to 125, which are exact in binary and short in decimal.
        case 1: return std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<int>(below(2001)) - 1000) / 8.0f);
        default: return next();
        }
    }

    // About 1 in 32 names is 510 or 511 bytes long, at the name limit; about 15 in 32 are empty;
    // the rest are 0-39 bytes. The bytes range over 1-255, so the terminating zero is the only
    // zero.
    void name() {
        const std::uint32_t pick = below(32);
        const std::uint32_t length = pick == 0 ? 511 - below(2) : pick < 16 ? 0 : below(40);
        for (std::uint32_t i = 0; i < length; ++i) byte(static_cast<std::uint8_t>(1 + below(255)));
        byte(0);
    }

    // Layout of one operation: the zero-terminated name, the op word, 12 parameter words, then a
    // key count byte, with each key holding a time word, a kind byte and 12 value words.
    void operation() {
        name();
        // Op word: every bit may be set; half the types are low, where most named types are.
        const std::uint32_t type = below(2) == 0 ? below(26) : next() & 0xFFu;
        // The upper 24 bits are fully random, so flags, field bits and spare bits all occur.
        word((next() & ~0xFFu) | type);
        for (int i = 0; i < 12; ++i) word(valueWord());
        const int keys = keyCount();
        byte(static_cast<std::uint8_t>(keys));
        for (int k = 0; k < keys; ++k) {
            word(valueWord());
            byte(static_cast<std::uint8_t>(next()));
            for (int i = 0; i < 12; ++i) word(valueWord());
        }
    }

    // A node is a start word and an end word followed by two operation lists, each preceded by its
    // count byte. Bare nodes get empty lists.
    void node(bool bare) {
        word(valueWord());
        word(valueWord());
        for (int list = 0; list < 2; ++list) {
            const int ops = bare ? 0 : static_cast<int>(below(3));
            byte(static_cast<std::uint8_t>(ops));
            for (int i = 0; i < ops; ++i) operation();
        }
    }

    std::mt19937 rng_;
    Bytes out_;
};

TEST(SceneTextRoundTrip, GeneratedScriptsComeBackByteForByte) {
    ScriptGenerator generator(20240611u);
    for (int i = 0; i < 300; ++i) {
        const Bytes script = generator.script();
        const Bytes again = rewriteThroughText(script);
        // Finds the first differing offset, so the failure message points at the byte where the
        // output diverges.
        const auto diverge = std::mismatch(script.begin(), script.end(), again.begin(), again.end());
        ASSERT_EQ(again, script) << "script " << i << " (" << script.size() << " bytes) differs from byte "
                                 << (diverge.first - script.begin());
    }
}

// ---- limits -------------------------------------------------------------------------------

std::string textureWithName(const std::string& quotedName) {
    // The opening quote of the name falls at column 29 of this line.
    return "texture { build { TEX_IMAGE \"" + quotedName + "\" } }\n";
}

TEST(SceneTextLimits, NamesUpTo511BytesCompile) {
    struct Case {
        const char* what;
        std::string quoted;
        std::size_t bytes;
    };
    std::string escaped511;
    for (int i = 0; i < 511; ++i) escaped511 += "\\xff";
    // The limit counts decoded bytes, not characters: 511 "\xff" escapes take 2044 characters but
    // decode to 511 bytes, and "\n" decodes to one byte.
    const Case fits[] = {
        {"511 plain bytes", std::string(511, 'a'), 511},
        {"511 escaped bytes", escaped511, 511},
        {"510 bytes and a two-character escape", std::string(510, 'a') + "\\n", 511},
    };
    for (const Case& c : fits) {
        SCOPED_TRACE(c.what);
        const SceneDocument doc = compileOrFail(textureWithName(c.quoted));
        EXPECT_EQ(opAt(doc, NodeCategory::Texture, 0, false, 0).name.size(), c.bytes);
        const Bytes script = writeSceneScript(doc);
        EXPECT_EQ(rewriteThroughText(script), script);
    }
}

TEST(SceneTextLimits, NamesOf512BytesAreRefusedAtTheString) {
    // Both names decode to 512 bytes, one entirely plain and one completed by a single escape.
    const std::string tooLong[] = {std::string(512, 'a'), std::string(511, 'a') + "\\xff"};
    for (const std::string& quoted : tooLong) {
        const CompileResult result = compileSceneText(textureWithName(quoted));
        ASSERT_FALSE(result.ok);
        // The error points at the start of the string rather than at the byte that passed the
        // limit.
        EXPECT_EQ(result.error.line, 1);
        EXPECT_EQ(result.error.column, 29);  // the opening quote
        EXPECT_NE(result.error.message.find("511"), std::string::npos) << result.error.message;
    }
}

// Text with `n` items of one kind, each on its own line, so item n is on line n + 1.
struct CountCase {
    const char* what;
    std::string (*text)(int n);
    const char* message;
};

std::string nodes(int n) {
    std::string t = "# nodes\n";
    for (int i = 0; i < n; ++i) t += "light { }\n";
    return t;
}

std::string operations(int n) {
    std::string t = "mesh { build {\n";
    // Each operation gets a distinct smoothing number.
    for (int i = 0; i < n; ++i) t += "MESH_NORMALS smoothing=" + std::to_string(i) + "\n";
    return t + "} }\n";
}

std::string keys(int n) {
    std::string t = "clock { anim { CLOCK_CAMERA animated\n";
    // Key times 0 to n-1 ascend, and the camera values cycle through 0, 1 and 2.
    for (int i = 0; i < n; ++i) t += "key " + std::to_string(i) + " step camera=" + std::to_string(i % 3) + "\n";
    return t + "} }\n";
}

const CountCase kCountCases[] = {
    {"nodes of one kind", nodes, "more than 255"},
    {"operations in one list", operations, "more than 255"},
    {"keys in one operation", keys, "more than 255"},
};

// 255 items must compile and round trip byte for byte; a 256th must fail at the start of its own
// line, with a message naming the limit.
TEST(SceneTextLimits, CountsUpTo255CompileAndThe256thIsAnError) {
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(c.what);
        const std::string full = c.text(255);
        const SceneDocument doc = compileOrFail(full);
        const Bytes script = writeSceneScript(doc);
        EXPECT_EQ(rewriteThroughText(script), script);

        const CompileResult over = compileSceneText(c.text(256));
        ASSERT_FALSE(over.ok);
        EXPECT_EQ(over.error.line, 257);  // the 256th item
        EXPECT_EQ(over.error.column, 1);
        EXPECT_NE(over.error.message.find(c.message), std::string::npos) << over.error.message;
    }
}

}  // namespace
}  // namespace orvane::scenetext
