/*
 * Converts written key times and repeat lengths into exact integer counts of billionths, so a
 * repeat's keys can be shifted by whole multiples of its length without float drift and then
 * printed back as text. exactDecimal parses plain decimals, and exactTime and exactLength add the
 * BAR:BEAT forms under a tempo, reporting failures through `error`. shiftedTime and passesBefore
 * step and count passes, and writtenTime turns units back into the form a hand-written time would
 * take.
 */
#include "scene_text/key_repetition.h"

namespace orvane::scenetext {
namespace {

constexpr std::int64_t UNIT = 1'000'000'000;  // units in one second or one beat
constexpr std::int64_t WHOLE_LIMIT = 1'000'000;

// A plain decimal ("-12.5", "+3", "0.475") in billionths; empty for anything else, more than 9
// decimal places, or a magnitude of WHOLE_LIMIT or more.
std::optional<std::int64_t> exactDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // `scale` starts at UNIT and drops tenfold per decimal place, so "0.475" adds 400,000,000,
    // then 70,000,000, then 5,000,000, giving 475,000,000.
    std::int64_t whole = 0, fraction = 0, scale = UNIT;
    bool digits = false, point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        if (!point) {
            whole = whole * 10 + (c - '0');
            // Checked after every digit, so `whole` stays below 10^6 and `whole * UNIT` below
            // 10^15, which cannot overflow.
            if (whole >= WHOLE_LIMIT) return std::nullopt;
        } else {
            // After nine decimal places `scale` is 1, so a further digit has no place left to go.
            if (scale == 1) return std::nullopt;  // a tenth decimal place
            scale /= 10;
            fraction += (c - '0') * scale;
        }
    }
    // Text with no digits, such as "", "-" or ".", is refused.
    if (!digits) return std::nullopt;
    const std::int64_t units = whole * UNIT + fraction;
    return negative ? -units : units;
}

std::string notPlain(std::string_view text) {
    return "'" + std::string(text) +
           "' cannot be repeated: write the times and lengths of a repeat as plain decimals (at most 9 decimal "
           "places, below 1000000)";
}

std::int64_t beatsPerBar(const Tempo& tempo) { return static_cast<std::int64_t>(tempo.beatsPerBar); }

// BAR:BEAT or BARS:BEATS split into two exact decimals; BAR whole.
bool exactBarBeat(std::string_view text, std::int64_t& bar, std::int64_t& beat, std::string& error) {
    const std::size_t colon = text.find(':');
    const auto barUnits = exactDecimal(text.substr(0, colon));
    const auto beatUnits = exactDecimal(text.substr(colon + 1));
    // The bar must be whole: "51.5:3" fails the modulo test, while the beat may carry a fraction.
    if (!barUnits || !beatUnits || *barUnits % UNIT != 0) {
        error = notPlain(text);
        return false;
    }
    bar = *barUnits / UNIT;
    beat = *beatUnits;
    return true;
}

// "12.5" from 12'500'000'000; "-0.25"; "3".
std::string formatUnits(std::int64_t units) {
    std::string text = units < 0 ? "-" : "";
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    text += std::to_string(magnitude / UNIT);
    std::uint64_t fraction = magnitude % UNIT;
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // The fraction is padded to nine digits and its trailing zeros are dropped: 50,000,000 becomes
    // "050000000" and then "05", giving "x.05".
    digits.insert(0, 9 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Rounds toward negative infinity: floorDiv(-1, 4) is -1, where `a / b` gives 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::optional<ExactTime> exactTime(std::string_view text, const Tempo* tempo, std::string& error) {
    if (!isMusicalTime(text)) {
        const auto units = exactDecimal(text);
        if (!units) error = notPlain(text);
        return units ? std::optional<ExactTime>(ExactTime{*units, false}) : std::nullopt;
    }
    if (tempo == nullptr) {
        error = "'" + std::string(text) + "' is in bars but no tempo is declared before it";
        return std::nullopt;
    }
    if (!musicalSeconds(text, *tempo, error)) return std::nullopt;  // the usual checks and messages
    std::int64_t bar = 0, beat = 0;
    if (!exactBarBeat(text, bar, beat, error)) return std::nullopt;
    // Bar 1 beat 1 is 0 units, so with 4 beats a bar "51:3" is (50 * 4 + 2) * UNIT, which is 202
    // beats.
    return ExactTime{(bar - 1) * beatsPerBar(*tempo) * UNIT + (beat - UNIT), true};
}

std::optional<ExactTime> exactLength(std::string_view text, const Tempo* tempo, std::string& error) {
    std::optional<ExactTime> length;
    if (!isMusicalTime(text)) {
        if (const auto units = exactDecimal(text))
            length = ExactTime{*units, false};
        else
            error = notPlain(text);
    } else if (tempo == nullptr) {
        error = "'" + std::string(text) + "' is in bars but no tempo is declared before it";
    } else {
        std::int64_t bars = 0, beats = 0;
        if (!exactBarBeat(text, bars, beats, error)) return std::nullopt;
        // The beats must stay below one bar: with 4 beats a bar "0:4" is refused and has to be
        // written "1:0".
        if (bars < 0 || beats < 0 || beats >= beatsPerBar(*tempo) * UNIT) {
            error = "'" + std::string(text) + "' is not a length in bars (BARS:BEATS from 0, beats below " +
                    std::to_string(beatsPerBar(*tempo)) + ": 1:0 is a bar, 0:1 a beat)";
            return std::nullopt;
        }
        // With 4 beats a bar, "1:0.5" gives 4,000,000,000 + 500,000,000, which is 4.5 beats.
        length = ExactTime{bars * beatsPerBar(*tempo) * UNIT + beats, true};
    }
    // This catches "0:0" and negative seconds such as "-1"; a musical length cannot go negative
    // after the check above.
    if (length && length->units <= 0) {
        error = "the length of a repeat must be above 0";
        return std::nullopt;
    }
    return length;
}

std::optional<ExactTime> shiftedTime(ExactTime time, ExactTime length, std::int64_t count) {
    std::int64_t offset = 0, units = 0;
    // Each builtin returns true on overflow, and an overflow leaves the result empty.
    if (__builtin_mul_overflow(length.units, count, &offset) || __builtin_add_overflow(time.units, offset, &units))
        return std::nullopt;
    return ExactTime{units, time.musical};
}

std::int64_t passesBefore(ExactTime first, ExactTime length, ExactTime until) {
    if (until.units <= first.units || length.units <= 0) return 0;
    // Both times are below 64 * 10^15 units in magnitude, so neither sum overflows.
    return (until.units - first.units + length.units - 1) / length.units;
}

std::string writtenTime(ExactTime time, const Tempo* tempo) {
    if (!time.musical || tempo == nullptr) return formatUnits(time.units);
    const std::int64_t perBar = beatsPerBar(*tempo) * UNIT;
    const std::int64_t barIndex = floorDiv(time.units, perBar);
    // This inverts exactTime: 202 beats at 4 a bar give barIndex 50 and a remainder of 2 beats,
    // plus one for beat numbering, so "51:3".
    return std::to_string(barIndex + 1) + ":" + formatUnits(time.units - barIndex * perBar + UNIT);
}

}  // namespace orvane::scenetext
