// The debug build's GL check: what it says when a pass leaves an error, and that it stops.
#include <gtest/gtest.h>

#include "render/gl_check.h"

namespace orvane {
namespace {

TEST(GlCheck, NamesTheErrorAndThePass) {
    EXPECT_EQ(glErrorMessage(GL_INVALID_OPERATION, "the mesh pass"),
              "GL error 0x0502 (GL_INVALID_OPERATION) after the mesh pass");
    EXPECT_EQ(glErrorMessage(GL_INVALID_ENUM, "the ring blur pass"),
              "GL error 0x0500 (GL_INVALID_ENUM) after the ring blur pass");
    EXPECT_EQ(glErrorMessage(0x9999, "the frame"), "GL error 0x9999 (unknown) after the frame");
}

TEST(GlCheckDeathTest, AnErrorStopsTheProgramWithItsMessageNoErrorDoesNot) {
    failOnGlError(GL_NO_ERROR, "the light pass");
    EXPECT_DEATH(failOnGlError(GL_STACK_OVERFLOW, "the capture pass"),
                 "orvane: GL error 0x0503 \\(GL_STACK_OVERFLOW\\) after the capture pass");
}

}  // namespace
}  // namespace orvane
