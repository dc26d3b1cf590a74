// orvane-tool's asset-pack and texture commands, run in-process: pack, list and unpack round
// trip with the pack's exact bytes; refused names and malformed packs with no output; the
// texture command's TGA (which TEX_IMAGE reads back to the same pixels) and PNG (read back
// with libpng, bottom row last).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orvane_tool/cli/tool_command.h"
#include "texture/pack_test_support.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::readFile;
using test::Result;
using test::run;
using test::writeFile;

// Lets the pack tests write the raw bytes they build with the pack helpers, by forwarding them to
// the text overload as a view over the same memory.
void writeFile(const fs::path& path, const Bytes& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Each test gets its own directory under the test temporary directory, so tests can compare a full
// listing of it against the files they expect.
class TextureToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must live in a writable
        // buffer; the string's data() serves as that buffer.
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_texture_tool_XXXXXX").string();
        // A failed ASSERT in SetUp stops the test before it runs, so no test ever works in a
        // directory that does not exist.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // Directory iteration order is unspecified, so the names are sorted before tests compare them
    // with a literal list.
    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Scene text compiled into the test directory as `name`.
    std::string compile(const std::string& name, std::string_view text) {
        // The source goes beside the output as name + ".txt", which is why "scene.bin.txt" shows
        // up in the listing at the end of the argument test.
        writeFile(path(name + ".txt"), text);
        const Result r = run({"compile", path(name + ".txt"), "-o", path(name)});
        // EXPECT rather than ASSERT, because ASSERT only works in functions that return void and
        // this one returns the path.
        EXPECT_EQ(r.code, 0) << r.err;
        return path(name);
    }

    fs::path dir_;
};

// ---- pack, list, unpack -------------------------------------------------------------------

TEST_F(TextureToolTest, PackListAndUnpackRoundTrip) {
    fs::create_directories(dir_ / "in" / "sub");
    writeFile(dir_ / "in" / "logo.tga", std::string_view("TGA!\0\1", 6));
    writeFile(dir_ / "in" / "sub" / "cube.mesh", std::string_view("mesh"));
    writeFile(dir_ / "in" / "empty", std::string_view());

    // The three inputs sit in two directories, but the pack records only the last path component
    // of each, as the expected bytes below show.
    const Result pack =
        run({"pack", path("in/logo.tga"), path("in/sub/cube.mesh"), path("in/empty"), "-o", path("assets.pak")});
    ASSERT_EQ(pack.code, 0) << pack.err;
    // A successful pack prints nothing on standard output.
    EXPECT_TRUE(pack.out.empty());
    // Each entry is its name, a zero byte, a four-byte size with the low byte first, then the
    // content. So logo.tga takes 9 + 4 + 6 = 19 bytes, cube.mesh 10 + 4 + 4 = 18 and empty 6 + 4 +
    // 0 = 10. The length is given explicitly because the literal holds zero bytes.
    EXPECT_EQ(readFile(path("assets.pak")), std::string("logo.tga\0\6\0\0\0TGA!\0\1"
                                                        "cube.mesh\0\4\0\0\0mesh"
                                                        "empty\0\0\0\0\0",
                                                        19 + 18 + 10));

    const Result list = run({"list", path("assets.pak")});
    EXPECT_EQ(list.code, 0) << list.err;
    // list prints one "name size" line per entry, in pack order.
    EXPECT_EQ(list.out, "logo.tga 6\ncube.mesh 4\nempty 0\n");

    // The target directory out/deeper does not exist yet, so unpack must create every missing
    // level of it.
    const Result unpack = run({"unpack", path("assets.pak"), "-d", path("out/deeper")});
    ASSERT_EQ(unpack.code, 0) << unpack.err;
    EXPECT_EQ(entries(dir_ / "out" / "deeper"), (std::vector<std::string>{"cube.mesh", "empty", "logo.tga"}));
    // Each unpacked file is compared with the file it was packed from.
    for (const auto& [packed, original] :
         {std::pair{"logo.tga", "in/logo.tga"}, {"cube.mesh", "in/sub/cube.mesh"}, {"empty", "in/empty"}})
        EXPECT_EQ(readFile(dir_ / "out" / "deeper" / packed), readFile(path(original))) << packed;
}

