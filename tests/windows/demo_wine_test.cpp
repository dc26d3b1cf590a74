// The Windows build under Wine, on a private X server: the setup dialog from its dialog resource,
// the keys that drive it, the demo window and its frames, Escape, and the exit codes; then
// stills of the Windows build against the Linux tool's `render` of the same times.
#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "e2e/x_session.h"
#include "tests/windows/glyph_lines.h"

namespace orvane::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* DIALOG = "Orvane demo";

// Wine in the Windows build tree's own prefix, quiet, and without the offers to install its .NET
// and HTML runtimes (those would open windows of their own).
std::vector<std::string> wineEnvironment(std::vector<std::string> extra = {}) {
    extra.push_back("WINEPREFIX=" ORVANE_WINE_PREFIX);
    extra.push_back("WINEDEBUG=-all");
    extra.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    return extra;
}

// Whether Wine runs this build's programs here. A 64-bit build must run (its tests fail where it
// does not). A 32-bit one needs a kernel that executes 32-bit code and a 32-bit Wine: without
// Wine's 32-bit loader (Debian's wine32, /usr/lib/wine/wine) it cannot; with it, the build's
// probe run under Wine must print its word size. Where it cannot, the tests are skipped saying
// so (the executable is still checked as a file by the static checks).
std::string cannotRunReason() {
    if (ORVANE_WINDOWS_BITS == 64) return "";
    if (!std::filesystem::exists("/usr/lib/wine/wine"))
        return "no 32-bit Wine here (/usr/lib/wine/wine, Debian's wine32, is not installed)";
    const std::string command = "WINEPREFIX=" ORVANE_WINE_PREFIX " WINEDEBUG=-all DISPLAY= timeout 60 wine " +
                                std::string(ORVANE_WINDOWS_PROBE) + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "cannot start wine";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = ::pclose(pipe);
    if (read && status == 0 && std::string(line).starts_with("orvane-probe 32-bit")) return "";
    return "the 32-bit probe does not run under Wine here (no 32-bit execution?)";
}

class WindowsDemo : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string reason = cannotRunReason(); !reason.empty())
            GTEST_SKIP() << "this machine cannot run 32-bit Windows programs: " << reason
                         << "; the 32-bit build is checked statically only";
        ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    }
    void TearDown() override {
        if (pid > 0 && !exited) x.waitExit(pid, 1ms);  // kills a demo a failed test left running
    }
    void start(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{ORVANE_WINDOWS_DEMO};
        argv.insert(argv.end(), args.begin(), args.end());
        exited = false;
        pid = x.start("wine", argv, wineEnvironment(env));
        ASSERT_GT(pid, 0);
    }
    void startWithDialog() {
        start();
        dialog = x.waitWindow(DIALOG, 60s);  // Wine's first start in a prefix takes a while
        ASSERT_TRUE(dialog.has_value()) << "the setup dialog did not appear";
        std::this_thread::sleep_for(500ms);  // let it draw its controls
        x.focus(dialog->id);
    }
    // Under Wine without a window manager the borderless top-most window is an unmanaged X
    // window that does not take the keyboard focus by itself (Wine's Escape state only sees keys
    // its windows receive), so the test gives it the focus as a click would.
    void focusDemo(const WindowInfo& window) {
        x.focus(window.id);
        std::this_thread::sleep_for(200ms);
    }
    std::optional<int> waitExit(std::chrono::milliseconds timeout) {
        exited = true;
        return x.waitExit(pid, timeout);
    }

    XSession x;
    pid_t pid = -1;
    bool exited = false;
    std::optional<WindowInfo> dialog;
};

// The fraction of sampled pixels in a rectangle that are dark (text and frames on a light face).
double darkShare(XSession& x, int left, int top, int width, int height) {
    int dark = 0, all = 0;
    for (int y = top; y < top + height; y += 2)
        for (int px = left; px < left + width; px += 2, ++all) {
            const auto p = x.pixel(px, y);
            dark += p[0] + p[1] + p[2] < 3 * 100;
        }
    return all == 0 ? 0.0 : static_cast<double>(dark) / all;
}

