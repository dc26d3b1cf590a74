// The demo as a person meets it, in a real window on a private X server: the setup dialog,
// the keys that drive it, the demo window and its frames, Escape, and the end of the timeline.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/x_session.h"

namespace orvane::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* DIALOG = "Orvane demo";
const std::array<int, 3> STARTUP_GREY{230, 222, 219};  // the clear colour before any camera

class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok()) << "Xvfb did not start";
        pid = x.start(ORVANE_DEMO_PATH, {}, {"SDL_AUDIODRIVER=dummy"});
        ASSERT_GT(pid, 0);
        dialog = x.waitWindow(DIALOG, 20s);
        ASSERT_TRUE(dialog.has_value()) << "the setup dialog did not appear";
        x.focus(dialog->id);
    }
    void TearDown() override {
        if (pid > 0 && !exited) x.waitExit(pid, 1ms);  // kills a demo a failed test left running
    }
    std::optional<int> waitExit(std::chrono::milliseconds timeout) {
        exited = true;
        return x.waitExit(pid, timeout);
    }

    XSession x;
    pid_t pid = -1;
    bool exited = false;
    std::optional<WindowInfo> dialog;
};

TEST_F(Demo, ReturnRunsAt640x480AtTheTopLeftAndEscapeEndsWithCodeZero) {
    EXPECT_GT(dialog->width, 100);
    EXPECT_GT(dialog->height, 60);
    x.key("Return");
    const auto window = x.waitWindowOfSize(640, 480, 20s);
    ASSERT_TRUE(window.has_value()) << "no 640 x 480 demo window";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_FALSE(x.waitWindow(DIALOG, 10ms).has_value()) << "the dialog stayed";

    // Frames: after the loading bar (its grey fills the centre) the intro fades in from black to
    // violet fog (blue well above green) within its first seconds, and the picture moves on.
    auto violet = [](const auto& p) { return p[2] > p[1] + 40; };
    auto first = x.pixel(320, 240);
    for (auto waited = 0ms; !violet(first) && waited < 40s; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        first = x.pixel(320, 240);
    }
    ASSERT_TRUE(violet(first)) << first[0] << "," << first[1] << "," << first[2];
    std::this_thread::sleep_for(2000ms);
    const auto later = x.pixel(320, 240);
    EXPECT_NE(later, STARTUP_GREY);
    EXPECT_NE(later, first) << "the frames do not move on";

    x.key("Escape");
    EXPECT_EQ(waitExit(10s), 0);
}

TEST_F(Demo, ExitAndClosingTheDialogEndWithCodeZeroAndNoWindow) {
    x.key("Tab");  // from the resolution to Run
    x.key("Tab");  // to Exit
    x.key("space");
    EXPECT_EQ(waitExit(10s), 0);
    for (const WindowInfo& w : x.viewableWindows()) EXPECT_NE(w.width, 640) << "a demo window opened";

    // Closing the dialog as a window manager asks it to.
    exited = false;
    pid = x.start(ORVANE_DEMO_PATH, {}, {"SDL_AUDIODRIVER=dummy"});
    dialog = x.waitWindow(DIALOG, 20s);
    ASSERT_TRUE(dialog.has_value());
    x.requestClose(dialog->id);
    EXPECT_EQ(waitExit(10s), 0);
    EXPECT_FALSE(x.waitWindowOfSize(640, 480, 500ms).has_value());
}

TEST_F(Demo, EscapeInTheDialogChangesNothing) {
    x.key("Escape");
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(x.waitWindow(DIALOG, 1s).has_value()) << "Escape closed the dialog";
    x.key("Return");
    ASSERT_TRUE(x.waitWindowOfSize(640, 480, 20s).has_value());
    x.key("Escape");
    EXPECT_EQ(waitExit(10s), 0);
}

TEST_F(Demo, LargestSizeWithFullscreenGivesA1024x768Window) {
    x.key("Down");  // 800 x 600
    x.key("Down");  // 1024 x 768
    x.key("Tab");   // Run
    x.key("Tab");   // Exit
    x.key("Tab");   // Fullscreen
    x.key("space");
    x.key("Return");  // runs with the focus still on the check box
    // Xvfb offers only its own screen size, so the mode switch fails and the demo runs in a
    // 1024 x 768 window at the top left; where the switch works the window fills the screen.
    const auto window = x.waitWindowOfSize(1024, 768, 20s);
    ASSERT_TRUE(window.has_value()) << "no 1024 x 768 demo window";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    x.key("Escape");
    EXPECT_EQ(waitExit(10s), 0);
}

TEST_F(Demo, ACloseRequestOrCtrlCEndsTheDemoLikeEscape) {
    x.key("Return");
    const auto window = x.waitWindowOfSize(640, 480, 20s);
    ASSERT_TRUE(window.has_value());
    std::this_thread::sleep_for(500ms);
    x.requestClose(window->id);
    EXPECT_EQ(waitExit(10s), 0);

    exited = false;
    pid = x.start(ORVANE_DEMO_PATH, {"--size", "800x600"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(x.waitWindowOfSize(800, 600, 20s).has_value()) << "--size skips the dialog";
    std::this_thread::sleep_for(500ms);
    kill(pid, SIGINT);
    EXPECT_EQ(waitExit(10s), 0);
}

TEST_F(Demo, TheTimelineRunsToItsEndAndTheDemoExitsWithCodeZero) {
    x.key("Return");
    ASSERT_TRUE(x.waitWindowOfSize(640, 480, 20s).has_value());
    EXPECT_EQ(waitExit(200s), 0);  // 145 seconds of timeline
}

}  // namespace
}  // namespace orvane::e2e
