// The authoring forms of scene text (node names, musical time, includes, named values and
// keys that carry over) compile to exactly the bytes of the plain positional, seconds-only,
// single-file scene they stand for; their mistakes are errors naming the file and the place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scene_text/scene_text.h"

namespace orvane::scenetext {
namespace {

using Files = std::map<std::string, std::string>;

// Reads `files` by path, as the include reader.
SourceReader readerOf(const Files& files) {
    // The reader holds the map by reference, so the map must outlive every compile that uses it.
    // For a missing path it fills `error` and returns false, and that text ends up in the compile
    // error (see "No such file or directory" below).
    return [&files](const std::string& path, std::string& text, std::string& error) {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = "No such file or directory";
            return false;
        }
        text = it->second;
        return true;
    };
}

// Compiles `files["demo/main.txt"]`, its includes read from `files`.
CompileResult compileFiles(const Files& files) {
    // Include paths resolve against the including file's path: from "demo/main.txt",
    // "parts/intro.txt" is read as "demo/parts/intro.txt", and "../common/tail.txt" inside that
    // file becomes "demo/common/tail.txt".
    return compileSceneSource(files.at("demo/main.txt"), "demo/main.txt", readerOf(files));
}

// A failed compile is reported but does not stop the test; writeSceneScript still runs, so the
// byte comparison fails as well.
std::vector<std::byte> bytesOf(const CompileResult& result) {
    EXPECT_TRUE(result.ok) << formatTextError(result.error, "?");
    return writeSceneScript(result.document);
}

// One authored scene and the plain single-file text it must equal byte for byte.
struct SamePair {
    const char* what;
    Files authored;
    std::string plain;
};

// Names become indexes within their own category, in file order, wherever the name is declared:
// @near is camera 0 and @far camera 1, @glow texture 1. @capture is written as -2 and @none as -1,
// and a name may be used before its node appears.
std::vector<SamePair> samePairs() {
    // Bars count from 1:1 at the offset. At bpm 126.316 a beat is 60/126.316 ≈ 0.4749992 s, so
    // 17:1 is 64 beats, about 30.39995 s, plus 0.95, which gives 31.34995. 0:1 lies 4 beats before
    // the offset. In 3/4 at 120 bpm with offset 1, 2:1 is 3 beats, 1.5 s, giving 2.5. A let may
    // hold a bar time: 5:1 at 120 bpm is 8. With carry the key kind is not carried: only key 0
    // stays step.
    return {
        {"names before and after their nodes, in every reference parameter",
         {{"demo/main.txt",
           "clock { anim { CLOCK_CAMERA animated key 0 step camera=@far key 4 step camera=@near } }\n"
           "texture @rust { build { TEX_FILL red=9 } }\n"
           "texture @glow { build { TEX_GLOW red=1 } }\n"
           "mesh @ground { build { MESH_GRID columns=2 MESH_DISPLACE texture=@glow amount=3 } }\n"
           "mesh @rock { anim { MESH_TEXTURES base_texture=@rust second_texture=@capture MESH_PARENT parent=@ground } }\n"
           "mesh { anim { MESH_INSTANCE mesh=@rock MESH_TEXTURES base_texture=@none } }\n"
           "camera @near { anim { CAM_OVERLAY texture=@glow CAM_BACKGROUND texture=@rust } }\n"
           "camera @far { }\n"
           "particles { build { PART_TEXTURE texture=@glow } }\n"}},
         "clock { anim { CLOCK_CAMERA animated key 0 step camera=1 key 4 step camera=0 } }\n"
         "texture { build { TEX_FILL red=9 } }\n"
         "texture { build { TEX_GLOW red=1 } }\n"
         "mesh { build { MESH_GRID columns=2 MESH_DISPLACE texture=1 amount=3 } }\n"
         "mesh { anim { MESH_TEXTURES base_texture=0 second_texture=-2 MESH_PARENT parent=0 } }\n"
         "mesh { anim { MESH_INSTANCE mesh=1 MESH_TEXTURES base_texture=-1 } }\n"
         "camera { anim { CAM_OVERLAY texture=1 CAM_BACKGROUND texture=0 } }\n"
         "camera { }\n"
         "particles { build { PART_TEXTURE texture=1 } }\n"},
        {"bars and beats in start, end and key times, rounded to the nearest float",
         {{"demo/main.txt",
           "tempo bpm=126.316 offset=0.95\n"
           "mesh start=1:1 end=73:4.75 { anim { MESH_TRANSFORM animated key 17:1 x=1 key 33:2.5 x=2 } }\n"
           "light start=0:1 end=2.5 { }\n"}},
         "mesh start=0.949999988 end=139.531021 { anim { MESH_TRANSFORM animated key 31.3499489 x=1 key "
         "62.4623985 x=2 } }\n"
         "light start=-0.949996829 end=2.5 { }\n"},
        {"a tempo in 3/4 with a whole-number beat length",
         {{"demo/main.txt", "tempo bpm=120 offset=1 beats_per_bar=3\nlight start=2:1 end=3:2.5 { }\n"}},
         "light start=2.5 end=4.75 { }\n"},
        {"includes in place, relative to the including file, names shared across files",
         {{"demo/main.txt",
           "texture @a { }\ninclude \"parts/intro.txt\"\nmesh { anim { MESH_TEXTURES base_texture=@b } }\n"},
          {"demo/parts/intro.txt", "texture @b { }\ninclude \"../common/tail.txt\"\n"},
          {"demo/common/tail.txt", "texture { build { TEX_FILL red=1 } }\nmesh { anim { MESH_PARENT parent=@none } }\n"}},
         "texture { }\ntexture { }\ntexture { build { TEX_FILL red=1 } }\nmesh { anim { MESH_PARENT parent=-1 } }\n"
         "mesh { anim { MESH_TEXTURES base_texture=1 } }\n"},
        {"the same tempo declared in two files",
         {{"demo/main.txt", "tempo bpm=120\ninclude \"part.txt\"\nlight start=2:1 { }\n"},
          {"demo/part.txt", "tempo bpm=120 offset=0\n"}},
         "light start=2 { }\n"},
        {"named values for values, times and names",
         {{"demo/main.txt",
           "tempo bpm=120\nlet far = 2400\nlet drop = 5:1\nlet sky = @sky\n"
           "texture @sky { }\n"
           "camera start=$drop { anim { CAM_FOG fog_end=$far CAM_OVERLAY texture=$sky key $drop alpha=$far } }\n"}},
         "texture { }\ncamera start=8 { anim { CAM_FOG fog_end=2400 CAM_OVERLAY texture=0 key 8 alpha=2400 } }\n"},
        {"carry: keys take what they leave out from the previous key, the first from the operation",
         {{"demo/main.txt",
           "mesh @m { anim { MESH_TRANSFORM animated carry scale_x=10 scale_y=10 scale_z=10\n"
           "  key 0 step x=1 key 2 x=4 y=2 key 4 scale_x=0\n"
           "  MESH_TEXTURES animated carry base_texture=@t key 0 key 1 second_texture=@t } }\n"
           "texture { }\ntexture @t { }\n"}},
         "mesh { anim { MESH_TRANSFORM animated scale_x=10 scale_y=10 scale_z=10\n"
         "  key 0 step x=1 scale_x=10 scale_y=10 scale_z=10 key 2 x=4 y=2 scale_x=10 scale_y=10 scale_z=10\n"
         "  key 4 x=4 y=2 scale_x=0 scale_y=10 scale_z=10\n"
         "  MESH_TEXTURES animated base_texture=1 key 0 base_texture=1 key 1 base_texture=1 second_texture=1 } }\n"
         "texture { }\ntexture { }\n"},
        {"a UTF-8 byte order mark at the start of a file is skipped, in included files too",
         {{"demo/main.txt", "\xEF\xBB\xBFlight start=1 { }\ninclude \"b.txt\"\n"},
          {"demo/b.txt", "\xEF\xBB\xBF" "camera { }\n"}},
         "light start=1 { }\ncamera { }\n"},
        {"without carry a left-out key value stays 0, as before",
         {{"demo/main.txt", "mesh { anim { MESH_TRANSFORM animated scale_x=10 key 0 x=1 key 2 y=1 } }\n"}},
         "mesh { anim { MESH_TRANSFORM animated p6=10 key 0 p0=1 key 2 p1=1 } }\n"},
    };
}

// The plain side goes through compileSceneText, with no file path and no include reader, so only
// the authored side uses includes, names and tempo.
TEST(SceneTextAuthoring, CompilesToTheBytesOfThePlainScene) {
    for (const SamePair& pair : samePairs()) {
        SCOPED_TRACE(pair.what);
        const CompileResult plain = compileSceneText(pair.plain);
        EXPECT_EQ(bytesOf(compileFiles(pair.authored)), bytesOf(plain));
    }
}

TEST(SceneTextAuthoring, BarsRoundOnceToTheNearestFloat) {
    // 0.95 + 64 beats at 126.316 bpm is 31.349949333...: the float nearest to it, not the
    // float of a float sum.
    const CompileResult bars = compileSceneText("tempo bpm=126.316 offset=0.95\nlight start=17:1 { }\n");
    // Written with enough digits that parsing it rounds once to the same float the bar time must
    // reach.
    const CompileResult seconds = compileSceneText("light start=31.349949333417776 { }\n");
    EXPECT_EQ(bytesOf(bars), bytesOf(seconds));
}

// `file` is where the error is reported, which may be an included file rather than the main one;
// line and column count from 1 within that file.
struct ErrorCase {
    const char* what;
    Files files;
    const char* file;
    int line;
    int column;
    const char* message;  // a part of the message
};

// Columns point at the token at fault. In "  anim { MESH_PARENT parent=@nope }" the @ is character
// 29, after two spaces, "anim { " and "MESH_PARENT parent=". Include errors sit at column 9, the
// opening quote after "include ". The 22-length string below keeps its embedded zero byte, where a
// C-string constructor would stop at it.
std::vector<ErrorCase> errorCases() {
    return {
        {"unknown name", {{"demo/main.txt", "mesh {\n  anim { MESH_PARENT parent=@nope }\n}\n"}}, "demo/main.txt", 2, 29,
         "no node is named '@nope'"},
        {"duplicate name",
         {{"demo/main.txt", "texture @a { }\nmesh @a { }\n"}}, "demo/main.txt", 2, 6,
         "'@a' names another node already, at demo/main.txt:1:9"},
        {"name of the wrong kind",
         {{"demo/main.txt", "texture @a { }\nclock { anim { CLOCK_CAMERA camera=@a } }\n"}}, "demo/main.txt", 2, 36,
         "'@a' is a texture (demo/main.txt:1:9); CLOCK_CAMERA camera names a camera"},
        {"name in a parameter that holds a value",
         {{"demo/main.txt", "texture @a { }\nmesh { anim { MESH_TRANSFORM x=@a } }\n"}}, "demo/main.txt", 2, 32,
         "MESH_TRANSFORM x does not name a node"},
        {"capture where it cannot stand",
         {{"demo/main.txt", "camera { anim { CAM_OVERLAY texture=@capture } }\n"}}, "demo/main.txt", 1, 37,
         "the capture texture cannot stand in CAM_OVERLAY texture"},
        {"reserved name", {{"demo/main.txt", "texture @capture { }\n"}}, "demo/main.txt", 1, 9, "reserved"},
        {"bad name", {{"demo/main.txt", "texture @9a { }\n"}}, "demo/main.txt", 1, 9, "is not a name"},
        {"bars without a tempo", {{"demo/main.txt", "light start=1:1 { }\n"}}, "demo/main.txt", 1, 13,
         "no tempo is declared before it"},
        {"beat outside the bar", {{"demo/main.txt", "tempo bpm=120\nlight end=2:5 { }\n"}}, "demo/main.txt", 2, 11,
         "beat 5 is outside the bar: a beat lies from 1 up to, not including, 5 (4 beats to the bar)"},
        {"beats per bar beyond any integer", {{"demo/main.txt", "tempo bpm=120 beats_per_bar=1e10\n"}},
         "demo/main.txt", 1, 29, "beats_per_bar must be a whole number from 1 to 64"},
        {"fractional bar", {{"demo/main.txt", "tempo bpm=120\nlight end=2.5:1 { }\n"}}, "demo/main.txt", 2, 11,
         "not a time in bars"},
        {"tempo without bpm", {{"demo/main.txt", "tempo offset=1\n"}}, "demo/main.txt", 1, 1, "tempo needs bpm="},
        {"a second, different tempo",
         {{"demo/main.txt", "tempo bpm=120\ninclude \"b.txt\"\n"}, {"demo/b.txt", "\n  tempo bpm=121\n"}}, "demo/b.txt",
         2, 3, "a different tempo was declared at demo/main.txt:1:1"},
        {"error inside an included file",
         {{"demo/main.txt", "include \"parts/a.txt\"\n"}, {"demo/parts/a.txt", "texture {\n  build { NOPE }\n}\n"}},
         "demo/parts/a.txt", 2, 11, "unknown texture operation 'NOPE'"},
        {"unknown name used in an included file",
         {{"demo/main.txt", "include \"a.txt\"\n"}, {"demo/a.txt", "mesh { anim { MESH_PARENT parent=@x } }\n"}},
         "demo/a.txt", 1, 34, "no node is named '@x'"},
        {"missing include names the chain",
         {{"demo/main.txt", "include \"a.txt\"\n"}, {"demo/a.txt", "\ninclude \"gone.txt\"\n"}}, "demo/a.txt", 2, 9,
         "cannot include demo/gone.txt: No such file or directory (include chain: demo/main.txt -> demo/a.txt)"},
        {"include cycle names the chain",
         {{"demo/main.txt", "include \"a.txt\"\n"}, {"demo/a.txt", "include \"main.txt\"\n"}}, "demo/a.txt", 1, 9,
         "include cycle: demo/main.txt -> demo/a.txt -> demo/main.txt"},
        {"include without a file name", {{"demo/main.txt", "include a.txt\n"}}, "demo/main.txt", 1, 9,
         "expected the file name in quotes"},
        {"include of a name with a zero byte written as an escape",
         {{"demo/main.txt", "include \"b.txt\\x00junk\"\n"}, {"demo/b.txt", "light { }\n"}}, "demo/main.txt", 1, 9,
         "a file name cannot hold a zero byte"},
        {"include of a name with a zero byte in it",
         {{"demo/main.txt", std::string("include \"b.txt\0junk\"\n", 22)}, {"demo/b.txt", "light { }\n"}},
         "demo/main.txt", 1, 9, "a file name cannot hold a zero byte"},
        {"unknown named value", {{"demo/main.txt", "light start=$x { }\n"}}, "demo/main.txt", 1, 13,
         "no value is named 'x'"},
        {"named value given twice", {{"demo/main.txt", "let x = 1\nlet x = 2\n"}}, "demo/main.txt", 2, 5,
         "'x' is named already at demo/main.txt:1:5"},
        {"named value that is not a value", {{"demo/main.txt", "let x = abc\n"}}, "demo/main.txt", 1, 9,
         "'abc' is not a value"},
    };
}

// Only a part of the message is checked, but file, line and column must match exactly.
TEST(SceneTextAuthoring, ErrorsNameTheFileAndThePlace) {
    for (const ErrorCase& c : errorCases()) {
        SCOPED_TRACE(c.what);
        const CompileResult result = compileFiles(c.files);
        ASSERT_FALSE(result.ok);
        EXPECT_EQ(result.error.file, c.file);
        EXPECT_EQ(result.error.line, c.line);
        EXPECT_EQ(result.error.column, c.column);
        EXPECT_NE(result.error.message.find(c.message), std::string::npos) << "message: " << result.error.message;
    }
}

// Each bound on what includes read, met with small limits; the error is at the include that
// would pass it.
TEST(SceneTextAuthoring, IncludesStopAtTheirLimits) {
    const struct {
        const char* what;
        Files files;
        IncludeLimits limits;
        int line;
        const char* message;
    } cases[] = {
        {"include count",
         {{"demo/main.txt", "include \"a.txt\"\ninclude \"a.txt\"\ninclude \"a.txt\"\n"}, {"demo/a.txt", "\n"}},
         {32, 2, 1000},
         3,
         "more than 2 includes in all"},
        {"bytes of all files together",
         {{"demo/main.txt", "include \"a.txt\"\ninclude \"a.txt\"\n"}, {"demo/a.txt", std::string(30, '#')}},
         {32, 1000, 70},
         2,
         "cannot include demo/a.txt (30 bytes): the scene and its includes would hold more than 70 bytes in all"},
        {"depth",
         {{"demo/main.txt", "include \"a.txt\"\n"},
          {"demo/a.txt", "include \"b.txt\"\n"},
          {"demo/b.txt", "\ninclude \"c.txt\"\n"},
          {"demo/c.txt", "\n"}},
         {3, 1000, 1000},
         2,
         "includes nested more than 3 deep (demo/main.txt -> demo/a.txt -> demo/b.txt -> demo/c.txt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CompileResult result =
            compileSceneSource(c.files.at("demo/main.txt"), "demo/main.txt", readerOf(c.files), c.limits);
        ASSERT_FALSE(result.ok);
        EXPECT_EQ(result.error.line, c.line);
        // Every case fails at the quoted file name after "include ", the include that would go
        // past the limit.
        EXPECT_EQ(result.error.column, 9);
        EXPECT_EQ(result.error.message, c.message);
    }
    // Within the same limits, the same files compile.
    const Files two{{"demo/main.txt", "include \"a.txt\"\ninclude \"a.txt\"\n"}, {"demo/a.txt", "light { }\n"}};
    // Two includes under a count limit of 2 pass: the limit trips only when exceeded, not when
    // reached.
    EXPECT_TRUE(compileSceneSource(two.at("demo/main.txt"), "demo/main.txt", readerOf(two), {32, 2, 1000}).ok);
}

// Thirty small files that each include the next one twice ask for 2^31 includes; a chain of
// 20,000 files overflowed the stack. Both end at once with a one-line error at the include.
TEST(SceneTextAuthoring, IncludeBombsAndDeepChainsEndWithOneLine) {
    // Counts calls to the reader, to show the compile stops near its limit rather than reading the
    // whole tree.
    int reads = 0;
    // Files are named f0, f1, ...; each includes the next. When `twice` is 2 it includes the next
    // twice, so the number of includes doubles with each level; when it is 1 the chain never ends,
    // and only the depth limit can stop it.
    auto generated = [&reads](int twice) -> SourceReader {
        return [&reads, twice](const std::string& path, std::string& text, std::string& error) {
            // A guard so a compile that ignored its limits would still end; it fails this test
            // through its error text.
            if (++reads > 100000) {  // the compile would not have stopped by itself
                error = "stopped by the test";
                return false;
            }
            // The number after the last 'f' is the current file's number ("demo" has no 'f'); n is
            // the next file's number.
            const int n = std::stoi(path.substr(path.find_last_of('f') + 1)) + 1;
            const std::string next = "include \"f" + std::to_string(n) + "\"\n";
            // In the bomb, files past f30 hold only a tempo line; in the chain every file includes
            // the next.
            text = n > 30 && twice == 2 ? "tempo bpm=120\n" : twice == 2 ? next + next : next;
            return true;
        };
    };
    const struct {
        const char* what;
        int twice;
        const char* message;
    } cases[] = {
        {"a bomb: each file includes the next twice", 2, "more than 1000 includes in all"},
        {"a chain of files each including the next", 1,
         "includes nested more than 32 deep (demo/f0 -> demo/f1 -> demo/f2 -> ... (26 more) -> demo/f29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceReader read = generated(c.twice);
        std::string top, ignored;
        // Reads f0 to use as the top-level text, then resets the count so only the compiler's own
        // reads are checked.
        read("demo/f0", top, ignored);
        reads = 0;
        const CompileResult result = compileSceneSource(top, "demo/f0", read);
        ASSERT_FALSE(result.ok);
        // rfind from position 0 returning 0 means the message starts with the expected text.
        EXPECT_EQ(result.error.message.rfind(c.message, 0), 0u) << result.error.message;
        // The depth message shortens the long chain with "... (26 more) ..." so the error stays on
        // one line and under 300 characters.
        EXPECT_EQ(result.error.message.find('\n'), std::string::npos);
        EXPECT_LT(result.error.message.size(), 300u) << result.error.message;
        // 1001 allows the default 1000 includes plus one read.
        EXPECT_LE(reads, 1001);
    }
    // Reading includes takes no stack per level: with the depth and count limits lifted, a
    // 20,000-deep chain compiles.
    const SourceReader chain = [](const std::string& path, std::string& text, std::string&) {
        const int n = std::stoi(path.substr(path.find_last_of('f') + 1)) + 1;
        text = n < 20000 ? "include \"f" + std::to_string(n) + "\"\n" : "light { }\n";
        return true;
    };
    // The top text is passed directly as "demo/f0". The limits allow 30000 deep, 30000 includes
    // and 1 << 20 = 1048576 bytes, far above 20,000 short include lines.
    const CompileResult deep = compileSceneSource("include \"f1\"\n", "demo/f0", chain, {30000, 30000, 1 << 20});
    ASSERT_TRUE(deep.ok) << deep.error.message;
    // The one light from the deepest file reaches the compiled document.
    EXPECT_EQ(deep.document.list(NodeCategory::Light).count(), 1);
}

// With no file path and no reader, compileSceneText turns any include into an error.
TEST(SceneTextAuthoring, TextWithoutAFileCannotInclude) {
    const CompileResult result = compileSceneText("include \"a.txt\"\n");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.error.message.find("cannot include"), std::string::npos) << result.error.message;
}

}  // namespace
}  // namespace orvane::scenetext
