// Repeated keys in scene text: a pattern of keys written once, with the times of its first
// pass, and repeated at a fixed length. It compiles to plain keys; the binary script and the
// decompiler's text hold every key written out.
//
//   CAM_RING_BLUR animated carry red=70 green=70 blue=100
//     repeat every=1:0 until=59:1 {            # a pulse on every bar from bar 51 to bar 58
//       key 51:1 local radius=12 copies=2.99
//       key 51:3 local radius=0 copies=0
//     }
//     key 59:1 local radius=0 copies=0
//
// `every=` is the length between passes: seconds ("0.95"), or under a tempo BARS:BEATS counted
// from 0 ("1:0" one bar, "0:1" one beat, "0:0.5" half a beat). `times=N` makes N passes;
// `until=TIME` makes as many as start before TIME. The pattern's keys lie within one length of
// its first key, in bars when the length is in bars and in seconds when it is in seconds.
//
// Each made key's time is worked out exactly in decimal (billionths of a second or of a beat)
// and then read as if it had been written by hand, "51:3" or "97.85", through the same
// rounding as a written time; so a pulse written out and the same pulse repeated compile to
// the same bytes. Times and lengths in a repetition are plain decimals of at most 9 decimal
// places and below 1,000,000 (seconds or bars).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scene_text/musical_time.h"

namespace orvane::scenetext {

// A time or length held exactly.
struct ExactTime {
    std::int64_t units = 0;  // billionths of a second, or of a beat counted from bar 1 beat 1
    bool musical = false;    // beats (written BAR:BEAT) rather than seconds
};

// A key's time: decimal seconds, or BAR:BEAT when `tempo` is given. Empty with `error` set
// when the text is not one.
std::optional<ExactTime> exactTime(std::string_view text, const Tempo* tempo, std::string& error);

// A repetition's length, above 0: decimal seconds, or BARS:BEATS from 0 when `tempo` is given.
std::optional<ExactTime> exactLength(std::string_view text, const Tempo* tempo, std::string& error);

// time + count * length (of the same form); empty when the sum leaves the exact range.
std::optional<ExactTime> shiftedTime(ExactTime time, ExactTime length, std::int64_t count);

// How many passes starting at `first`, `length` apart, start before `until` (0 when none).
std::int64_t passesBefore(ExactTime first, ExactTime length, ExactTime until);

// The time as it would be written: "97.85" seconds, or "52:3" under `tempo` (needed for a
// musical time).
std::string writtenTime(ExactTime time, const Tempo* tempo);

}  // namespace orvane::scenetext
