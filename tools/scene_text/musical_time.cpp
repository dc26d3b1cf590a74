/*
 * Converts BAR:BEAT text to seconds under a Tempo and back, and parses command time arguments.
 * parseTimeArgument chooses the form by whether the text holds a colon: musical times need a tempo
 * and go through musicalSeconds, which splits at the first colon and reads both sides with
 * parseDecimal. Any other text is plain seconds. Failures return an empty optional and leave their
 * message in the caller's error string.
 */
#include "scene_text/musical_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvane::scenetext {
std::optional<double> parseDecimal(std::string_view text) {
    double value = 0.0;
    // from_chars does not take a leading '+', so it is dropped here; a lone "+" then fails as
    // empty.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan", which isfinite turns away; a trailing "x" in "4x" fails
    // the end check.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isMusicalTime(std::string_view text) { return text.find(':') != std::string_view::npos; }

std::optional<float> musicalSeconds(std::string_view text, const Tempo& tempo, std::string& error) {
    const std::size_t colon = text.find(':');
    const auto bar = parseDecimal(text.substr(0, colon));
    const auto beat = colon == std::string_view::npos ? std::nullopt : parseDecimal(text.substr(colon + 1));
    // With no colon the beat is empty; "17:1:2" fails as beat "1:2", and a bar such as 17.5 fails
    // as not whole.
    if (!bar || !beat || *bar != std::floor(*bar)) {
        error = "'" + std::string(text) + "' is not a time in bars (BAR:BEAT, e.g. 17:1 or 17:2.5)";
        return std::nullopt;
    }
    if (*beat < 1.0 || *beat >= tempo.beatsPerBar + 1.0) {
        char rule[160];
        std::snprintf(rule, sizeof rule, " is outside the bar: a beat lies from 1 up to, not including, %g (%g beats to the bar)",
                      tempo.beatsPerBar + 1.0, tempo.beatsPerBar);
        error = "beat " + std::string(text.substr(colon + 1)) + rule;
        return std::nullopt;
    }
    // With bpm 120, offset 0.5 and 4 beats to the bar, 17:2.5 gives 0.5 + (16 * 4 + 1.5) * 0.5 =
    // 33.25 seconds.
    const double seconds = tempo.offset + ((*bar - 1.0) * tempo.beatsPerBar + (*beat - 1.0)) * 60.0 / tempo.bpm;
    // The test is negated so that NaN also fails, and the bound lies below the float maximum so
    // that the cast stays finite.
    if (!(std::fabs(seconds) < 3.0e38)) {
        error = "'" + std::string(text) + "' is outside the float range";
        return std::nullopt;
    }
    return static_cast<float>(seconds);  // round to nearest, ties to even
}

std::string formatBarBeat(double seconds, const Tempo& tempo) {
    // Under the tempo above, 33.25 s is 65.5 beats, which splits into bar 16 and beat 1.5 and
    // prints as "17:2.50"; negative beats floor to bars at 0 or below.
    const double beats = (seconds - tempo.offset) * tempo.bpm / 60.0;
    // Round to the printed precision first so 16.9999 prints as the next beat, not beat 5.
    const double rounded = std::round(beats * 100.0) / 100.0;
    const double bar = std::floor(rounded / tempo.beatsPerBar);
    const double beat = rounded - bar * tempo.beatsPerBar;
    char text[48];
    std::snprintf(text, sizeof text, "%.0f:%.2f", bar + 1.0, beat + 1.0);
    return text;
}

std::optional<double> parseTimeArgument(std::string_view text, const Tempo* tempo, std::string& error) {
    if (isMusicalTime(text)) {
        if (tempo == nullptr) {
            error = "'" + std::string(text) + "' is in bars but the scene declares no tempo";
            return std::nullopt;
        }
        const auto seconds = musicalSeconds(text, *tempo, error);
        return seconds ? std::optional<double>(*seconds) : std::nullopt;
    }
    const auto seconds = parseDecimal(text);
    if (!seconds) error = "'" + std::string(text) + "' is not a time in seconds";
    return seconds;
}

}  // namespace orvane::scenetext
