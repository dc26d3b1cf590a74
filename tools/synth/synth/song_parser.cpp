// The song text parser (format: song.h). One pass over the tokens; instruments and patterns
// are defined before the sections that use them, so every error is found in text order.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include "synth/song.h"
#include "synth/song_lexer.h"

namespace orvane::synth {
namespace {

// A render holds the whole song in memory (about 21 MB a minute), so songs stay under an hour.
constexpr int MAX_SONG_SECONDS = 3600;

// Thrown inside the parser only; parseSong turns it into its result.
struct ParseFailure {
    SongError error;
};

// A piece of a word with its own place in the text, for errors that point inside a word.
struct Part {
    std::string_view text;
    int line = 1;
    int column = 1;
};

// Every parse error ends here. The exception unwinds straight out of the parser to parseSong,
// which returns the error, so no check after a failing one ever runs.
[[noreturn]] void fail(int line, int column, std::string message) {
    throw ParseFailure{{line, column, std::move(message)}};
}
[[noreturn]] void fail(const Token& at, std::string message) { fail(at.line, at.column, std::move(message)); }
[[noreturn]] void fail(const Part& at, std::string message) { fail(at.line, at.column, std::move(message)); }

// Assumes the token sits on one line. For example, offset 2 into "C4:2" at column 5 gives the part
// ":2" at column 7.
Part partOf(const Token& token, std::size_t offset, std::size_t length = std::string_view::npos) {
    return {token.text.substr(offset, length), token.line, token.column + static_cast<int>(offset)};
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::Word: return quoted(token.text);
    case TokenKind::Open: return "'{'";
    case TokenKind::Close: return "'}'";
    case TokenKind::LineEnd: return "the end of the line";
    case TokenKind::End: return "the end of the file";
    }
    // Reached only if the kind holds a value outside the listed enumerators.
    return {};
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isName(std::string_view text) {
    // A name is non-empty, does not start with a digit, and has only ASCII letters, digits and
    // '_'. So 'bass_2' and '_x' pass, while '2bass' and 'a-b' fail.
    return !text.empty() && !(text[0] >= '0' && text[0] <= '9') && std::all_of(text.begin(), text.end(), isNameChar);
}

// to_chars with no format writes the shortest text that reads back as the same float, so a limit
// like 0.95f prints as "0.95" in range messages.
std::string numberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The whole part must be one finite float. '1.5x' fails because from_chars stops before the end,
// and '+1' fails because from_chars takes no plus sign. 'inf' and 'nan' are read by from_chars but
// rejected by isfinite, and a value beyond float range fails with an error code.
float parseNumber(const Part& part) {
    float value = 0.0f;
    const char* end = part.text.data() + part.text.size();
    const auto result = std::from_chars(part.text.data(), end, value);
    if (part.text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        fail(part, quoted(part.text) + " is not a number");
    return value;
}

// Integer only: '3.0' stops at the dot and fails. A value past int range fails with an error code
// before the range check runs, and the range message names `what` with its inclusive limits.
int parseWhole(const Part& part, int min, int max, std::string_view what) {
    int value = 0;
    const char* end = part.text.data() + part.text.size();
    const auto result = std::from_chars(part.text.data(), end, value);
    if (part.text.empty() || result.ec != std::errc() || result.ptr != end)
        fail(part, quoted(part.text) + " is not a whole number");
    if (value < min || value > max)
        fail(part, std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(min) +
                       " to " + std::to_string(max) + ")");
    return value;
}

// --- key tables: name, range, whole-number flag and where the value goes ---

template <class T>
struct NumberKey {
    std::string_view name;
    float min;
    float max;
    bool whole;
    // A plain function pointer, so the captureless lambdas in the tables convert to it and the
    // tables can be constexpr.
    void (*set)(T& target, float value);
};

// Bounds are inclusive at both ends. Whole keys are still read as floats and checked against
// floor, so steps_per_beat=4.0 is accepted as 4 while 4.5 fails.
constexpr NumberKey<Song> SONG_KEYS[] = {
    {"tempo", 20, 400, false, [](Song& s, float v) { s.tempo = v; }},
    {"steps_per_beat", 1, 16, true, [](Song& s, float v) { s.stepsPerBeat = static_cast<int>(v); }},
    {"beats_per_bar", 1, 64, true, [](Song& s, float v) { s.beatsPerBar = static_cast<int>(v); }},
    {"gain", 0, 4, false, [](Song& s, float v) { s.gain = v; }},
    {"tail", 0, 30, false, [](Song& s, float v) { s.tail = v; }},
};

// time is counted in steps of the song's grid, from a quarter step up to 64.
constexpr NumberKey<Song> DELAY_KEYS[] = {
    {"time", 0.25f, 64, false, [](Song& s, float v) { s.delay.timeSteps = v; }},
    {"feedback", 0, 0.95f, false, [](Song& s, float v) { s.delay.feedback = v; }},
    {"damping", 0, 1, false, [](Song& s, float v) { s.delay.damping = v; }},
};

constexpr NumberKey<Song> REVERB_KEYS[] = {
    {"size", 0, 1, false, [](Song& s, float v) { s.reverb.size = v; }},
    {"damping", 0, 1, false, [](Song& s, float v) { s.reverb.damping = v; }},
};

// Covers every instrument key except wave, wave2, filter and note, which applyInstrumentKey
// matches by name first. sidechain is marked whole with range 0 to 1, so only 0 or 1 pass, and 1
// sets it.
constexpr NumberKey<Instrument> INSTRUMENT_KEYS[] = {
    {"pw", 0.01f, 0.99f, false, [](Instrument& i, float v) { i.pulseWidth = v; }},
    {"unison", 1, 16, true, [](Instrument& i, float v) { i.unison = static_cast<int>(v); }},
    {"spread", 0, 100, false, [](Instrument& i, float v) { i.spreadCents = v; }},
    {"semi2", -48, 48, false, [](Instrument& i, float v) { i.semi2 = v; }},
    {"detune2", -100, 100, false, [](Instrument& i, float v) { i.detune2Cents = v; }},
    {"mix2", 0, 2, false, [](Instrument& i, float v) { i.mix2 = v; }},
    {"noise", 0, 2, false, [](Instrument& i, float v) { i.noise = v; }},
    {"noise_decay", 0, 10, false, [](Instrument& i, float v) { i.noiseDecay = v; }},
    {"pitch_env", -96, 96, false, [](Instrument& i, float v) { i.pitchEnv = v; }},
    {"pitch_decay", 0.001f, 10, false, [](Instrument& i, float v) { i.pitchDecay = v; }},
    {"attack", 0, 30, false, [](Instrument& i, float v) { i.amp.attack = v; }},
    {"decay", 0, 30, false, [](Instrument& i, float v) { i.amp.decay = v; }},
    {"sustain", 0, 1, false, [](Instrument& i, float v) { i.amp.sustain = v; }},
    {"release", 0, 30, false, [](Instrument& i, float v) { i.amp.release = v; }},
    {"drive", 0, 10, false, [](Instrument& i, float v) { i.drive = v; }},
    {"cutoff", 10, 20000, false, [](Instrument& i, float v) { i.cutoff = v; }},
    {"resonance", 0, 1, false, [](Instrument& i, float v) { i.resonance = v; }},
    {"key_track", -2, 2, false, [](Instrument& i, float v) { i.keyTrack = v; }},
    {"filter_env", -10, 10, false, [](Instrument& i, float v) { i.filterEnv = v; }},
    {"filter_attack", 0, 30, false, [](Instrument& i, float v) { i.filterShape.attack = v; }},
    {"filter_decay", 0, 30, false, [](Instrument& i, float v) { i.filterShape.decay = v; }},
    {"filter_sustain", 0, 1, false, [](Instrument& i, float v) { i.filterShape.sustain = v; }},
    {"filter_release", 0, 30, false, [](Instrument& i, float v) { i.filterShape.release = v; }},
    {"lfo_rate", 0, 50, false, [](Instrument& i, float v) { i.lfoRate = v; }},
    {"lfo_pitch", 0, 1200, false, [](Instrument& i, float v) { i.lfoPitchCents = v; }},
    {"lfo_cutoff", 0, 10, false, [](Instrument& i, float v) { i.lfoCutoff = v; }},
    {"lfo_pw", 0, 0.5f, false, [](Instrument& i, float v) { i.lfoPulseWidth = v; }},
    {"gain", 0, 4, false, [](Instrument& i, float v) { i.gain = v; }},
    {"pan", -1, 1, false, [](Instrument& i, float v) { i.pan = v; }},
    {"delay", 0, 2, false, [](Instrument& i, float v) { i.delaySend = v; }},
    {"reverb", 0, 2, false, [](Instrument& i, float v) { i.reverbSend = v; }},
    {"duck", 0, 1, false, [](Instrument& i, float v) { i.duck = v; }},
    {"duck_release", 0.01f, 4, false, [](Instrument& i, float v) { i.duckRelease = v; }},
    {"sidechain", 0, 1, true, [](Instrument& i, float v) { i.sidechain = v != 0.0f; }},
};

struct KeyValue {
    std::string_view key;
    Part value;
};

// Splits at the first '=', so 'a=b=c' gives key 'a' and value 'b=c', which then fails wherever a
// number is wanted. '=5' fails for the missing key and 'gain=' for the missing value, each with
// its own message.
KeyValue splitKeyValue(const Token& token) {
    const std::size_t equals = token.text.find('=');
    if (equals == std::string_view::npos || equals == 0) fail(token, "expected KEY=VALUE, found " + describe(token));
    const KeyValue kv{token.text.substr(0, equals), partOf(token, equals + 1)};
    if (kv.value.text.empty()) fail(kv.value, "expected a value after '" + std::string(kv.key) + "='");
    return kv;
}

// Applies kv from the table; false when the table has no such key.
template <class T>
bool applyNumberKey(std::span<const NumberKey<T>> keys, T& target, const KeyValue& kv) {
    // A linear search by name. The value is parsed only once a name matches, so an unknown key
    // comes back as false and is reported by the caller as an unknown key, not as a bad number.
    for (const NumberKey<T>& key : keys) {
        if (key.name != kv.key) continue;
        const float value = parseNumber(kv.value);
        if (key.whole && value != std::floor(value))
            fail(kv.value, std::string(kv.key) + "=" + std::string(kv.value.text) + " is not a whole number");
        // For example, tempo=400 passes and tempo=400.5 fails with the table's limits in the
        // message.
        if (!(value >= key.min && value <= key.max))
            fail(kv.value, std::string(kv.key) + "=" + std::string(kv.value.text) + " is out of range (" +
                               numberText(key.min) + " to " + numberText(key.max) + ")");
        key.set(target, value);
        return true;
    }
    return false;
}

// An exact, case-sensitive match, so 'Saw' is not a wave. The failing call is noreturn, so no
// value is needed after the loop.
Wave parseWave(const Part& part) {
    static constexpr std::pair<std::string_view, Wave> WAVES[] = {{"none", Wave::None},
                                                                  {"sine", Wave::Sine},
                                                                  {"saw", Wave::Saw},
                                                                  {"square", Wave::Square},
                                                                  {"noise", Wave::Noise}};
    for (const auto& [name, wave] : WAVES)
        if (name == part.text) return wave;
    fail(part, quoted(part.text) + " is not a wave (sine, saw, square, noise or none)");
}

FilterMode parseFilterMode(const Part& part) {
    static constexpr std::pair<std::string_view, FilterMode> MODES[] = {{"off", FilterMode::Off},
                                                                        {"lowpass", FilterMode::LowPass},
                                                                        {"highpass", FilterMode::HighPass},
                                                                        {"bandpass", FilterMode::BandPass}};
    for (const auto& [name, mode] : MODES)
        if (name == part.text) return mode;
    fail(part, quoted(part.text) + " is not a filter (off, lowpass, highpass or bandpass)");
}

// "A" or "A..B", each within min..max.
Ramp parseRamp(const KeyValue& kv, float min, float max) {
    // With no '..' the find gives npos, so substr takes the whole value and `second` stays equal
    // to `first`. 'gain=0.5' then gives from = to = 0.5. For 'gain=0..1.5' at column 10, the
    // second part '1.5' is placed at column 13. '0..' and '..1' leave an empty side, which
    // parseNumber rejects.
    const std::size_t dots = kv.value.text.find("..");
    const Part first{kv.value.text.substr(0, dots), kv.value.line, kv.value.column};
    Ramp ramp;
    ramp.from = parseNumber(first);
    ramp.to = ramp.from;
    Part second = first;
    if (dots != std::string_view::npos) {
        second = {kv.value.text.substr(dots + 2), kv.value.line, kv.value.column + static_cast<int>(dots) + 2};
        ramp.to = parseNumber(second);
    }
    // Each end is range-checked with the part it came from, so an error points at the offending
    // number rather than the whole value.
    for (const auto& [value, part] : {std::pair{ramp.from, first}, std::pair{ramp.to, second}})
        if (!(value >= min && value <= max))
            fail(part, std::string(kv.key) + " " + std::string(part.text) + " is out of range (" + numberText(min) +
                           " to " + numberText(max) + ")");
    return ramp;
}

// --- the parser ---

class Parser {
public:
    // All text is tokenized up front. next() never moves past the End token, so peek and next stay
    // in range only as long as the vector ends in End.
    explicit Parser(std::string_view text) : tokens_(tokenizeSong(text)) {}

    // Blank lines are skipped before each statement. Each head word hands over to a parser that
    // consumes its whole statement, including any braced body, before the loop looks for the next
    // head.
    Song parse() {
        for (;;) {
            skipLineEnds();
            const Token& head = next();
            if (head.kind == TokenKind::End) break;
            if (head.kind == TokenKind::Word) {
                if (head.text == "song") {
                    parseSettings(head, SONG_KEYS);
                    continue;
                }
                if (head.text == "delay") {
                    parseSettings(head, DELAY_KEYS);
                    continue;
                }
                if (head.text == "reverb") {
                    parseSettings(head, REVERB_KEYS);
                    continue;
                }
                if (head.text == "instrument") {
                    parseInstrument();
                    continue;
                }
                if (head.text == "pattern") {
                    parsePattern();
                    continue;
                }
                if (head.text == "section") {
                    parseSection();
                    continue;
                }
            }
            fail(head, "expected song, delay, reverb, instrument, pattern or section, found " + describe(head));
        }
        // tokens_.back() is the End token, so this error points at the end of the file.
        if (song_.sections.empty()) fail(tokens_.back(), "the song has no sections");
        // Sections fall back to the song's beats_per_bar, which a song line after them may set, so
        // lengths are summed only once all text is read. For example, 100 bars of 4 beats at tempo
        // 120 add 100 * 4 * 60 / 120 = 200 seconds to the tail.
        double seconds = song_.tail;
        for (std::size_t i = 0; i < song_.sections.size(); ++i) {
            Section& section = song_.sections[i];
            if (section.beatsPerBar == 0) section.beatsPerBar = song_.beatsPerBar;
            seconds += static_cast<double>(section.bars) * section.beatsPerBar * 60.0 / song_.tempo;
            // Checked while summing, so the error names the first section whose end passes the
            // hour, with the tail counted from the start.
            if (seconds > MAX_SONG_SECONDS)
                fail(sectionNames_[i], "the song would last over " + std::to_string(MAX_SONG_SECONDS) +
                                           " seconds by the end of this section");
        }
        return std::move(song_);
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // At End this returns End without advancing. Every loop waiting for '}' or a word therefore
    // keeps seeing End and fails, instead of reading past the vector.
    const Token& next() {
        const Token& token = tokens_[pos_];
        if (token.kind != TokenKind::End) ++pos_;
        return token;
    }
    void skipLineEnds() {
        while (peek().kind == TokenKind::LineEnd) ++pos_;
    }
    // End counts as a line end so key lists on the file's last line finish without a trailing
    // newline.
    bool atLineEnd() const {
        const TokenKind kind = peek().kind;
        return kind == TokenKind::LineEnd || kind == TokenKind::End;
    }

    void checkOnce(std::set<std::string_view>& seen, std::string_view key, const Token& at) {
        // Duplicates are judged on the key alone, so 'gain=1 gain=2' fails at the second token
        // even though both values are valid.
        if (!seen.insert(key).second) fail(at, quoted(key) + " given twice");
    }

    // "song", "delay" or "reverb" and its keys, to the end of the line.
    void parseSettings(const Token& head, std::span<const NumberKey<Song>> keys) {
        // settingsSeen_ spans the whole file, so each of song, delay and reverb may appear on only
        // one line.
        checkOnce(settingsSeen_, head.text, head);
        std::set<std::string_view> seen;
        while (!atLineEnd()) {
            const Token& token = next();
            if (token.kind != TokenKind::Word) fail(token, "expected KEY=VALUE, found " + describe(token));
            const KeyValue kv = splitKeyValue(token);
            checkOnce(seen, kv.key, token);
            if (!applyNumberKey(keys, song_, kv)) fail(token, quoted(head.text) + " has no key " + quoted(kv.key));
        }
    }

    // A new name of `kind`, recorded in `names` with its line.
    std::string_view parseNewName(std::string_view kind, std::map<std::string_view, std::pair<int, int>>& names,
                                  int index) {
        // The index passed in is the size of the target vector before the push, so it equals the
        // position the definition will take once parsing of it succeeds.
        const Token& token = next();
        if (token.kind != TokenKind::Word || !isName(token.text))
            fail(token,
                 "expected the " + std::string(kind) + "'s name (letters, digits and '_'), found " + describe(token));
        // emplace does not overwrite, so on a clash `it` still holds the first definition, whose
        // line goes into the message.
        const auto [it, added] = names.emplace(token.text, std::pair{index, token.line});
        if (!added)
            fail(token, std::string(kind) + " " + quoted(token.text) + " is already defined on line " +
                            std::to_string(it->second.second));
        return token.text;
    }

    // LineEnd tokens are not skipped here, so '{' must be on the same line as the header:
    // 'instrument lead' followed by '{' on the next line fails.
    void expectOpen(std::string_view what) {
        const Token& token = next();
        if (token.kind != TokenKind::Open)
            fail(token, "expected '{' to open the " + std::string(what) + ", found " + describe(token));
    }

    // Inside the braces keys may span several lines because line ends are skipped. The file ending
    // before '}' fails through the Word check as "the end of the file".
    void parseInstrument() {
        Instrument instrument;
        instrument.name = parseNewName("instrument", instruments_, static_cast<int>(song_.instruments.size()));
        expectOpen("instrument");
        std::set<std::string_view> seen;
        for (;;) {
            skipLineEnds();
            const Token& token = next();
            if (token.kind == TokenKind::Close) break;
            if (token.kind != TokenKind::Word) fail(token, "expected KEY=VALUE or '}', found " + describe(token));
            const KeyValue kv = splitKeyValue(token);
            checkOnce(seen, kv.key, token);
            applyInstrumentKey(instrument, kv, token);
        }
        song_.instruments.push_back(std::move(instrument));
    }

    // Enumerated keys and note are matched by name; anything else must be in INSTRUMENT_KEYS or it
    // is reported as unknown.
    void applyInstrumentKey(Instrument& instrument, const KeyValue& kv, const Token& token) {
        if (kv.key == "wave") {
            instrument.wave = parseWave(kv.value);
        } else if (kv.key == "wave2") {
            instrument.wave2 = parseWave(kv.value);
        } else if (kv.key == "filter") {
            instrument.filter = parseFilterMode(kv.value);
        } else if (kv.key == "note") {
            const auto note = noteNumber(kv.value.text);
            if (!note) fail(kv.value, quoted(kv.value.text) + " is not a note (C4, F#3, Bb2)");
            instrument.note = *note;
        } else if (!applyNumberKey<Instrument>(INSTRUMENT_KEYS, instrument, kv)) {
            fail(token, "instruments have no key " + quoted(kv.key));
        }
    }

    void parsePattern() {
        Pattern pattern;
        // The line of the pattern's name token, kept on the Pattern for errors reported after
        // parsing.
        pattern.line = peek().line;
        pattern.name = parseNewName("pattern", patterns_, static_cast<int>(song_.patterns.size()));
        int fixedSteps = 0;  // steps=N: lanes may be shorter and end in rests
        // steps=N is the only pattern option, and it must come on the header line before '{'.
        if (peek().kind == TokenKind::Word) {
            const Token& token = next();
            const KeyValue kv = splitKeyValue(token);
            if (kv.key != "steps") fail(token, "patterns have no key " + quoted(kv.key));
            fixedSteps = parseWhole(kv.value, 1, 4096, "steps");
            pattern.steps = fixedSteps;
        }
        expectOpen("pattern");
        bool anyLane = false;
        for (;;) {
            skipLineEnds();
            // An empty body fails here. anyLane tells parseLane whether a first lane has already
            // set the length to compare against.
            if (peek().kind == TokenKind::Close) {
                const Token& close = next();
                if (!anyLane) fail(close, "pattern " + quoted(pattern.name) + " has no lanes");
                break;
            }
            parseLane(pattern, anyLane, fixedSteps);
            anyLane = true;
        }
        song_.patterns.push_back(std::move(pattern));
    }

    // One line of steps. Without steps=N the first lane sets the pattern's length and the
    // others must match it; with it, no lane may be longer.
    void parseLane(Pattern& pattern, bool checkLength, int fixedSteps) {
        const Token& first = peek();
        int steps = 0;
        int held = -1;  // index in pattern.notes of the note '-' would lengthen
        bool explicitLength = false;
        // Stops at '}' as well as at the line's end, so the last lane may share its line with the
        // closing brace.
        while (!atLineEnd() && peek().kind != TokenKind::Close) {
            const Token& token = next();
            if (token.kind != TokenKind::Word) fail(token, "expected a step, found " + describe(token));
            // '|' takes no step and leaves `held` alone, so a '-' right after it still lengthens
            // the note before the bar mark.
            if (token.text == "|") continue;
            if (token.text == ".") {
                held = -1;
            } else if (token.text == "-") {
                if (held < 0) fail(token, "'-' has no note to hold");
                if (explicitLength) fail(token, "'-' cannot hold a note whose length is given with ':'");
                // Each '-' adds one step to the held note. In 'C4 - - .' the note grows by two and
                // the '.' then ends the hold.
                ++pattern.notes[static_cast<std::size_t>(held)].length;
            } else {
                PatternNote note = parseStep(token, steps, explicitLength);
                held = static_cast<int>(pattern.notes.size());
                pattern.notes.push_back(note);
            }
            ++steps;
        }
        // atLineEnd also stops at End, so a pattern cut off by the end of the file is caught here.
        if (peek().kind == TokenKind::End) fail(peek(), "expected '}' to close the pattern, found the end of the file");
        if (steps == 0) fail(first, "a lane needs at least one step");
        // With steps=N, pattern.steps was already set from it, and shorter lanes are allowed,
        // ending in rests.
        if (fixedSteps > 0) {
            if (steps > fixedSteps)
                fail(first, "this lane has " + std::to_string(steps) + " steps; the pattern has " +
                                std::to_string(fixedSteps));
            return;
        }
        // The first lane comes with checkLength false and sets the length. 'C4 . . .' followed by
        // 'E4 .' then fails with 2 steps against 4.
        if (checkLength && steps != pattern.steps)
            fail(first, "this lane has " + std::to_string(steps) + " steps; the pattern's first lane has " +
                            std::to_string(pattern.steps));
        pattern.steps = steps;
    }

    // NOTE or 'x', then ':LEN' and '@VEL' in either order, each at most once.
    static PatternNote parseStep(const Token& token, int step, bool& explicitLength) {
        PatternNote note;
        note.step = step;
        // find gives npos for a missing mark, so min picks the first ':' or '@', or npos for a
        // bare name. 'C4:2@100' gives the name 'C4'.
        const std::size_t end = std::min(token.text.find(':'), token.text.find('@'));
        const Part name = partOf(token, 0, end);
        // 'x' skips the note lookup and keeps PatternNote's default pitch.
        if (name.text != "x") {
            const auto number = noteNumber(name.text);
            if (!number) fail(name, quoted(name.text) + " is not a note or a step (C4, F#3, Bb2, x, '.', '-' or '|')");
            note.pitch = *number;
        }
        // Reset per step, so parseLane's '-' check applies only to the note just parsed.
        explicitLength = false;
        bool velocityGiven = false;
        std::size_t at = end;
        while (at < token.text.size()) {
            const char mark = token.text[at];
            // Each value runs up to the next mark. In 'x@90:3' the velocity part is '90' and the
            // length part is '3'.
            const std::size_t stop = std::min(token.text.find(':', at + 1), token.text.find('@', at + 1));
            // When stop is npos the length passed to substr is huge and substr clamps it to the
            // end of the word.
            const Part value = partOf(token, at + 1, stop - at - 1);
            if (mark == ':') {
                // The error points at the repeated mark itself, not its value.
                if (explicitLength) fail(partOf(token, at, 1), "the length is given twice");
                note.length = parseWhole(value, 1, 4096, "length");
                explicitLength = true;
            } else {
                if (velocityGiven) fail(partOf(token, at, 1), "the velocity is given twice");
                note.velocity = parseWhole(value, 1, 127, "velocity");
                velocityGiven = true;
            }
            at = stop;
        }
        return note;
    }

    void parseSection() {
        Section section;
        // Zero stands for "not given" until parse() fills it in from the song.
        section.beatsPerBar = 0;  // the song's, once the whole text is read
        const Token& name = next();
        if (name.kind != TokenKind::Word || !isName(name.text))
            fail(name, "expected the section's name (letters, digits and '_'), found " + describe(name));
        section.name = std::string(name.text);
        // Pushed once per section, in the same order as song_.sections, so parse() can pair them
        // by index.
        sectionNames_.push_back(name);
        std::set<std::string_view> seen;
        // Options end at the first non-word token. If a LineEnd comes before '{', expectOpen then
        // fails on it.
        while (peek().kind == TokenKind::Word) {
            const Token& token = next();
            const KeyValue kv = splitKeyValue(token);
            checkOnce(seen, kv.key, token);
            if (kv.key == "bars") {
                section.bars = parseWhole(kv.value, 1, 1000, "bars");
            } else if (kv.key == "beats_per_bar") {
                section.beatsPerBar = parseWhole(kv.value, 1, 64, "beats_per_bar");
            } else if (kv.key == "gain") {
                section.gain = parseRamp(kv, 0.0f, 4.0f);
            } else {
                fail(token, "sections have no key " + quoted(kv.key));
            }
        }
        expectOpen("section");
        for (;;) {
            skipLineEnds();
            const Token& token = next();
            if (token.kind == TokenKind::Close) break;
            if (token.kind != TokenKind::Word)
                fail(token, "expected an instrument's name or '}', found " + describe(token));
            section.tracks.push_back(parseTrack(token));
        }
        song_.sections.push_back(std::move(section));
    }

    // INSTRUMENT then items and options to the end of the line.
    TrackLine parseTrack(const Token& instrumentName) {
        // Only instruments already defined above this line are in the map, so an instrument
        // defined later is unknown here.
        const auto instrument = instruments_.find(instrumentName.text);
        if (instrument == instruments_.end()) fail(instrumentName, "unknown instrument " + quoted(instrumentName.text));
        TrackLine track;
        track.line = instrumentName.line;
        // The index into song_.instruments recorded when the instrument was named.
        track.instrument = instrument->second.first;
        std::set<std::string_view> seen;
        while (!atLineEnd() && peek().kind != TokenKind::Close) {
            const Token& token = next();
            if (token.kind != TokenKind::Word) fail(token, "expected a pattern, found " + describe(token));
            // Words without '=' are pattern items and the rest are options; the two may be mixed
            // in any order on the line.
            if (token.text.find('=') == std::string_view::npos) {
                parseItem(token, track.items);
                continue;
            }
            const KeyValue kv = splitKeyValue(token);
            checkOnce(seen, kv.key, token);
            if (kv.key == "gain")
                track.gain = parseRamp(kv, 0.0f, 4.0f);
            else if (kv.key == "cutoff")
                track.cutoff = parseRamp(kv, -10.0f, 10.0f);
            else
                fail(token, "tracks have no key " + quoted(kv.key));
        }
        // A track cut off by the end of the file stops on End and is reported as an unclosed
        // section.
        if (peek().kind == TokenKind::End) fail(peek(), "expected '}' to close the section, found the end of the file");
        if (track.items.empty()) fail(instrumentName, "the track plays no patterns");
        return track;
    }

    // PATTERN or '.', then '+N' or '-N', then '*N'.
    void parseItem(const Token& token, std::vector<SequenceItem>& items) {
        const std::string_view text = token.text;
        SequenceItem item;
        std::size_t at = 0;
        // '.' does no pattern lookup, so item.pattern keeps its default. It still accepts +N, -N
        // and *N.
        if (text[0] == '.') {
            at = 1;
        } else {
            while (at < text.size() && isNameChar(text[at])) ++at;
            // If the word does not start with a name character, the whole word is reported: '+2'
            // gives "unknown pattern '+2'".
            const Part name = partOf(token, 0, at == 0 ? std::string_view::npos : at);
            const auto pattern = patterns_.find(name.text);
            if (pattern == patterns_.end()) fail(name, "unknown pattern " + quoted(name.text));
            item.pattern = pattern->second.first;
        }
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            // The transposition runs up to '*' or the end of the word, so 'bass+12*4' gives '12'
            // and leaves '*4' for the repeat.
            const std::size_t end = std::min(text.find('*', at), text.size());
            // The magnitude is 0 to 48 and the sign comes from the mark, so 'bass-12' gives -12
            // and 'bass-0' gives 0.
            const int amount = parseWhole(partOf(token, at + 1, end - at - 1), 0, 48, "transposition");
            item.transpose = text[at] == '-' ? -amount : amount;
            at = end;
        }
        int repeat = 1;
        if (at < text.size() && text[at] == '*') {
            // The repeat count takes the rest of the word, so trailing characters make it fail as
            // not a whole number.
            repeat = parseWhole(partOf(token, at + 1), 1, 256, "repeat count");
            at = text.size();
        }
        // Reached when text follows the name with no '+', '-' or '*', as in 'bass!'.
        if (at < text.size()) fail(partOf(token, at), "unexpected " + quoted(text.substr(at)) + " after the pattern");
        // Repeats are expanded into copies here, so 'bass*4' adds four identical items.
        items.insert(items.end(), static_cast<std::size_t>(repeat), item);
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    Song song_;
    std::set<std::string_view> settingsSeen_;
    // Copies of the name tokens, so parse() can point a length error at a section after parsing
    // ends.
    std::vector<Token> sectionNames_;                              // where each section is named, for the length check
    // The index into song_.instruments and the line of the definition, used by tracks and
    // duplicate-name errors.
    std::map<std::string_view, std::pair<int, int>> instruments_;  // name -> index, line
    // Same layout as instruments_, with indices into song_.patterns.
    std::map<std::string_view, std::pair<int, int>> patterns_;
};

}  // namespace

std::optional<int> noteNumber(std::string_view name) {
    // Offsets from C within an octave, indexed by letter from 'A'.
    static constexpr int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = SEMITONE[name[0] - 'A'];
    std::size_t at = 1;
    // One optional accidental right after the letter: '#' raises a semitone and 'b' lowers one.
    // Bb2 gives 11 - 1 = 10.
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    bool negative = false;
    if (at < name.size() && name[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one digit must follow, after an optional '-', so octaves run -9 to 9 and 'C10'
    // fails.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    const int octave = negative ? -(name[at] - '0') : name[at] - '0';
    // Octave -1 starts at 0. C4 gives 5 * 12 + 0 = 60, A4 gives 69, and Bb2 gives 3 * 12 + 10 =
    // 46.
    const int number = (octave + 1) * 12 + semitone;
    // Cb-1 comes to -1 and G#9 to 128, so both are rejected.
    if (number < 0 || number > 127) return std::nullopt;
    return number;
}

std::variant<Song, SongError> parseSong(std::string_view text) {
    // Only ParseFailure is caught; any other exception leaves parseSong.
    try {
        return Parser(text).parse();
    } catch (const ParseFailure& failure) {
        return failure.error;
    }
}

}  // namespace orvane::synth