// The cases are two inputs with the same last component, "..", a trailing slash that leaves an
// empty name, and a missing file. For the missing file only the path prefix is checked, because
// the rest of the message is the system's wording.
TEST_F(TextureToolTest, PackRefusesRepeatedAndUnusableNamesAndWritesNothing) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    writeFile(dir_ / "a" / "x.tga", std::string_view("1"));
    writeFile(dir_ / "b" / "x.tga", std::string_view("2"));
    const struct {
        std::vector<std::string> files;
        std::string message;
    } cases[] = {
        {{path("a/x.tga"), path("b/x.tga")},
         path("b/x.tga") + ": its name 'x.tga' is already taken by " + path("a/x.tga")},
        {{path("a/x.tga"), path("a/..")}, path("a/..") + ": cannot be packed: '..' names a directory"},
        {{path("a/")}, path("a/") + ": cannot be packed: an empty name"},
        {{path("a/missing.tga")}, path("a/missing.tga") + ": "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"pack"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        args.insert(args.end(), {"-o", path("out.pak")});
        const Result r = run(args);
        EXPECT_EQ(r.code, 1);
        // rfind from position 0 returning 0 means the error text begins with the expected message.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        // Even when earlier inputs were valid, a refused pack leaves no output file.
        EXPECT_FALSE(fs::exists(path("out.pak")));
    }
    // Any temporary file used while writing the pack must be gone too, so only the two input
    // directories remain.
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"a", "b"}));  // no temporary left either
}

TEST_F(TextureToolTest, UnpackAndListRefuseMalformedPacksAndUnpackUnsafeNames) {
    // Builds a pack of well-formed entries, each holding the single byte 'd'. Each one-letter
    // entry therefore takes 1 + 1 + 4 + 1 = 7 bytes, which sets the offsets in the messages below.
    auto packOf = [](std::initializer_list<std::string_view> names) {
        Bytes pack;
        for (const std::string_view name : names) test::appendEntry(pack, name, Bytes{std::byte{'d'}});
        return pack;
    };
    // A 7-byte entry followed by "bbb" with no zero byte: the cut name starts at byte 7 and the
    // file is 10 bytes long.
    Bytes nameCut = packOf({"a"});
    test::appendText(nameCut, "bbb");
    // The name "b" is complete, but only one byte of its four-byte size follows.
    Bytes sizeCut = packOf({"a"});
    test::appendText(sizeCut, std::string("b\0\1", 3));
    Bytes dataCut = packOf({"a"});
    // A second entry that, as its expected message says, declares 9 bytes of content while only 3
    // follow.
    test::appendEntry(dataCut, "b", Bytes(3, std::byte{'d'}), true, 9);
    const struct {
        Bytes pack;
        // An unsafe name is only refused where unpack would turn it into a path; list still reads
        // such packs and exits 0.
        bool listRefuses;  // malformed, not only unsafe for unpack
        std::string message;
    } cases[] = {
        {nameCut, true,
         "byte 7: entry 1's name runs to the end of the file without its zero byte (the file is 10 bytes)"},
        {sizeCut, true, "byte 7: entry 1 ('b') ends inside its size field"},
        {dataCut, true, "byte 7: entry 1 ('b') holds 9 bytes but only 3 follow its size field"},
        {packOf({"ok", "../evil"}), false, "byte 8: entry 1 has an unsafe name: '../evil' is a path, not a file name"},
        {packOf({"a/b"}), false, "byte 0: entry 0 has an unsafe name: 'a/b' is a path"},
        {packOf({".."}), false, "'..' names a directory"},
        {packOf({"."}), false, "'.' names a directory"},
        {packOf({""}), false, "byte 0: entry 0 has an unsafe name: an empty name"},
        {packOf({"x", "y", "x"}), false, "byte 14: entry 2 repeats the name 'x' of entry 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        writeFile(path("bad.pak"), c.pack);
        const Result unpack = run({"unpack", path("bad.pak"), "-d", path("out")});
        EXPECT_EQ(unpack.code, 1);
        // Every unpack error starts with the pack's path, followed by the detail.
        EXPECT_EQ(unpack.err.rfind(path("bad.pak") + ": ", 0), 0u) << unpack.err;
        EXPECT_NE(unpack.err.find(c.message), std::string::npos) << unpack.err;
        // The output directory is not created, which shows unpack checks the whole pack before
        // writing anything.
        EXPECT_FALSE(fs::exists(path("out")));
        // "../evil" relative to out would land at dir_/evil; this confirms nothing was written
        // outside the target directory.
        EXPECT_FALSE(fs::exists(path("evil")));

        const Result list = run({"list", path("bad.pak")});
        // For merely unsafe names list succeeds, so only the malformed cases must exit 1 with
        // empty output.
        EXPECT_EQ(list.code, c.listRefuses ? 1 : 0) << list.err;
        if (c.listRefuses) {
            EXPECT_TRUE(list.out.empty()) << list.out;
        }
    }
}

// ---- texture ------------------------------------------------------------------------------

// A 4 x 4 source image imported into an 8 x 8 texture that the first texture also stores in a
// slot; the second texture recalls it in its anim list, after its own build list imported it.
constexpr std::string_view TWO_TEXTURES =
    "texture start=0 end=1 {\n"
    "  build { TEX_RESIZE size=8 TEX_IMAGE \"src.tga\" TEX_STORE slot=5 }\n"
    "}\n"
    "texture start=0 end=1 {\n"
    "  anim { TEX_RECALL blend=BLEND_ADD slot=5 }\n"
    "  build { TEX_RESIZE size=8 TEX_IMAGE \"src.tga\" }\n"
    "}\n";

// The texture's expected pixel words: the 4 x 4 file image in the corner, times `times`.
std::vector<std::uint32_t> expectedTexture(std::uint32_t times) {
    // Words outside the 4 x 4 corner of the 8 x 8 texture stay zero.
    std::vector<std::uint32_t> pixels(64, 0u);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            const std::uint32_t p = test::filePixel(x, y);
            // With times 1 the file pixel is used unchanged. Otherwise the colour bits are
            // multiplied as one word and alpha is forced to 0xFF. This models the second texture,
            // which adds the recalled slot onto its own import (index 1 gives times 2).
            pixels[y * 8 + x] = times == 1 ? p : (0xFF000000u | (p & 0x00FFFFFFu) * times);  // alpha saturates
        }
    return pixels;
}

