// The rendering context on a real driver (Mesa, headless under SDL's offscreen video driver):
// start-up state, texture upload and capture, the loading screen's pixels and the bitmap font.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/embedded_resources.h"
#include "platform/resources.h"
#include "shell/build_pass.h"
#include "shell/graphics.h"
#include "system/gl_suite.h"

namespace orvane {
namespace {

// One window and context for the whole program, opened at 640 x 480.
class Graphics : public test::GlSuite {
protected:
    static std::array<GLubyte, 4> pixel(int x, int y) {
        std::array<GLubyte, 4> rgba{};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};

using Rgb = std::array<int, 3>;
Rgb rgb(const std::array<GLubyte, 4>& p) { return {p[0], p[1], p[2]}; }

TEST_F(Graphics, StartsWithTheInitialStateAndItsTwoObjects) {
    EXPECT_TRUE(glslAvailable);  // Mesa has the shading language
    EXPECT_NE(glExt.glUseProgramObjectARB, nullptr);
    EXPECT_NE(glExt.glActiveTextureARB, nullptr);
    EXPECT_NE(glExt.glBindBufferARB, nullptr);

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.9f);
    EXPECT_FLOAT_EQ(clear[1], 0.87f);
    EXPECT_FLOAT_EQ(clear[2], 0.86f);
    GLint value = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &value);
    EXPECT_EQ(value, GL_SEPARATE_SPECULAR_COLOR);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);

    ASSERT_NE(captureTexture, nullptr);
    EXPECT_EQ(captureTexture->size, 128);
    ASSERT_NE(captureTexture->glTexture, 0u);
    captureTexture->bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 128);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &value);
    EXPECT_EQ(value, GL_TRUE);
    ASSERT_NE(overlayFont, nullptr);
    EXPECT_NE(overlayFont->listBase, 0u);
    EXPECT_TRUE(glIsList(overlayFont->listBase + 95));
}

// Mesa cannot hide its always-on extensions (an override that tries drops several at once), so
// the extension steps are driven here with edited copies of the context's real string.
TEST_F(Graphics, ExtensionStepsFailOnARequiredOneAndOnlyNoteTheShadingLanguage) {
    const std::string all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto without = [&](const std::string& name) {
        std::string edited = " " + all + " ";
        const std::size_t at = edited.find(" " + name + " ");
        if (at != std::string::npos) edited.erase(at, name.size() + 1);
        return edited.substr(1, edited.size() - 2);
    };
    std::string error;
    ASSERT_TRUE(initExtensions(without("GL_ARB_shading_language_100").c_str(), error)) << error;
    EXPECT_FALSE(glslAvailable);
    for (const char* required : {"GL_ARB_multitexture", "GL_ARB_texture_cube_map", "GL_ARB_vertex_buffer_object",
                                 "GL_EXT_separate_specular_color"}) {
        error.clear();
        EXPECT_FALSE(initExtensions(without(required).c_str(), error)) << required;
        EXPECT_NE(error.find(required), std::string::npos) << error;
    }
    ASSERT_TRUE(initExtensions(all.c_str(), error)) << error;
    EXPECT_TRUE(glslAvailable);
}

TEST_F(Graphics, UploadKeepsTheByteOrderBlueGreenRedAlpha) {
    TextureNode texture;
    texture.resize(4);
    texture.pixels.assign(16, 0xFF0000FFu);  // alpha 255, blue 255
    texture.upload();
    ASSERT_NE(texture.glTexture, 0u);
    std::array<GLubyte, 16 * 4> read{};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ((std::array<int, 4>{read[0], read[1], read[2], read[3]}), (std::array<int, 4>{0, 0, 255, 255}));
    const GLuint name = texture.glTexture;
    texture.upload();  // unloads first: the old name is gone
    EXPECT_FALSE(glIsTexture(name) && name != texture.glTexture);
    texture.unload();
    EXPECT_EQ(texture.glTexture, 0u);
}

TEST_F(Graphics, CaptureFrameCopiesTheLowerLeftCorner) {
    glViewport(0, 0, 640, 480);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    captureFrame(*captureTexture);
    std::vector<GLubyte> read(128 * 128 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ((Rgb{read[0], read[1], read[2]}), (Rgb{0, 255, 0}));
    EXPECT_EQ((Rgb{read[read.size() - 4], read[read.size() - 3], read[read.size() - 2]}), (Rgb{0, 255, 0}));
    glClearColor(0.9f, 0.87f, 0.86f, 1.0f);
}

TEST_F(Graphics, LoadingScreenDrawsTheOutlineAndTheShadedBar) {
    renderProgress(50);  // bar from x 68 to 321 at the bottom (y 131), 80 to 333 at the top (y 142)
    glFinish();
    const Rgb background = rgb(pixel(450, 300));
    EXPECT_EQ(background, (Rgb{230, 222, 219}));  // the start-up clear colour
    // The outline's bottom edge runs along y = 128, between two pixel rows.
    EXPECT_TRUE(rgb(pixel(300, 128)) == (Rgb{100, 80, 60}) || rgb(pixel(300, 127)) == (Rgb{100, 80, 60}));
    EXPECT_EQ(rgb(pixel(400, 136)), background);  // right of the bar, inside the outline
    const Rgb low = rgb(pixel(200, 132)), high = rgb(pixel(200, 141));
    EXPECT_LT(low[0], 80);    // dark grey near the bottom edge
    EXPECT_GT(high[0], 200);  // orange near the top edge
    EXPECT_GT(high[0], high[2]);
    renderProgress(50);
    glFinish();
    EXPECT_EQ(rgb(pixel(200, 141)), high);  // the same percentage, the same image
}

TEST_F(Graphics, BitmapFontPrintsGlyphsAtTheRasterPosition) {
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    overlayFont->print(100.0f, 100.0f, "HH");
    overlayFont->print(300.0f, 100.0f, nullptr);
    glFinish();
    std::vector<GLubyte> frame(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    int lit = 0, top = 0, right = 0, below = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (frame[static_cast<std::size_t>((y * 640 + x) * 4)] < 128) continue;
            ++lit;
            top = std::max(top, y);
            right = std::max(right, x);
            below += y < 100;
            elsewhere += x < 100 || x >= 250;
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(below, 0);      // capitals sit on the baseline
    EXPECT_EQ(elsewhere, 0);  // null text prints nothing
    // At 640 pixels wide the glyphs are 64 pixels high: a capital is most of that.
    EXPECT_GE(top - 100, 35);
    EXPECT_LE(top - 100, 64);
    EXPECT_GT(right, 140);  // the second glyph followed the first's advance
    glClearColor(0.9f, 0.87f, 0.86f, 1.0f);
}

}  // namespace
}  // namespace orvane