TEST_F(WindowsDemo, DialogReturnRunsAt640x480AtTheTopLeftAndEscapeEndsWithCodeZero) {
    startWithDialog();
    // 128 x 70 dialog units at an 8-point face: about 190 x 115 pixels, centred on the screen.
    EXPECT_GT(dialog->width, 150);
    EXPECT_LT(dialog->width, 300);
    EXPECT_GT(dialog->height, 80);
    EXPECT_LT(dialog->height, 200);
    EXPECT_NEAR(dialog->x + dialog->width / 2, 640, 8);
    // Controls drawn: text in the title strip, the resolution group and the button column.
    const int left = dialog->x, top = dialog->y, w = dialog->width, h = dialog->height;
    EXPECT_GT(darkShare(x, left + w / 4, top + 2, w / 2, h / 8), 0.02) << "no title text";
    EXPECT_GT(darkShare(x, left + 4, top + h / 4, w / 2 - 8, h * 2 / 3), 0.02) << "no resolution group";
    EXPECT_GT(darkShare(x, left + w * 9 / 16, top + h / 4, w * 3 / 8, h * 2 / 3), 0.02) << "no buttons";

    x.key("Return");
    const auto window = x.waitWindowOfSize(640, 480, 30s);
    ASSERT_TRUE(window.has_value()) << "no 640 x 480 demo window";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_FALSE(x.waitWindow(DIALOG, 10ms).has_value()) << "the dialog stayed";

    // Frames that change: the picture at the centre moves on between two looks.
    std::this_thread::sleep_for(1500ms);
    const auto first = x.pixel(320, 240);
    std::this_thread::sleep_for(2500ms);
    const auto later = x.pixel(320, 240);
    EXPECT_NE(first, later) << "the frames do not move on";

    focusDemo(*window);
    x.key("Escape");
    EXPECT_EQ(waitExit(15s), 0);
}

TEST_F(WindowsDemo, ExitInTheDialogEndsWithCodeZeroAndNoWindow) {
    startWithDialog();
    x.key("Tab");  // from the resolution to Run
    x.key("Tab");  // to Exit
    x.key("space");
    EXPECT_EQ(waitExit(15s), 0);
    for (const WindowInfo& w : x.viewableWindows()) EXPECT_NE(w.width, 640) << "a demo window opened";
}

TEST_F(WindowsDemo, EscapeInTheDialogChangesNothingAndFullscreenFallsBackToAWindow) {
    startWithDialog();
    x.key("Escape");
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(x.waitWindow(DIALOG, 1s).has_value()) << "Escape closed the dialog";
    x.key("Down");  // 800 x 600
    x.key("Down");  // 1024 x 768
    x.key("Tab");   // Run
    x.key("Tab");   // Exit
    x.key("Tab");   // Fullscreen
    x.key("space");
    x.key("Return");  // runs with the focus on the check box
    // Xvfb offers only its own screen size: the mode switch fails and a window of the size opens.
    const auto window = x.waitWindowOfSize(1024, 768, 30s);
    ASSERT_TRUE(window.has_value()) << "no 1024 x 768 demo window";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    focusDemo(*window);
    x.key("Escape");
    EXPECT_EQ(waitExit(15s), 0);
}

TEST_F(WindowsDemo, TheWholeTimelineRunsAndEndsWithCodeZero) {
    start({"--size", "640x480"});
    ASSERT_TRUE(x.waitWindowOfSize(640, 480, 30s).has_value());
    EXPECT_EQ(waitExit(240s), 0);  // 145 seconds of timeline, after loading
}

