// Lint: every check fires on a small scene that shows its mistake, at the line of the mistake,
// and a clean scene that uses every feature the checks look at gets no warning at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_text/scene_lint.h"

namespace orvane::scenetext {
namespace {

// Compiles the text, records a failure if it does not compile, and lints the whole compile result
// rather than only its document.
std::vector<LintWarning> lint(const std::string& text) {
    const CompileResult compiled = compileSceneText(text);
    EXPECT_TRUE(compiled.ok) << formatTextError(compiled.error, "<text>");
    return lintScene(compiled);
}

// Formats every warning on its own line under the name '<text>', for the failure messages of the
// tests below.
std::string listed(const std::vector<LintWarning>& warnings) {
    std::string text;
    for (const LintWarning& w : warnings) text += formatWarning(w, "<text>") + "\n";
    return text;
}

// A check expected to fire on a scene, with where it must point.
struct FiringCase {
    const char* check;
    std::string text;
    int line;                  // where the warning points
    const char* message = "";  // a part of the message, where it says something worth pinning
};

// Each scene is as small as its mistake allows and puts the mistake on a line of its own. A check
// has several cases where it fires for different reasons, as unnamed-value does for a blend mode,
// a cull mode and a texture blend. The frame-cost case has three ring blurs of 256 copies, 771
// full-screen passes, on the second camera. The eight lights warn at the eighth, light 7.
std::vector<FiringCase> firingCases() {
    return {
        {"scale-zero", "mesh {\n anim { MESH_TRANSFORM scale_y=-10 } }\n", 2},
        {"scale-zero", "mesh { build {\n MESH_BAKE_TRANSFORM scale_z=-100 } }\n", 2},
        {"key-order", "mesh end=5 { anim { MESH_TRANSFORM animated\n key 0 x=1 key 5 x=2\n key 3 x=3\n key 5 x=1 } }\n",
         3},
        {"two-step-keys", "mesh end=4 { anim {\n MESH_TRANSFORM animated key 0 step x=1 key 4 step x=2 } }\n", 2},
        {"last-key", "mesh end=10 { anim { MESH_TRANSFORM animated key 0 x=1\n key 2 x=3\n key 4 x=2 } }\n", 3},
        {"animated-own-values", "mesh end=4 { anim {\n MESH_TRANSFORM animated x=3 key 0 x=1 key 2 x=1 key 4 x=2 } }\n",
         2},
        {"displace-without-normals",
         "texture @t { }\nmesh { build { MESH_SPHERE radius=1\n MESH_DISPLACE texture=@t amount=1 MESH_NORMALS } }\n",
         3},
        {"no-normals", "light { }\nmesh {\n build {\n MESH_GRID columns=2 rows=2 } }\n", 4},
        {"no-normals",
         "light { anim { LIGHT_COLOURS ambient_red=255 } }\nmesh { anim { MESH_SHADER program=SHADER_PHONG } build {\n "
         "MESH_SPHERE radius=32 } }\n",
         3},
        {"depth-write", "mesh { anim {\n MESH_RENDER_STATE blend_mode=1 } }\n", 2},
        {"build-op-in-anim", "texture { anim {\n TEX_FILL red=1 } }\n", 2, "after the 'build' list"},
        {"build-op-in-anim",
         "mesh end=2 { anim {\n MESH_UV_TRANSFORM animated key 0 offset_u=0 key 1 offset_u=50 key 2 offset_u=0 }\n"
         " build { MESH_GRID columns=1 rows=1 width=32 height=32 } }\n",
         2, "MESH_UV_TRANSFORM in 'anim' acts once, at the build, before the 'build' list"},
        {"anim-op-in-build", "light { build {\n LIGHT_POSITION x=1 } }\n", 2, "a light applies only its 'anim' list"},
        {"anim-op-in-build", "particles { build {\n PART_TEXTURE texture=-1 } }\n", 2},
        {"unused-keys", "mesh { build {\n MESH_SPHERE animated key 0 radius=1 } }\n", 2},
        {"unused-keys", "camera { anim {\n CAM_VIEW key 0 eye_x=1 key 1 eye_x=2 } }\n", 2, "not 'animated'"},
        {"overridden", "mesh { anim {\n MESH_TRANSFORM x=1\n MESH_TRANSFORM y=1 } }\n", 2, "the later MESH_TRANSFORM"},
        {"overridden", "mesh { anim { MESH_COLOURS } build {\n MESH_COLOURS diffuse_red=9 } }\n", 2},
        {"unnamed-value", "mesh { anim {\n MESH_RENDER_STATE blend_mode=3 depth_write=1 } }\n", 2,
         "blend_mode=3 is none of SURFACE_OPAQUE..SURFACE_ALPHA_BLEND: keep the blending of the mesh drawn"},
        {"unnamed-value",
         "mesh end=2 { anim { MESH_RENDER_STATE animated depth_write=1 carry\n key 0 step cull_mode=7 "
         "key 1 step key 2 step } }\n",
         2, "draw no triangles"},
        {"unnamed-value", "texture { build {\n TEX_FILL blend=12 } }\n", 2, "leave the texture unchanged"},
        {"unused-value", "camera { anim {\n CAM_FOG mode=FOG_EXP fog_start=10 } }\n", 2,
         "fog_start has no effect here: it counts only when mode is FOG_LINEAR"},
        {"unused-value", "camera { anim {\n CAM_CLEAR clear=0 red=90 } }\n", 2, "only when clear > 0"},
        {"unused-value", "camera end=2 { anim {\n CAM_FADE animated key 0 red=9 key 1 red=9 key 2 red=9 } }\n", 2,
         "at every key"},
        {"word-field-unused", "texture { build {\n TEX_BLUR blend=BLEND_ADD radius=4 } }\n", 2},
        {"word-field-unused", "texture { build {\n TEX_ROTOZOOM smooth edge=EDGE_CLAMP } }\n", 2, "with smooth"},
        {"ignored-value", "texture { build {\n TEX_RESIZE size=100 } }\n", 2},
        {"ignored-value", "texture { build {\n TEX_STORE slot=16 } }\n", 2},
        {"ignored-value", "mesh { anim {\n MESH_COLOURS shininess=200 } }\n", 2, "refused by OpenGL"},
        {"resize-erases", "texture { build { TEX_FILL red=1 alpha=255\n TEX_RESIZE size=128 } }\n", 2},
        {"texture-zero", "texture { }\nmesh { anim {\n MESH_TEXTURES base_texture=-1 } }\n", 3,
         "second_texture left out is 0"},
        {"shader-textures", "mesh { anim {\n MESH_SHADER program=SHADER_PHONG } }\n", 2, "base texture"},
        {"shader-textures",
         "texture @t { }\nmesh { anim { MESH_TEXTURES base_texture=@t second_texture=@none\n MESH_SHADER program=2 } "
         "}\n",
         3, "normal map"},
        {"shader-textures",
         "texture @t { }\nmesh { anim { MESH_TEXTURES base_texture=@t second_texture=@t\n MESH_SHADER "
         "program=SHADER_REFLECT_ALPHA } }\n",
         3, "SURFACE_ALPHA_BLEND"},
        {"text-texture",
         "texture @t { }\nmesh { anim {\n MESH_TEXTURES base_texture=@t second_texture=@none } build { MESH_TEXT "
         "\"hi \" } }\n",
         3},
        {"self-reference", "mesh { anim {\n MESH_PARENT parent=0 } }\n", 2},
        {"no-camera", "\ncamera { }\n", 2},
        {"light-limit", "light { }\nlight { }\nlight { }\nlight { }\nlight { }\nlight { }\nlight { }\nlight { }\n", 8,
         "light 7 never lights"},
        {"text-last-character", "mesh { build {\n MESH_TEXT depth=1 \"hi\" } }\n", 2},
        {"lens-aspect", "camera { anim {\n CAM_LENS fov=60 aspect=1.7777 } }\n", 2},
        {"missing-node", "mesh { anim {\n MESH_PARENT parent=12 } }\n", 2},
        {"missing-node",
         "camera { }\nclock { anim { CLOCK_CAMERA animated key 0 step camera=0 key 1 step camera=0\n key 2 step "
         "camera=1 } }\n",
         3},
        {"particle-alpha",
         "texture @g { build { TEX_GLOW red=255 } }\nparticles { build {\n PART_TEXTURE texture=@g } }\n", 3},
        {"missing-node", "particles { build {\n PART_TEXTURE texture=1e10 } }\n", 2},  // not converted out of range
        {"unused-texture", "\ntexture { build { TEX_FILL red=1 } }\n", 2, "texture 0 is used by no"},
        {"unused-texture",
         "texture { }\ntexture @rust { build { TEX_FILL red=1 } }\nmesh { anim { MESH_TEXTURES "
         "base_texture=0 second_texture=-1 } }\n",
         2, "texture @rust is used by no"},
        {"unused-camera", "camera { }\ncamera @far { }\nclock { anim { CLOCK_CAMERA camera=0 } }\n", 2,
         "camera @far is never selected"},
        {"lifetime", "\nlight start=5 end=2 { }\n", 2},
        {"lint-allow", "light { }\n# lint: allow last-kye\n", 2, "no check 'last-kye'"},
        {"runaway-count", "texture { build {\n TEX_DOTS count=268435440 } }\n", 2},
        {"runaway-count",
         "particles end=2 { anim {\n PART_SHAPE animated key 0 count=10 key 1 count=1e9 key 2 count=10 } }\n", 2},
        {"frame-cost",
         "camera { }\ncamera { anim { CAM_RING_BLUR copies=256 CAM_RING_BLUR copies=256 CAM_RING_BLUR copies=256 } }\n",
         2},
    };
}

// A case passes when any one warning matches its check, its line and its message part; other
// warnings the scene raises are allowed. An empty message part matches every message, since
// finding an empty string returns 0.
TEST(SceneLint, EachCheckFiresAtTheLineOfTheMistake) {
    for (const FiringCase& c : firingCases()) {
        // The trace carries the whole scene, so a failure shows what was linted.
        SCOPED_TRACE(std::string(c.check) + "\n--- text ---\n" + c.text);
        const std::vector<LintWarning> warnings = lint(c.text);
        bool found = false;
        for (const LintWarning& w : warnings)
            found |=
                w.check == c.check && w.place.line == c.line && w.place.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "warnings:\n" << listed(warnings);
    }
}

// Every check listed by lintChecks must be named by at least one firing case, so a check cannot be
// added without a scene that shows it firing.
TEST(SceneLint, EveryCheckHasAFiringCase) {
    for (const LintCheck& check : lintChecks()) {
        bool covered = false;
        for (const FiringCase& c : firingCases()) covered |= c.check == check.name;
        EXPECT_TRUE(covered) << check.name;
    }
}

// The clean scene writes the values the firing cases get wrong in a form that has effect. It has
// keys ending at the node's end, a texture resized before it is filled, lens and fog settings, a
// capture texture, two cameras the clock switches between, and a child mesh timed in bars. Any
// warning on it means a check misfires.
TEST(SceneLint, ACleanSceneHasNoWarning) {
    const std::string clean =
        "tempo bpm=120\n"
        "light start=0 end=10 { anim { LIGHT_POSITION y=32 } }\n"
        "texture @t { build { TEX_RESIZE size=128 TEX_FILL red=1 alpha=255 TEX_GLOW red=9\n"
        "  TEX_DISC blend=BLEND_ADD smooth radius=9 TEX_ROTOZOOM edge=EDGE_MIRROR } }\n"
        "texture { build { TEX_FILL TEX_STORE slot=1 } }\n"
        "mesh @m start=0 end=10 {\n"
        "  anim {\n"
        "    MESH_TEXTURES base_texture=@t second_texture=@capture\n"
        "    MESH_RENDER_STATE blend_mode=SURFACE_ALPHA_BLEND depth_write=0 cull_mode=CULL_BACK_THEN_FRONT\n"
        "    MESH_SHADER program=SHADER_REFLECT_ALPHA\n"
        "    MESH_TRANSFORM animated carry scale_x=-5 key 0 x=0 key 5 x=1 key 10 x=0\n"
        "    MESH_COLOURS animated key 0 step diffuse_red=1 key 4 step diffuse_red=2 key 10 diffuse_red=0\n"
        "  }\n"
        "  build { MESH_SPHERE around=8 pole_to_pole=4 radius=32 MESH_NORMALS smoothing=NORMALS_SMOOTH\n"
        "          MESH_DISPLACE texture=@t amount=1 }\n"
        "}\n"
        "mesh { anim { MESH_TEXTURES base_texture=@none second_texture=@t } build { MESH_TEXT depth=1 \"hi \" } }\n"
        "mesh start=1:1 end=3:1 { anim { MESH_PARENT parent=@m MESH_INSTANCE mesh=@none } }\n"
        "camera @c start=0 end=10 { anim { CAM_LENS fov=60 aspect=1.3333334 CAM_OVERLAY texture=@t\n"
        "  CAM_FOG mode=FOG_EXP red=20 density=5 CAM_CLEAR clear=1 use_fog_colour=1\n"
        "  CAM_FADE animated key 0 alpha=0 red=256 key 5 alpha=50 red=256 key 10 alpha=0 red=256 } }\n"
        "camera @d { }\n"
        "particles start=0 end=10 { anim { PART_TEXTURE texture=@t PART_GRAVITY y=-10 scale=1 } }\n"
        "clock start=0 end=10 { anim { CLOCK_CAMERA animated key 0 step camera=@c key 5 step camera=@d\n"
        "  key 10 step camera=@c } }\n";
    // The warnings found are listed in the failure message.
    const std::vector<LintWarning> warnings = lint(clean);
    EXPECT_TRUE(warnings.empty()) << listed(warnings);
}

// A "# lint: allow CHECK" comment silences the checks it names, on its own line and the next.
TEST(SceneLint, AnAllowCommentSilencesTheNamedChecksOnItsLineAndTheNext) {
    // The allow on the scene's third line covers last-key there. The allow on the fifth covers
    // both checks for the mesh below it, whose last key, 3, falls before end=4 and whose two keys
    // are both step. The allow on the seventh reaches only the blank line after it, so the ninth
    // line still warns.
    const std::string scene =
        "mesh end=10 { anim { MESH_TRANSFORM animated key 0 x=1\n"
        "  key 2 x=3\n"
        "  key 4 x=2   # lint: allow last-key\n"
        "} }\n"
        "# lint: allow two-step-keys, last-key\n"
        "mesh end=4 { anim { MESH_TRANSFORM animated key 0 step x=1 key 3 step x=2 } }\n"
        "# lint: allow two-step-keys\n"
        "\n"
        "mesh end=4 { anim { MESH_TRANSFORM animated key 0 step x=1 key 4 step x=2 } }\n";
    std::string left;
    // Records each remaining warning as its line and check, so one expected string pins both which
    // warnings remain and where they are.
    for (const LintWarning& w : lint(scene)) left += std::to_string(w.place.line) + " " + w.check + "\n";
    // line 9 is two lines below its comment; line 6's other check is allowed too
    EXPECT_EQ(left, "9 two-step-keys\n");
}

// Scenes where a check could misfire: what they write does have an effect.
TEST(SceneLint, WrittenValuesThatDoShowGetNoWarning) {
    // Each scene writes something a check could take for having no effect.
    const char* scenes[] = {
        // ambient light alone needs no normals
        "light { anim { LIGHT_COLOURS ambient_red=255 } }\nmesh { build { MESH_SPHERE radius=32 } }\n",
        // a fade colour at a key where alpha is 0 is interpolated toward the next key
        "camera end=2 { anim { CAM_FADE animated key 0 alpha=0 red=256 key 1 alpha=50 red=256 key 2 alpha=0 } }\n"
        "clock { anim { CLOCK_CAMERA } }\n",
        // the fog colour clears the frame under use_fog_colour, with the fog itself off
        "camera { anim { CAM_FOG mode=FOG_OFF red=20 CAM_CLEAR clear=1 use_fog_colour=1 } }\n"
        "clock { anim { CLOCK_CAMERA } }\n",
        // a mesh state operation set once in 'build'
        "mesh { build { MESH_TRANSFORM x=32 MESH_SPHERE radius=32 } }\n",
        // a texture operation in 'build' followed by a resize to the same size
        "texture { build { TEX_FILL red=1 TEX_RESIZE size=256 } }\n",
    };
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        std::string unexpected;
        // unused-texture and depth-write are ignored here, since they are not what these scenes
        // examine.
        for (const LintWarning& w : lint(scene))
            if (w.check != "unused-texture" && w.check != "depth-write")
                unexpected += formatWarning(w, "<text>") + "\n";
        EXPECT_TRUE(unexpected.empty()) << unexpected;
    }
}

TEST(SceneLint, WarningsInAnIncludedFileNameThatFile) {
    // The reader hands back the same text for any path but reports success only for "parts/b.txt",
    // so the include of "b.txt" from "parts/a.txt" must resolve beside the including file.
    const SourceReader read = [](const std::string& path, std::string& text, std::string&) {
        text = "\nlight start=5 end=2 { }\n";
        return path == "parts/b.txt";
    };
    const CompileResult compiled = compileSceneSource("include \"b.txt\"\n", "parts/a.txt", read);
    ASSERT_TRUE(compiled.ok) << formatTextError(compiled.error, "?");
    const std::vector<LintWarning> warnings = lintScene(compiled);
    // Only the included light's lifetime warns; the including file adds nothing.
    ASSERT_EQ(warnings.size(), 1u) << listed(warnings);
    EXPECT_EQ(formatWarning(warnings[0], "x").rfind("parts/b.txt:2:1: warning: light ends (2 s) before it starts", 0),
              0u)
        << listed(warnings);
}

}  // namespace
}  // namespace orvane::scenetext
