// The scene text the documentation shows is real: the walk-through's step files
// (docs/first-scene/) compile without a warning, each snippet docs/first-scene.md shows is in
// the file it names, the stills it shows exist, and the README's example compiles cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::Result;
using test::run;

// Three parent_path steps lead from tests/tool/docs_test.cpp to the repository root, so the checks
// read the checked-in docs rather than build output.
const fs::path kRepoRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kDocs = kRepoRoot / "docs";

// The ``` blocks that follow a line starting with `marker`, each with the rest of that line.
std::vector<std::pair<std::string, std::string>> blocksAfter(const std::string& text, const std::string& marker) {
    std::vector<std::pair<std::string, std::string>> blocks;
    // The search resumes at at + 1, so each marker is taken once and markers inside earlier blocks
    // are scanned as well.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::size_t open = text.find("```\n", lineEnd);
        const std::size_t close = text.find("\n```", open + 4);
        // The failure is reported, but a fence found further down is still used when its close
        // exists.
        EXPECT_EQ(open, lineEnd + 1) << "a code block must follow " << text.substr(at, lineEnd - at);
        // A missing fence or a missing close ends the scan; no partial block is recorded.
        if (open == std::string::npos || close == std::string::npos) break;
        blocks.emplace_back(text.substr(at + marker.size(), lineEnd - at - marker.size()),
                            text.substr(open + 4, close + 1 - (open + 4)));
    }
    return blocks;
}

// Only files named step*.txt are taken. Lint with --werror must exit 0 and print nothing on
// stderr.
TEST(FirstSceneWalkThrough, EveryStepCompilesWithoutWarnings) {
    std::vector<fs::path> steps;
    for (const auto& entry : fs::directory_iterator(kDocs / "first-scene"))
        if (entry.path().filename().string().starts_with("step") && entry.path().extension() == ".txt")
            steps.push_back(entry.path());
    // An empty list fails here, so the test cannot pass by finding no step files.
    ASSERT_FALSE(steps.empty());
    for (const fs::path& step : steps) {
        const Result lint = run({"lint", step.string(), "--werror"});
        EXPECT_EQ(lint.code, 0) << lint.err;
        EXPECT_EQ(lint.err, "");
    }
}

TEST(FirstSceneWalkThrough, SnippetsAreInTheirFilesAndStillsExist) {
    const std::string page = test::readFile(kDocs / "first-scene.md");
    const auto snippets = blocksAfter(page, "<!-- from ");
    ASSERT_FALSE(snippets.empty());
    for (const auto& [reference, snippet] : snippets) {
        // The reference's first word is a path relative to docs/; the snippet must appear verbatim
        // in that file.
        const std::string name = reference.substr(0, reference.find(' '));
        SCOPED_TRACE(name);
        EXPECT_NE(test::readFile(kDocs / name).find(snippet), std::string::npos) << snippet;
    }
    for (std::size_t at = page.find("](first-scene/"); at != std::string::npos;
         at = page.find("](first-scene/", at + 1)) {
        // For "](first-scene/a.png)" the target is "first-scene/a.png", the text between "](" and
        // the next ")".
        const std::string target = page.substr(at + 2, page.find(')', at) - at - 2);
        EXPECT_TRUE(fs::exists(kDocs / target)) << target;
    }
}

TEST(ReadmeTour, TheExampleCompilesWithoutWarnings) {
    const auto examples = blocksAfter(test::readFile(kRepoRoot / "README.md"), "<!-- scene text: ");
    ASSERT_FALSE(examples.empty());
    // Each example overwrites one temp file; the temporary ofstream closes at the end of its
    // statement, so lint reads complete text.
    const fs::path scene = fs::path(::testing::TempDir()) / "orvane_readme_example.txt";
    for (const auto& example : examples) {
        std::ofstream(scene) << example.second;
        const Result lint = run({"lint", scene.string(), "--werror"});
        EXPECT_EQ(lint.code, 0) << lint.err << example.second;
    }
    fs::remove(scene);
}

}  // namespace
}  // namespace orvane::tool