// The pixel words of an 8 x 8 TGA written by the texture command, after checking its header.
std::vector<std::uint32_t> tgaPixels(const std::string& file) {
    // 18 header bytes, 64 pixels of 4 bytes (256), then a 26-byte footer.
    EXPECT_EQ(file.size(), 18u + 256u + 26u);
    EXPECT_EQ(file.substr(0, 18), std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x08\0\x08\0\x20\x08", 18));
    EXPECT_EQ(file.substr(18 + 256), std::string("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26));
    std::vector<std::uint32_t> pixels(64);
    // The bound on the file size keeps a short file, already reported by the size check, from
    // being read past its end.
    for (std::size_t i = 0; i < 64 && 18 + 4 * i + 3 < file.size(); ++i)
        for (int b = 0; b < 4; ++b)
            pixels[i] |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[18 + 4 * i + b])) << (8 * b);
    return pixels;
}

TEST_F(TextureToolTest, TextureWritesATgaThatImportsBackToTheSamePixels) {
    writeFile(path("src.tga"), test::tgaFile(4, 4));
    ASSERT_EQ(run({"pack", path("src.tga"), "-o", path("assets.pak")}).code, 0);
    const std::string scene = compile("scene.bin", TWO_TEXTURES);

    // Texture 0 holds the image once and texture 1 holds it twice after the additive recall, hence
    // index + 1.
    for (const std::uint32_t index : {0u, 1u}) {
        SCOPED_TRACE(index);
        const std::string out = path("t" + std::to_string(index) + ".tga");
        const Result r = run({"texture", scene, "--pack", path("assets.pak"), std::to_string(index), "-o", out});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(tgaPixels(readFile(out)), expectedTexture(index + 1));
    }

    // The written file, imported by TEX_IMAGE into a texture of its size, gives the same bytes.
    fs::rename(path("t1.tga"), path("src.tga"));
    ASSERT_EQ(run({"pack", path("src.tga"), "-o", path("again.pak")}).code, 0);
    const std::string reimport =
        compile("reimport.bin", "texture { build { TEX_RESIZE size=8 TEX_IMAGE \"src.tga\" } }");
    // The --pack=VALUE form is used here, while the other tests pass the value as a separate
    // argument.
    const Result r = run({"texture", reimport, "--pack=" + path("again.pak"), "0", "-o", path("again.tga")});
    ASSERT_EQ(r.code, 0) << r.err;
    // The texture built from the written TGA is written back byte for byte, header and footer
    // included.
    EXPECT_EQ(readFile(path("again.tga")), readFile(path("src.tga")));
}

TEST_F(TextureToolTest, TexturePngHasTheTextureSizeAndRowZeroAtTheBottom) {
    writeFile(path("src.tga"), test::tgaFile(4, 4));
    ASSERT_EQ(run({"pack", path("src.tga"), "-o", path("assets.pak")}).code, 0);
    const std::string scene = compile("scene.bin", TWO_TEXTURES);
    // The upper-case ".PNG" extension is accepted as PNG output.
    const Result r = run({"texture", scene, "--pack", path("assets.pak"), "0", "-o", path("t.PNG")});
    ASSERT_EQ(r.code, 0) << r.err;

    const std::string file = readFile(path("t.PNG"));
    // libpng's simplified API needs a zeroed png_image with its version set before reading.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0) << image.message;
    EXPECT_EQ(image.width, 8u);
    EXPECT_EQ(image.height, 8u);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
    // The decoded format is checked above, then RGBA is requested explicitly for the buffer layout
    // below.
    image.format = PNG_FORMAT_RGBA;
    // With a row stride of 0, PNG_IMAGE_SIZE gives 8 * 8 * 4 = 256 bytes.
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0) << image.message;

    const std::vector<std::uint32_t> texture = expectedTexture(1);
    for (std::size_t row = 0; row < 8; ++row)  // top row of the picture first
        for (std::size_t x = 0; x < 8; ++x) {
            // Picture row 0 is the top, and it holds texture row 7. So texture row 0 ends up at
            // the bottom.
            const std::uint32_t word = texture[(7 - row) * 8 + x];
            const std::uint8_t* p = &rgba[(row * 8 + x) * 4];
            // A texture word holds red in bits 16–23, green in 8–15, blue in 0–7 and alpha in
            // 24–31; the PNG stores them in R, G, B, A order.
            ASSERT_EQ((std::vector<std::uint32_t>{p[0], p[1], p[2], p[3]}),
                      (std::vector<std::uint32_t>{word >> 16 & 255u, word >> 8 & 255u, word & 255u, word >> 24}))
                << x << ", " << row;
        }
}

