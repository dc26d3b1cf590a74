// A test suite that shares one 640 x 480 window and rendering context (initGraphics done, the
// embedded resources registered for the fonts), opened before its first test and closed after
// its last. Headless it runs on SDL's offscreen driver.
#pragma once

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

    static inline bool ready = false;
};

}  // namespace orvane::test
