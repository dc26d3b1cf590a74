// Both Windows executables read as files, which needs no Windows and no Wine, so the 32-bit
// build is checked on every machine: the format and machine each build is for, only system DLLs
// imported (the runtimes are linked in), no debug information left, and the content resources
// byte for byte this tree's content and the font files; the setup dialog the same in both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/windows/pe_file.h"

namespace orvane::pe {
namespace {

std::vector<std::byte> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// What Windows itself provides; anything else would have to ship beside the executable.
const std::vector<std::string> SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll",
                                              "glu32.dll",    "winmm.dll",  "msvcrt.dll"};

struct Build {
    const char* name;
    const char* dir;
    std::uint16_t machine;
    std::uint16_t magic;
};
const Build BUILDS[] = {{"32-bit", ORVANE_WINDOWS32_DIR, MACHINE_I386, MAGIC_PE32},
                        {"64-bit", ORVANE_WINDOWS64_DIR, MACHINE_AMD64, MAGIC_PE32_PLUS}};

void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

bool isDebugSection(const std::string& name) { return name.starts_with(".debug") || name.starts_with(".zdebug"); }

class WindowsExecutable : public ::testing::TestWithParam<Build> {};

TEST_P(WindowsExecutable, IsSelfContainedStrippedAndCarriesTheContent) {
    const Build& build = GetParam();
    if (std::string(build.dir).empty()) GTEST_SKIP() << "no " << build.name << " build tree configured";
    const std::filesystem::path exe = std::filesystem::path(build.dir) / "orvane.exe";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    const PeFile file = readPe(readFile(exe));
    ASSERT_EQ(file.error, "") << exe;

    EXPECT_EQ(file.machine, build.machine) << std::hex << file.machine;
    EXPECT_EQ(file.magic, build.magic) << std::hex << file.magic;
    EXPECT_EQ(importsOutside(file, SYSTEM_DLLS), std::vector<std::string>{});
    EXPECT_EQ(importsOutside(file, {"opengl32.dll"}).size() + 1, file.imports.size()) << "opengl32.dll once";
    for (const std::string& section : file.sections) EXPECT_FALSE(isDebugSection(section)) << section;
    EXPECT_EQ(file.symbolCount, 0u);

    const std::pair<std::uint32_t, std::filesystem::path> content[] = {
        {238, std::filesystem::path(ORVANE_CONTENT_DIR) / "scene.bin"},
        {239, std::filesystem::path(ORVANE_CONTENT_DIR) / "assets.pak"},
        {240, std::filesystem::path(ORVANE_CONTENT_DIR) / "music.ogg"},
        {300, ORVANE_FONT_OVERLAY},
        {301, ORVANE_FONT_TEXT}};
    for (const auto& [id, path] : content) {
        const auto resource = file.resource(RESOURCE_RCDATA, id);
        ASSERT_TRUE(resource.has_value()) << "RCDATA " << id;
        EXPECT_TRUE(*resource == readFile(path)) << "RCDATA " << id << " differs from " << path;
    }
    EXPECT_TRUE(file.resource(RESOURCE_DIALOG, 120).has_value());
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsExecutable, ::testing::ValuesIn(BUILDS),
                         [](const auto& info) { return std::string(info.param.name[0] == '3' ? "win32" : "win64"); });

TEST(WindowsExecutables, BothCarryTheSameSetupDialog) {
    if (std::string(ORVANE_WINDOWS32_DIR).empty()) GTEST_SKIP() << "no 32-bit build tree configured";
    const PeFile a = readPe(readFile(std::filesystem::path(ORVANE_WINDOWS32_DIR) / "orvane.exe"));
    const PeFile b = readPe(readFile(std::filesystem::path(ORVANE_WINDOWS64_DIR) / "orvane.exe"));
    const auto dialogA = a.resource(RESOURCE_DIALOG, 120), dialogB = b.resource(RESOURCE_DIALOG, 120);
    ASSERT_TRUE(dialogA && dialogB);
    EXPECT_GT(dialogA->size(), 100u);
    EXPECT_TRUE(*dialogA == *dialogB);
}

// The checks themselves: a test program keeps its debug information and its symbols, and a cut
// file is refused rather than read past its end.
TEST(WindowsExecutables, TheChecksSeeDebugInformationAndRefuseACutFile) {
    const std::vector<std::byte> bytes = readFile(std::filesystem::path(ORVANE_WINDOWS64_DIR) / "orvane-still.exe");
    ASSERT_FALSE(bytes.empty());
    const PeFile unstripped = readPe(bytes);
    ASSERT_EQ(unstripped.error, "");
    EXPECT_GT(unstripped.symbolCount, 0u);
    EXPECT_TRUE(std::any_of(unstripped.sections.begin(), unstripped.sections.end(), isDebugSection));
    for (const std::size_t length : {std::size_t{0}, std::size_t{64}, std::size_t{600}})
        EXPECT_NE(
            readPe(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))).error,
            "")
            << length << " bytes";
}

}  // namespace
}  // namespace orvane::pe
