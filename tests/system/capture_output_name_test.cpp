// orvane-tool capture, the real executable: an output name that starts with '-' is a file in
// the working directory, never read by the encoder as one of its options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvane {
namespace {

namespace fs = std::filesystem;

TEST(CaptureOutputName, ALeadingDashIsAFileNotAnOption) {
    std::string pattern = (fs::path(::testing::TempDir()) / "orvane_dash_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string command = "cd '" + dir.string() + "' && '" + ORVANE_TOOL_PATH +
                                "' capture --to 1 --fps 2 --size 64x64 -o -demo.mp4 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(dir / "-demo.mp4"));
    EXPECT_GT(fs::exists(dir / "-demo.mp4") ? fs::file_size(dir / "-demo.mp4") : 0, 0u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvane
