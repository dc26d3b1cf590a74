// The capture's frame writer: frames written on its worker in the order submitted, each with
// the bytes it was given, whatever the writer's speed; a failed write stops the writing, says
// why, and refuses further frames.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "orvane_tool/video/frame_writer.h"

namespace orvane::tool {
namespace {

TEST(FrameWriter, WritesEveryFrameInOrderWithItsBytes) {
    for (const std::size_t buffers : {1u, 3u}) {
        std::vector<std::pair<long, int>> written;  // index, first byte (worker side only)
        FrameWriter writer(64, buffers, [&](long i, std::span<const std::uint8_t> rgba, std::string&) {
            if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow frame now and then
            written.emplace_back(i, rgba[0] + rgba[63]);
            return true;
        });
        for (long i = 0; i < 40; ++i) {
            const std::span<std::uint8_t> frame = writer.nextBuffer();
            std::fill(frame.begin(), frame.end(), static_cast<std::uint8_t>(i));
            ASSERT_TRUE(writer.submit(i));
        }
        std::string error;
        ASSERT_TRUE(writer.finish(error)) << error;
        ASSERT_EQ(written.size(), 40u) << buffers << " buffers";
        for (long i = 0; i < 40; ++i) EXPECT_EQ(written[static_cast<std::size_t>(i)], (std::pair<long, int>{i, 2 * i}));
    }
}

TEST(FrameWriter, AFailedWriteStopsTheWritingAndIsReported) {
    std::vector<long> written;
    FrameWriter writer(16, 2, [&](long i, std::span<const std::uint8_t>, std::string& error) {
        if (i == 3) {
            error = "disk full";
            return false;
        }
        written.push_back(i);
        return true;
    });
    long submitted = 0;
    for (long i = 0; i < 50; ++i, ++submitted) {
        writer.nextBuffer();
        if (!writer.submit(i)) break;
    }
    EXPECT_LT(submitted, 50);  // refused soon after the failure
    std::string error;
    EXPECT_FALSE(writer.finish(error));
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(written, (std::vector<long>{0, 1, 2}));  // nothing after the failed frame
}

}  // namespace
}  // namespace orvane::tool
