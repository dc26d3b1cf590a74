// ScriptBuilder: writes binary scene scripts byte by byte for loader tests.
//
// Numbers are written little-endian one byte at a time, independently of the host, so a
// fixture states the on-disk layout rather than borrowing the loader's own reading of it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace orvane::test {

using Values12 = std::array<float, 12>;

class ScriptBuilder {
public:
    ScriptBuilder& u8(std::uint8_t b) {
        bytes_.push_back(static_cast<std::byte>(b));
        return *this;
    }
    ScriptBuilder& raw(std::initializer_list<std::uint8_t> list) {
        for (std::uint8_t b : list) u8(b);
        return *this;
    }
    ScriptBuilder& repeat(std::uint8_t b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) u8(b);
        return *this;
    }
    ScriptBuilder& u32(std::uint32_t w) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(w >> shift));
        return *this;
    }
    ScriptBuilder& f32(float f) { return u32(std::bit_cast<std::uint32_t>(f)); }
    ScriptBuilder& floats(const Values12& values) {
        for (float v : values) f32(v);
        return *this;
    }
    // A name field: the text, then its zero byte ("" gives the lone zero of "no name").
    ScriptBuilder& name(std::string_view text) {
        for (char c : text) u8(static_cast<std::uint8_t>(c));
        return u8(0);
    }

    // Node record head: the lifetime. The two operation lists follow (count byte, then ops).
    ScriptBuilder& lifetime(float start, float end) { return f32(start).f32(end); }
    // Operation record up to and including its key count; `keyCount` key records must follow.
    ScriptBuilder& op(std::uint32_t word, const Values12& params = {}, std::uint8_t keyCount = 0,
                      std::string_view opName = {}) {
        return name(opName).u32(word).floats(params).u8(keyCount);
    }
    ScriptBuilder& key(float time, std::uint8_t kind, const Values12& values = {}) {
        return f32(time).u8(kind).floats(values);
    }

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::byte> span() const { return bytes_; }

private:
    std::vector<std::byte> bytes_;
};

}  // namespace orvane::test
