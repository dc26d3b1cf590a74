// Whole frames of small test scenes (tests/scenes), rendered headless and probed pixel by
// pixel: lighting, fog, the order of opaque and blended meshes, the capture texture on a mesh,
// particles, each screen-space effect, the lens projection, the fixed-function fallback and
// the same image for the same time. Also the light pass's GL lights and the GLSL programs'
// logs. Screens are 640 x 480; pixel (x, y) counts from the lower-left corner.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "camera/camera_node.h"
#include "gl/gl_context.h"
#include "gl/screen_space.h"
#include "orvane_tool/scene/scene_content.h"
#include "render/light_pass.h"
#include "shading/light_node.h"
#include "shading/shader_program.h"
#include "shell/graphics.h"
#include "shell/scene_session.h"
#include "system/gl_suite.h"

namespace orvane {
namespace {

constexpr int W = 640;
constexpr int H = 480;

struct Pixel {
    int r, g, b;
    int sum() const { return r + g + b; }
};

struct Image {
    std::vector<std::uint8_t> rgba;
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) for which `test` holds.
    template <typename Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool bright(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// Suites that render the test scenes in the shared 640 x 480 context.
class RenderedScene : public test::GlSuite {
protected:
    // A test scene built as the demo builds it, stepped from 0 to `time` by `dt` with a frame
    // drawn after every step as the main loop does, and the last frame read back.
    static Image render(const std::string& scene, float time, float dt = 0.1f) {
        tool::LoadedContent files;
        std::string errorPath, error;
        const std::string path = std::string(ORVANE_TEST_SCENE_DIR) + "/" + scene + ".bin";
        EXPECT_TRUE(tool::loadSceneFiles(path, "", "", files, errorPath, error)) << errorPath << ": " << error;
        Image image;
        image.rgba.resize(static_cast<std::size_t>(W) * H * 4);
        SceneSession session(files.view());
        session.advance(0.0f);
        session.render();
        while (session.clock->time + dt * 0.5f < time) {
            session.advance(dt);
            session.render();
        }
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        return image;
    }
};

class Frame : public RenderedScene {};
class LightPass : public RenderedScene {};
class ParticleDraw : public RenderedScene {};

TEST_F(Frame, LitSphereIsBrighterOnTheSideOfTheLight) {
    const Image image = render("lit_sphere", 0.5f);
    const Pixel towards = image.at(W / 2 + 60, H / 2);
    const Pixel away = image.at(W / 2 - 60, H / 2);
    EXPECT_GT(towards.sum(), away.sum() + 150) << towards.sum() << " vs " << away.sum();
    EXPECT_EQ(image.at(20, 20).sum(), 0);  // black clear colour around it
}

TEST_F(Frame, FogTintsTheFarMeshMoreThanTheNearOne) {
    const Image image = render("fog", 0.5f);
    const Pixel near = image.at(229, H / 2);  // 5 units away: nearly white
    const Pixel far = image.at(402, H / 2);   // 55 units away: nearly the red fog
    EXPECT_GT(near.g, 200);
    EXPECT_GT(far.r, 200);
    EXPECT_LT(far.g, 60);
}

TEST_F(Frame, BlendedMeshesAreDrawnAfterOpaqueOnes) {
    const Pixel centre = render("blend_order", 0.5f).at(W / 2, H / 2);
    // Half green over the red sphere behind it; drawn first, its depth would have hidden the red.
    EXPECT_NEAR(centre.r, 127, 12);
    EXPECT_NEAR(centre.g, 127, 12);
    EXPECT_LT(centre.b, 10);
}

TEST_F(Frame, MeshWithTheCaptureTextureShowsThisFramesPicture) {
    const Image image = render("capture_mesh", 0.5f);
    auto blue = [](const Pixel& p) { return p.b > 150 && p.r < 80; };
    EXPECT_EQ(image.count(232, 220, 272, 260, blue), 0);  // the untextured sphere: white
    EXPECT_GT(image.count(232, 220, 272, 260, bright), 1500);
    EXPECT_GT(image.count(385, 220, 420, 260, blue), 1000);  // the captured blue background
}

// frame_effects: camera k from k to k + 1 s; a white sphere of radius ~99 pixels at the centre
// on grey 30.
TEST_F(Frame, GlowAndRingBlurBrightenWithCopiesOfTheCapture) {
    const int plain = render("frame_effects", 0.5f).at(40, 40).g;
    EXPECT_NEAR(plain, 30, 1);
    EXPECT_GT(render("frame_effects", 1.5f).at(40, 40).g, plain + 30);
    // Seven copies (one in place, six around a circle of radius 0), each adding the capture's
    // 30/255 squared: 3.5 levels, rounded in the 8-bit buffer to 4 at most. Six copies would
    // reach 24 at most.
    const int ring = render("frame_effects", 2.5f).at(40, 40).g;
    EXPECT_GE(ring, plain + 25);
    EXPECT_LE(ring, plain + 28);
}

TEST_F(Frame, OverlayLandsOnItsRectangleAndTextPrints) {
    const Image overlay = render("frame_effects", 3.5f);
    const Pixel inside = overlay.at(128, 96);  // the rectangle is x 64..192, y 48..144
    EXPECT_GT(inside.g, 200);
    EXPECT_LT(inside.r, 40);
    for (const auto& [x, y] : {std::pair{60, 96}, std::pair{196, 96}, std::pair{128, 44}, std::pair{128, 148}})
        EXPECT_NEAR(overlay.at(x, y).g, 30, 1) << x << "," << y;

    const auto textArea = [](const Image& image) { return image.count(60, 370, 260, 440, bright); };
    EXPECT_EQ(textArea(render("frame_effects", 0.5f)), 0);
    EXPECT_GT(textArea(render("frame_effects", 4.5f)), 30);
}

TEST_F(Frame, FadeDarkensEverythingAndSubViewportClips) {
    const Image faded = render("frame_effects", 5.5f);
    EXPECT_NEAR(faded.at(W / 2, H / 2).g, 127, 2);
    EXPECT_NEAR(faded.at(40, 40).g, 15, 2);

    // The scene drawn in the right half: the sphere centred there, squeezed; the left half shows
    // the clear colour only.
    const Image clipped = render("frame_effects", 6.5f);
    EXPECT_TRUE(bright(clipped.at(480, H / 2)));
    EXPECT_EQ(clipped.count(0, 0, W / 2, H, bright), 0);
    EXPECT_NEAR(clipped.at(W / 2 + 20, H / 2).g, 30, 1);
}

TEST_F(Frame, LensProjectionHoldsOnlyOnTheFrameOfTheChange) {
    auto projection = [] {
        std::array<GLdouble, 16> m{};
        glGetDoublev(GL_PROJECTION_MATRIX, m.data());
        return m;
    };
    auto focal = [](double fovyDegrees) { return 1.0 / std::tan(fovyDegrees * M_PI / 360.0); };
    CameraNode camera;
    camera.fov = 45.0f;
    camera.aspect = 1.33f;
    cachedFov = 0.0f;
    camera.applyView();
    EXPECT_EQ(cachedFov, 45.0f);
    auto m = projection();
    const double fovy = static_cast<double>(45.0f * 1.33f);
    EXPECT_NEAR(m[5], focal(fovy), 1e-5);
    EXPECT_NEAR(m[0], focal(fovy) / static_cast<double>(1.33f), 1e-5);
    const double near = PERSPECTIVE_NEAR, far = PERSPECTIVE_FAR;
    EXPECT_NEAR(m[10], (far + near) / (near - far), 1e-6);

    endScreenSpace();  // every frame ends with the 4/3 projection of the cached fov
    camera.applyView();
    m = projection();
    EXPECT_NEAR(m[5], focal(60.0), 1e-5);
    EXPECT_NEAR(m[0], focal(60.0) * 0.75, 1e-5);
}

TEST_F(Frame, WithoutGlslAMeshAskingForAProgramIsDrawnByTheFixedPipeline) {
    const bool had = glslAvailable;
    glslAvailable = false;
    const Image fallback = render("lit_sphere_shader", 0.5f);
    glslAvailable = had;
    EXPECT_EQ(fallback.rgba, render("lit_sphere", 0.5f).rgba);
}

TEST_F(Frame, TheFourProgramsCompileAndLinkWithEmptyLogs) {
    ASSERT_TRUE(glslAvailable);
    for (int kind = SHADER_PHONG; kind < SHADER_KIND_COUNT; ++kind) {
        ShaderProgram program;
        const ShaderSourcePair sources = shaderSources(kind);
        program.setSources(sources.vertex, sources.fragment);
        for (const GLuint object : {program.vertexShader, program.fragmentShader, program.programObject}) {
            ASSERT_NE(object, 0u) << kind;
            std::array<char, 1024> log{};
            GLsizei length = 0;
            glExt.glGetInfoLogARB(object, static_cast<GLsizei>(log.size()), &length, log.data());
            EXPECT_EQ(length, 0) << "kind " << kind << ": " << log.data();
        }
        GLint linked = 0;
        glExt.glGetObjectParameterivARB(program.programObject, GL_OBJECT_LINK_STATUS_ARB, &linked);
        EXPECT_EQ(linked, GL_TRUE) << kind;
    }
    ShaderProgram::useFixedFunction();
}

TEST_F(Frame, TheSameTimeGivesTheSameImage) {
    EXPECT_EQ(render("particles", 2.5f).rgba, render("particles", 2.5f).rgba);
    EXPECT_EQ(render("frame_effects", 1.5f).rgba, render("frame_effects", 1.5f).rgba);
}

TEST_F(ParticleDraw, FountainRisesAboveTheEmitterOnlyWhileLive) {
    EXPECT_EQ(render("particles", 0.5f).count(0, 0, W, H, bright), 0);  // not yet live
    const Image live = render("particles", 2.9f);
    EXPECT_GT(live.count(W / 2 - 80, H / 2 + 20, W / 2 + 80, H, bright), 200);  // risen
    EXPECT_EQ(live.count(0, 0, W, H / 2 - 60, bright), 0);                      // none far below
    EXPECT_EQ(render("particles", 3.5f).count(0, 0, W, H, bright), 0);          // ended: not drawn
}

TEST_F(LightPass, EnablesLiveLightsUnderTheirRegistryPositionAndSendsThem) {
    NodeRegistry registry;
    std::vector<LightNode*> lights;
    for (int i = 0; i < 3; ++i) {
        auto light = std::make_unique<LightNode>();
        light->startTime = i == 1 ? 5.0f : 0.0f;  // the second is not live at 1 s
        light->endTime = 10.0f;
        light->position = {1.0f + static_cast<float>(i), 2.0f, 3.0f, 1.0f};
        light->diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
        lights.push_back(light.get());
        registry.list(NodeCategory::Light).append(std::move(light));
    }
    ClockNode clock;
    clock.time = 1.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < LIGHT_SLOT_COUNT; ++i) glEnable(static_cast<GLenum>(GL_LIGHT0 + i));
    lightPass(registry, clock);
    const bool expected[LIGHT_SLOT_COUNT] = {true, false, true, false, false, false, false};
    for (int i = 0; i < LIGHT_SLOT_COUNT; ++i)
        EXPECT_EQ(glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i)) == GL_TRUE, expected[i]) << "light " << i;
    EXPECT_EQ(lights[2]->glLight, 2);
    std::array<GLfloat, 4> value{};
    glGetLightfv(GL_LIGHT2, GL_POSITION, value.data());
    EXPECT_EQ(value, (std::array<GLfloat, 4>{3.0f, 2.0f, 3.0f, 1.0f}));
    glGetLightfv(GL_LIGHT2, GL_DIFFUSE, value.data());
    EXPECT_EQ(value, (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace orvane
