/*
 * Checks that an MP4 or Matroska file was completed by reading only its container headers through
 * a ByteReader. The same checks therefore run over an in-memory span or an open file read with
 * pread. The MP4 check steps from box to box by each box's declared size. The Matroska check reads
 * the EBML header and then the Segment's id and size as variable-length integers. Each check
 * returns an empty string when the file is complete, or the first reason it finds.
 */
#include "orvane_tool/video/video_container.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace orvane::tool {
namespace {

std::uint64_t bigEndian(std::span<const std::byte> bytes) {
    std::uint64_t v = 0;
    // Each byte shifts in below the earlier ones: 00 00 00 18 gives 24. At most 8 bytes are ever
    // passed.
    for (const std::byte b : bytes) v = (v << 8) | static_cast<std::uint8_t>(b);
    return v;
}

std::string mp4Problem(const ByteReader& read, std::uint64_t fileSize) {
    std::uint64_t at = 0;
    bool index = false;
    std::array<std::byte, 16> head{};
    while (at < fileSize) {
        // The test is written as fileSize - at, which cannot underflow here because at < fileSize
        // in the loop.
        if (fileSize - at < 8 || !read(at, std::span(head).first(8))) return "the file ends inside a box header";
        std::uint64_t size = bigEndian(std::span(head).first(4));
        const std::uint64_t type = bigEndian(std::span(head).subspan(4, 4));
        std::uint64_t header = 8;
        if (size == 1) {
            // Size 1 means a 64-bit size follows the type, which makes the header 16 bytes.
            if (fileSize - at < 16 || !read(at + 8, std::span(head).subspan(8, 8)))
                return "the file ends inside a box header";
            size = bigEndian(std::span(head).subspan(8, 8));
            header = 16;
        } else if (size == 0) {
            // Size 0 is a box that runs to the end of the file.
            size = fileSize - at;
        }
        // Requiring size >= header makes every step advance by at least 8 bytes, so the loop
        // always ends. The bound is compared as a subtraction, so a huge 64-bit size cannot wrap
        // the addition.
        if (size < header || size > fileSize - at) return "a box runs past the end of the file";
        index = index || type == 0x6d6f6f76;  // 'moov'
        at += size;
    }
    return index ? std::string() : "it has no index (moov box): the encoder could not finish it";
}

// A Matroska variable-length integer: its length in bytes and its value (the length marker bit
// kept for element ids, removed for sizes); `unknown` when every value bit of a size is 1.
struct Vint {
    std::uint64_t length = 0;
    std::uint64_t value = 0;
    bool unknown = false;
};

std::optional<Vint> readVint(const ByteReader& read, std::uint64_t fileSize, std::uint64_t at, bool isId) {
    std::array<std::byte, 8> bytes{};
    if (at >= fileSize || !read(at, std::span(bytes).first(1))) return std::nullopt;
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    std::uint64_t length = 1;
    while (length <= 8 && (first & (0x80u >> (length - 1))) == 0) ++length;
    // A first byte of 0 yields length 9 and is rejected, as is an integer cut off by the end of
    // the file.
    if (length > 8 || fileSize - at < length || !read(at, std::span(bytes).first(length))) return std::nullopt;
    Vint v{length, bigEndian(std::span(bytes).first(length)), false};
    if (!isId) {
        // The marker bit sits at bit 7 * length. For one byte the mask is 0x7F, so 0x81 reads 1,
        // and 0xFF leaves all seven value bits set, which marks an unknown size.
        const std::uint64_t marker = std::uint64_t{1} << (7 * length);
        v.value &= marker - 1;
        v.unknown = v.value == marker - 1;
    }
    return v;
}

std::string matroskaProblem(const ByteReader& read, std::uint64_t fileSize) {
    constexpr std::uint64_t EBML_HEADER = 0x1A45DFA3, SEGMENT = 0x18538067;
    std::uint64_t at = 0;
    // The first pass must find the EBML header and skip over it; the second must find the Segment
    // directly after it.
    for (const std::uint64_t expected : {EBML_HEADER, SEGMENT}) {
        const auto id = readVint(read, fileSize, at, true);
        // The size is read only when the id was read, so a failed id read makes both empty.
        const auto size = id ? readVint(read, fileSize, at + id->length, false) : std::nullopt;
        if (!id || !size || id->value != expected)
            return expected == EBML_HEADER ? "it is not a Matroska file" : "it has no segment after its header";
        at += id->length + size->length;
        // The unknown-size test comes before the bounds tests and applies to the header element
        // too.
        if (size->unknown) return "its segment size was never written: the encoder could not finish it";
        if (expected == SEGMENT)
            return size->value == fileSize - at ? std::string() : "its segment does not end where the file ends";
        if (size->value > fileSize - at) return "its header runs past the end of the file";
        at += size->value;
    }
    return {};
}

}  // namespace

std::string videoContainerProblem(const ByteReader& read, std::uint64_t fileSize, VideoContainer container) {
    return container == VideoContainer::Mp4 ? mp4Problem(read, fileSize) : matroskaProblem(read, fileSize);
}

std::string videoContainerProblem(std::span<const std::byte> file, VideoContainer container) {
    const ByteReader read = [file](std::uint64_t offset, std::span<std::byte> out) {
        // The bounds are checked in subtraction form, so offset + size never overflows. A read
        // that runs past the end returns false rather than copying.
        if (offset > file.size() || out.size() > file.size() - offset) return false;
        std::memcpy(out.data(), file.data() + offset, out.size());
        return true;
    };
    return videoContainerProblem(read, file.size(), container);
}

std::string videoFileProblem(const std::string& path, VideoContainer container) {
    // With O_CLOEXEC, a child process started in the meantime does not inherit the descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        // errno is captured before close, which could change it.
        const std::string reason = std::strerror(errno);
        if (fd >= 0) close(fd);
        return "cannot read it back: " + reason;
    }
    const ByteReader read = [fd](std::uint64_t offset, std::span<std::byte> out) {
        // A short read counts the same as a failure.
        return pread(fd, out.data(), out.size(), static_cast<off_t>(offset)) == static_cast<ssize_t>(out.size());
    };
    std::string problem = videoContainerProblem(read, static_cast<std::uint64_t>(st.st_size), container);
    close(fd);
    return problem;
}

}  // namespace orvane::tool