TEST_F(WindowsDemo, AMissingRequiredExtensionEndsWithCodeOne) {
    // Mesa, which draws for Wine here too, hides the extension (see the Linux system test).
    start({"--size", "640x480"}, {"MESA_EXTENSION_OVERRIDE=-GL_EXT_separate_specular_color"});
    EXPECT_EQ(waitExit(60s), 1);
}

// Reads a binary PPM (P6, 8-bit) or an RGB/RGBA PNG into RGB rows, top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture readPpm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> p.width >> p.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || p.width <= 0 || p.height <= 0) return {};
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    return in ? p : Picture{};
}

Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    return p;
}

// Stills of the Windows build against the Linux tool's `render` of the same times: 3 s, the
// terrain without text; 130 s, the 3D title over the credit "CODE & TOOLS" / "MADE BY US";
// 135 s, the 3D title over "THANK YOU". The credits hold spaces: every one of them used to vanish
// on Windows (a blank glyph's display list did not advance), which only a still with text shows.
TEST_F(WindowsDemo, StillsMatchTheLinuxRenderOfTheSameTimes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvane-windows-still-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string size = "320x240";
    int failed = 0;
    for (const std::string time : {"3", "130", "135"}) {
        SCOPED_TRACE("time " + time);
        const std::string windowsStill = (dir / ("windows-" + time + ".ppm")).string();
        const std::string linuxStill = (dir / ("linux-" + time + ".png")).string();
        exited = false;
        pid = x.start("wine", {ORVANE_WINDOWS_STILL, time, size, windowsStill}, wineEnvironment());
        ASSERT_GT(pid, 0);
        ASSERT_EQ(waitExit(120s), 0) << "orvane-still failed under Wine";
        const std::string render =
            std::string(ORVANE_TOOL) + " render --time " + time + " --size " + size + " -o " + linuxStill;
        ASSERT_EQ(std::system(("SDL_VIDEODRIVER=offscreen " + render + " >/dev/null").c_str()), 0) << render;

        const Picture windows = readPpm(windowsStill), linux = readPng(linuxStill);
        ASSERT_EQ(windows.width, 320);
        ASSERT_EQ(windows.height, 240);
        ASSERT_EQ(linux.width, windows.width);
        ASSERT_EQ(linux.height, windows.height);
        int differing = 0, largest = 0;
        for (std::size_t i = 0; i < windows.rgb.size(); i += 3) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(windows.rgb[i + c]) - int(linux.rgb[i + c])));
            differing += worst > 0;
            largest = std::max(largest, worst);
        }
        // Both builds draw through the same Mesa: the same scene and time give the same pixels.
        EXPECT_EQ(differing, 0) << differing << " pixels differ, by up to " << largest << "; stills kept in " << dir;
        failed += differing != 0;
    }
    if (failed == 0) std::filesystem::remove_all(dir);
}

std::vector<std::byte> readBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// glyph_lines.h's lines keyed by their kind, face and code, each with its numbers.
std::map<std::string, std::vector<double>> glyphTable(const std::string& text) {
    std::map<std::string, std::vector<double>> table;
    std::istringstream lines(text);
    std::string kind;
    int face = 0, code = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        fields >> kind >> face >> code;
        std::vector<double> numbers;
        for (double v = 0; fields >> v;) numbers.push_back(v);
        table[kind + " " + std::to_string(face) + " " + std::to_string(code)] = numbers;
    }
    return table;
}