// Exit code 2 marks a malformed command line and 1 marks an input that cannot be used. In both
// cases nothing is printed on standard output.
TEST_F(TextureToolTest, TextureRefusesBadArgumentsAndInputsAndWritesNothing) {
    const std::string scene = compile("scene.bin", TWO_TEXTURES);
    // Three bytes with no zero byte form a pack whose first name runs to the end of the file.
    writeFile(path("bad.pak"), std::string_view("abc"));
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{scene, "0"}, 2, "-o OUT.tga or -o OUT.png is required"},
        {{scene, "0", "-o", path("t.jpg")}, 2, "must end in .tga or .png"},
        {{scene, "-1", "-o", path("t.tga")}, 2, "INDEX '-1' is not a texture position"},
        {{scene, "0", "--pack"}, 2, "--pack needs a value"},
        {{scene, "0", "--pack", "a", "--pack", "b", "-o", path("t.tga")}, 2, "--pack given twice"},
        {{scene, "2", "-o", path("t.tga")}, 1, scene + ": there is no texture 2 (the scene has 2 texture records)"},
        {{scene, "--pack", path("bad.pak"), "0", "-o", path("t.tga")},
         1,
         path("bad.pak") + ": byte 0: entry 0's name runs to the end"},
        {{path("none.bin"), "0", "-o", path("t.tga")}, 1, path("none.bin") + ": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"texture"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // None of the eight attempts left an output file; only the pack and the compiled scene with
    // its source remain.
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"bad.pak", "scene.bin", "scene.bin.txt"}));
}

}  // namespace
}  // namespace orvane::tool
