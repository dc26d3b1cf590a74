/*
 * Runs one worker thread that takes filled buffers from a FIFO queue, calls the write function on
 * each one outside the lock, and then returns the buffer to the free list. One mutex and one
 * condition variable guard the free list, the queue, the closing and failure flags, and the first
 * error, and every change wakes all waiters. Each nextBuffer must be followed by its submit before
 * the next nextBuffer, because current_ remembers only the last buffer handed out.
 */
#include "orvane_tool/video/frame_writer.h"

namespace orvane::tool {

FrameWriter::FrameWriter(std::size_t frameBytes, std::size_t buffers, WriteFn write)
    : buffers_(buffers < 1 ? 1 : buffers, std::vector<std::uint8_t>(frameBytes)), write_(std::move(write)) {
    for (std::size_t i = 0; i < buffers_.size(); ++i) free_.push_back(i);
    worker_ = std::thread([this] { run(); });
}

FrameWriter::~FrameWriter() {
    std::string ignored;
    finish(ignored);
}

std::span<std::uint8_t> FrameWriter::nextBuffer() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    current_ = free_.back();
    free_.pop_back();
    return buffers_[current_];
}

bool FrameWriter::submit(long index) {
    std::lock_guard lock(mutex_);
    if (failed_) {
        free_.push_back(current_);
        return false;
    }
    queue_.push_back({index, current_});
    changed_.notify_all();
    return true;
}

bool FrameWriter::finish(std::string& error) {
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    if (failed_) error = error_;
    return !failed_;
}

void FrameWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
        if (queue_.empty()) return;  // closing, everything written
        const Job job = queue_.front();
        queue_.pop_front();
        // After a failure, the remaining queued jobs are not written, but their buffers still go
        // back to the free list so that a waiting nextBuffer wakes.
        bool ok = !failed_;
        if (ok) {
            // The write runs unlocked, so the render thread can take and submit other buffers
            // while this one is written.
            lock.unlock();
            std::string error;
            ok = write_(job.index, buffers_[job.buffer], error);
            lock.lock();
            if (!ok) {
                failed_ = true;
                error_ = error;
            }
        }
        free_.push_back(job.buffer);
        changed_.notify_all();
    }
}

}  // namespace orvane::tool
