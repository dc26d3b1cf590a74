// Captured frames written off the render thread: the render thread reads each frame into a
// free buffer and hands it over; one worker thread writes the frames in the order given (a PNG
// file each, or raw RGBA into ffmpeg's pipe) while the next ones render. A few buffers only:
// when the writer is the slower stage the render thread waits for a free one, so a capture
// takes about as long as its slower stage, not the sum of both, and memory stays bounded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace orvane::tool {

class FrameWriter {
public:
    // write(index, rgba, error) runs on the worker, frame by frame; false stops the writing.
    using WriteFn = std::function<bool(long index, std::span<const std::uint8_t> rgba, std::string& error)>;
    FrameWriter(std::size_t frameBytes, std::size_t buffers, WriteFn write);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // A free buffer for the next frame; waits while every buffer is queued or being written.
    std::span<std::uint8_t> nextBuffer();
    // Queues the buffer nextBuffer returned as frame `index`; false once a write has failed.
    bool submit(long index);
    // Waits until every queued frame is written; false with the first write's error.
    bool finish(std::string& error);

private:
    void run();

    struct Job {
        long index;
        std::size_t buffer;
    };
    std::vector<std::vector<std::uint8_t>> buffers_;
    WriteFn write_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> free_;  // buffers the render thread may fill
    std::deque<Job> queue_;          // frames waiting, in order
    bool closing_ = false;
    bool failed_ = false;
    std::string error_;
    std::size_t current_ = 0;  // the buffer nextBuffer handed out
    std::thread worker_;
};

}  // namespace orvane::tool
