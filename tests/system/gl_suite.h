// A test suite that shares one 640 x 480 window and rendering context (initGraphics done, the
// embedded resources registered for the fonts), opened before its first test and closed after
// its last; every test must leave no GL error pending. Headless it runs on SDL's offscreen driver.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/embedded_resources.h"
#include "platform/resources.h"
#include "shell/scene_session.h"

namespace orvane::test {

class GlSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::registerResources(EMBEDDED_RESOURCES);
        std::string error;
        ready = openRenderContext(640, 480, error);
        ASSERT_TRUE(ready) << error;
    }
    static void TearDownTestSuite() {
        if (ready) closeRenderContext();
        ready = false;
    }
    void SetUp() override { ASSERT_TRUE(ready); }
    // A test leaves no GL error behind: what it drew raised none the test did not look at.
    void TearDown() override {
        if (ready) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL error is pending after the test";
        }
    }

    static inline bool ready = false;
};

}  // namespace orvane::test