// The Windows build draws its text from the same two faces through GDI (Wine's GDI rasterises
// with FreeType too). Measured differences, which this test allows and nothing more:
// - bitmaps: the same set pixels and advance, but GDI's glyph box may carry one blank column or
//   row more than FreeType's tight box (so the box and its origin differ by up to a pixel or two);
// - outlines: none. GDI's native outline records hold the font's own points, so the chords,
//   advances and extents are the ones FreeType gives (GDI's Bezier re-expression of a CFF face
//   was up to 0.002 em off and moved pixels of the 3D title).
TEST_F(WindowsDemo, GlyphsOfTheEmbeddedFacesMatchTheLinuxGlyphs) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvane-windows-glyphs-" + std::to_string(::getpid()) + ".txt");
    exited = false;
    pid = x.start("wine", {ORVANE_WINDOWS_GLYPHS, "64", file.string()}, wineEnvironment());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitExit(120s), 0) << "orvane-glyphs failed under Wine";
    std::ifstream in(file);
    const std::string windowsText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    const auto overlay = readBytes(ORVANE_FONT_OVERLAY), text = readBytes(ORVANE_FONT_TEXT);
    const auto windows = glyphTable(windowsText), linux = glyphTable(glyphLines(overlay, text, 64));
    ASSERT_EQ(linux.size(), 2u * (96 + 95));
    ASSERT_EQ(windows.size(), linux.size());

    for (const auto& [key, l] : linux) {
        const auto found = windows.find(key);
        ASSERT_NE(found, windows.end()) << key;
        const std::vector<double>& w = found->second;
        ASSERT_EQ(w.size(), l.size()) << key;
        if (key.starts_with("bitmap")) {  // width height originX originY advance setBits
            EXPECT_EQ(w[5], l[5]) << key << ": set pixels";
            EXPECT_EQ(w[4], l[4]) << key << ": advance";
            for (int i : {0, 1}) EXPECT_NEAR(w[i], l[i], 2) << key << ": box";
            for (int i : {2, 3}) EXPECT_NEAR(w[i], l[i], 1) << key << ": origin";
        } else {  // contours corners advance minX minY maxX maxY
            EXPECT_EQ(w, l) << key;
        }
    }
}

// The soundtrack as the Windows music player decodes it (libvorbisfile cross-built from Debian's
// source package) against this machine's libvorbisfile of the same Debian version: the same
// format and length, and samples that differ by at most one step. Measured: the two decodings are
// not bit-identical (the decoder's floating-point arithmetic meets another maths library and other
// compiler flags): 2,813 of 12.4 million samples differ, each by 1 of 32768.
TEST_F(WindowsDemo, TheMusicDecodesToTheSameSamplesAsOnLinux) {
    const std::string base =
        (std::filesystem::temp_directory_path() / ("orvane-windows-music-" + std::to_string(::getpid()))).string();
    exited = false;
    pid = x.start("wine", {ORVANE_WINDOWS_MUSIC, base + ".txt", base + ".pcm"}, wineEnvironment());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(waitExit(120s), 0) << "orvane-music failed under Wine";
    std::string format;
    std::getline(std::ifstream(base + ".txt"), format);
    const std::vector<std::byte> windows = readBytes((base + ".pcm").c_str());
    std::filesystem::remove(base + ".txt");
    std::filesystem::remove(base + ".pcm");

    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(ORVANE_MUSIC_FILE, &vf), 0) << ORVANE_MUSIC_FILE;
    const vorbis_info* info = ov_info(&vf, -1);
    std::vector<char> linux;
    char block[16384];
    int section = 0;
    for (long n; (n = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0;)
        linux.insert(linux.end(), block, block + n);
    EXPECT_EQ(format,
              std::to_string(info->rate) + " " + std::to_string(info->channels) + " " + std::to_string(linux.size()));
    ov_clear(&vf);
    EXPECT_GT(linux.size(), 100u * 44100 * 4) << "less than 100 s of stereo music";
    ASSERT_EQ(windows.size(), linux.size());

    auto sample = [](const auto* bytes, std::size_t i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    };
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < linux.size() / 2; ++i) {
        const int d = std::abs(sample(windows.data(), i) - sample(linux.data(), i));
        largest = std::max(largest, d);
        differing += d != 0;
    }
    EXPECT_LE(largest, 1) << differing << " of " << linux.size() / 2 << " samples differ";
}

}  // namespace
}  // namespace orvane::e2e
