// Lint: every check fires on a small scene that shows its mistake, at the line of the mistake,
// and a clean scene that uses every feature the checks look at gets no warning at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_text/scene_lint.h"

namespace orvane::scenetext {
namespace {

std::vector<LintWarning> lint(const std::string& text) {
    const CompileResult compiled = compileSceneText(text);
    EXPECT_TRUE(compiled.ok) << formatTextError(compiled.error, "<text>");
    return lintScene(compiled);
}

std::string listed(const std::vector<LintWarning>& warnings) {
    std::string text;
    for (const LintWarning& w : warnings) text += formatWarning(w, "<text>") + "\n";
    return text;
}

struct FiringCase {
    const char* check;
    std::string text;
    int line;  // where the warning points
};

std::vector<FiringCase> firingCases() {
    return {
        {"scale-zero", "mesh {\n anim { MESH_TRANSFORM scale_y=-10 } }\n", 2},
        {"scale-zero", "mesh { build {\n MESH_BAKE_TRANSFORM scale_z=-100 } }\n", 2},
        {"key-order", "mesh end=5 { anim { MESH_TRANSFORM animated\n key 0 x=1 key 5 x=2\n key 3 x=3\n key 5 x=1 } }\n", 3},
        {"two-step-keys", "mesh end=4 { anim {\n MESH_TRANSFORM animated key 0 step x=1 key 4 step x=2 } }\n", 2},
        {"last-key", "mesh end=10 { anim { MESH_TRANSFORM animated key 0 x=1\n key 2 x=3\n key 4 x=2 } }\n", 3},
        {"animated-own-values", "mesh end=4 { anim {\n MESH_TRANSFORM animated x=3 key 0 x=1 key 2 x=1 key 4 x=2 } }\n", 2},
        {"displace-without-normals",
         "texture @t { }\nmesh { build { MESH_SPHERE radius=1\n MESH_DISPLACE texture=@t amount=1 MESH_NORMALS } }\n", 3},
        {"no-normals", "light { }\nmesh {\n build {\n MESH_GRID columns=2 rows=2 } }\n", 4},
        {"depth-write", "mesh { anim {\n MESH_RENDER_STATE blend_mode=1 } }\n", 2},
        {"texture-anim", "texture { anim {\n TEX_FILL red=1 } }\n", 2},
        {"text-last-character", "mesh { build {\n MESH_TEXT depth=1 \"hi\" } }\n", 2},
        {"lens-aspect", "camera { anim {\n CAM_LENS fov=60 aspect=1.7777 } }\n", 2},
        {"missing-node", "mesh { anim {\n MESH_PARENT parent=12 } }\n", 2},
        {"missing-node", "camera { }\nclock { anim { CLOCK_CAMERA animated key 0 step camera=0 key 1 step camera=0\n key 2 step camera=1 } }\n", 3},
        {"particle-alpha", "texture @g { build { TEX_GLOW red=255 } }\nparticles { build {\n PART_TEXTURE texture=@g } }\n", 3},
        {"missing-node", "particles { build {\n PART_TEXTURE texture=1e10 } }\n", 2},  // not converted out of range
        {"unused-texture", "\ntexture { build { TEX_FILL red=1 } }\n", 2},
        {"unused-camera", "camera { }\ncamera { }\nclock { anim { CLOCK_CAMERA camera=0 } }\n", 2},
        {"lifetime", "\nlight start=5 end=2 { }\n", 2},
        {"runaway-count", "texture { build {\n TEX_DOTS count=268435440 } }\n", 2},
        {"runaway-count", "particles end=2 { anim {\n PART_SHAPE animated key 0 count=10 key 1 count=1e9 key 2 count=10 } }\n", 2},
        {"frame-cost",
         "camera { }\ncamera { anim { CAM_RING_BLUR copies=256 CAM_RING_BLUR copies=256 CAM_RING_BLUR copies=256 } }\n", 2},
    };
}

TEST(SceneLint, EachCheckFiresAtTheLineOfTheMistake) {
    for (const FiringCase& c : firingCases()) {
        SCOPED_TRACE(std::string(c.check) + "\n--- text ---\n" + c.text);
        const std::vector<LintWarning> warnings = lint(c.text);
        bool found = false;
        for (const LintWarning& w : warnings) found |= w.check == c.check && w.place.line == c.line;
        EXPECT_TRUE(found) << "warnings:\n" << listed(warnings);
    }
}

TEST(SceneLint, EveryCheckHasAFiringCase) {
    for (const LintCheck& check : lintChecks()) {
        bool covered = false;
        for (const FiringCase& c : firingCases()) covered |= c.check == check.name;
        EXPECT_TRUE(covered) << check.name;
    }
}

TEST(SceneLint, ACleanSceneHasNoWarning) {
    const std::string clean =
        "tempo bpm=120\n"
        "light start=0 end=10 { anim { LIGHT_POSITION y=32 } }\n"
        "texture @t { build { TEX_FILL red=1 alpha=255 TEX_GLOW red=9 } }\n"
        "texture { build { TEX_FILL TEX_STORE slot=1 } }\n"
        "mesh @m start=0 end=10 {\n"
        "  anim {\n"
        "    MESH_TEXTURES base_texture=@t second_texture=@capture\n"
        "    MESH_RENDER_STATE depth_write=1\n"
        "    MESH_TRANSFORM animated carry scale_x=-5 key 0 x=0 key 5 x=1 key 10 x=0\n"
        "    MESH_COLOURS animated key 0 step diffuse_red=1 key 4 step diffuse_red=2 key 10 diffuse_red=0\n"
        "  }\n"
        "  build { MESH_SPHERE around=8 pole_to_pole=4 radius=32 MESH_NORMALS smoothing=1\n"
        "          MESH_DISPLACE texture=@t amount=1 }\n"
        "}\n"
        "mesh { build { MESH_TEXT depth=1 \"hi \" } }\n"
        "mesh start=1:1 end=3:1 { anim { MESH_PARENT parent=@m MESH_INSTANCE mesh=@none } }\n"
        "camera @c start=0 end=10 { anim { CAM_LENS fov=60 aspect=1.3333334 CAM_OVERLAY texture=@t } }\n"
        "camera @d { }\n"
        "particles start=0 end=10 { build { PART_TEXTURE texture=@t } }\n"
        "clock start=0 end=10 { anim { CLOCK_CAMERA animated key 0 step camera=@c key 5 step camera=@d\n"
        "  key 10 step camera=@c } }\n";
    const std::vector<LintWarning> warnings = lint(clean);
    EXPECT_TRUE(warnings.empty()) << listed(warnings);
}

TEST(SceneLint, WarningsInAnIncludedFileNameThatFile) {
    const SourceReader read = [](const std::string& path, std::string& text, std::string&) {
        text = "\nlight start=5 end=2 { }\n";
        return path == "parts/b.txt";
    };
    const CompileResult compiled = compileSceneSource("include \"b.txt\"\n", "parts/a.txt", read);
    ASSERT_TRUE(compiled.ok) << formatTextError(compiled.error, "?");
    const std::vector<LintWarning> warnings = lintScene(compiled);
    ASSERT_EQ(warnings.size(), 1u) << listed(warnings);
    EXPECT_EQ(formatWarning(warnings[0], "x").rfind("parts/b.txt:2:1: warning: light ends (2 s) before it starts", 0), 0u)
        << listed(warnings);
}

}  // namespace
}  // namespace orvane::scenetext
