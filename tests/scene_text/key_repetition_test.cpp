// Repeated keys (`repeat every=... times=|until= { key ... }`) compile to exactly the bytes of
// the same keys written out by hand, in bars or in seconds, with names, named values and carry;
// their mistakes, and repetitions that would make more keys than an operation holds, are errors
// at the line and column of the word at fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_text/key_repetition.h"
#include "scene_text/scene_text.h"

namespace orvane::scenetext {
namespace {

// Compiles the text and writes the scene's bytes. A failed compile records the error under the
// name "text" and yields no bytes, so the comparison of that pair fails too.
std::vector<std::byte> bytesOf(std::string_view text) {
    const CompileResult result = compileSceneText(text);
    EXPECT_TRUE(result.ok) << formatTextError(result.error, "text");
    return result.ok ? writeSceneScript(result.document) : std::vector<std::byte>{};
}

// A scene written with repeat, and the same scene with its keys written out; the two must compile
// to identical bytes.
struct SamePair {
    const char* what;
    std::string repeated;
    std::string byHand;
};

// The demo's tempo: 126.316 bpm puts most beats between two floats, so a time worked out any
// other way than a written BAR:BEAT would round to a neighbour.
const std::string kTempo = "tempo bpm=126.316 offset=0.95\n";

// The second pair steps 1.5 beats from 0:2.5 in 4/4, so 0:4 plus 1.5 crosses to 1:1.5. The third,
// with 3 beats a bar, steps 4.5 beats, taking 2:2 to 3:3.5 and on to 5:2. It stops there because
// the next pass would start at 6:3.5, not before until=6:1. Under carry, values such as red=70 and
// x=1 are written out again at each later key of the by-hand text. In the last pair, camera @a,
// declared second, is written as camera=1.
std::vector<SamePair> samePairs() {
    return {
        {"a pulse on every bar until a bar, followed by a written key",
         kTempo + "camera { anim { CAM_RING_BLUR animated carry red=70\n"
                  "  repeat every=1:0 until=54:1 { key 51:1 local radius=12 key 51:3 local radius=0 }\n"
                  "  key 54:1 local radius=0 } }\n",
         kTempo + "camera { anim { CAM_RING_BLUR animated red=70\n"
                  "  key 51:1 local radius=12 red=70 key 51:3 local red=70 key 52:1 local radius=12 red=70\n"
                  "  key 52:3 local red=70 key 53:1 local radius=12 red=70 key 53:3 local red=70\n"
                  "  key 54:1 local red=70 } }\n"},
        {"half-beat steps across bar lines and below bar 1",
         kTempo + "light { anim { LIGHT_POSITION animated repeat every=0:1.5 times=5 { key 0:2.5 x=1 } } }\n",
         kTempo + "light { anim { LIGHT_POSITION animated key 0:2.5 x=1 key 0:4 x=1 key 1:1.5 x=1 key 1:3 x=1\n"
                  "  key 1:4.5 x=1 } }\n"},
        {"bars of three beats and a length of a bar and a half",
         "tempo bpm=97 offset=0.3 beats_per_bar=3\n"
         "light { anim { LIGHT_POSITION animated repeat until=6:1 every=1:1.5 { key 2:2 y=1 key 2:3.25 y=0 } } }\n",
         "tempo bpm=97 offset=0.3 beats_per_bar=3\n"
         "light { anim { LIGHT_POSITION animated key 2:2 y=1 key 2:3.25 key 3:3.5 y=1 key 4:1.75 key 5:2 y=1\n"
         "  key 5:3.25 } }\n"},
        {"seconds, added in decimal: 96.9 is the float nearest 96.9, not the float sum 95.95 + 0.95",
         "mesh { anim { MESH_TRANSFORM animated repeat every=0.95 times=4 { key 95.95 step x=1 } } }\n",
         "mesh { anim { MESH_TRANSFORM animated key 95.95 step x=1 key 96.9 step x=1 key 97.85 step x=1\n"
         "  key 98.8 step x=1 } }\n"},
        {"named values for the length, the count and a time; names in repeated keys; carry across passes",
         kTempo + "let bar = 1:0\nlet n = 2\nlet from = 3:1\n"
                  "clock { anim { CLOCK_CAMERA animated carry repeat every=$bar times=$n { key $from step camera=@a\n"
                  "  key 3:3 step camera=@b } } }\n"
                  "camera @b { }\ncamera @a { }\n"
                  "mesh { anim { MESH_TRANSFORM animated carry scale_x=2 repeat every=$bar times=$n { key 3:1 x=1\n"
                  "  key 3:2 y=5 } key 9:1 } }\n",
         kTempo + "clock { anim { CLOCK_CAMERA animated key 3:1 step camera=1 key 3:3 step camera=0\n"
                  "  key 4:1 step camera=1 key 4:3 step camera=0 } }\n"
                  "camera { }\ncamera { }\n"
                  "mesh { anim { MESH_TRANSFORM animated scale_x=2 key 3:1 x=1 scale_x=2 key 3:2 x=1 y=5 scale_x=2\n"
                  "  key 4:1 x=1 y=5 scale_x=2 key 4:2 x=1 y=5 scale_x=2 key 9:1 x=1 y=5 scale_x=2 } }\n"},
    };
}

// Each pair compiles on its own; equal bytes cover key times, values and node references at once.
TEST(KeyRepetition, CompilesToTheKeysWrittenOutByHand) {
    for (const SamePair& pair : samePairs()) {
        SCOPED_TRACE(pair.what);
        EXPECT_EQ(bytesOf(pair.repeated), bytesOf(pair.byHand));
    }
}

// The tempo has four beats a bar, as the shifts show. 0:3.5 plus two beats is beat 5.5, written
// 1:1.5; minus four beats is beat -0.5, written -1:3.5.
TEST(KeyRepetition, WrittenTimesCrossBarLinesInBothDirections) {
    const Tempo tempo{120.0, 0.0, 4.0};
    std::string error;
    const auto first = exactTime("0:3.5", &tempo, error);
    const auto beat = exactLength("0:1", &tempo, error);
    ASSERT_TRUE(first && beat) << error;
    EXPECT_EQ(writtenTime(*shiftedTime(*first, *beat, 2), &tempo), "1:1.5");
    EXPECT_EQ(writtenTime(*shiftedTime(*first, *beat, -4), &tempo), "-1:3.5");
    // Times in seconds take no tempo. -0.25 shifted three times by a step, which the result shows
    // to be 0.125 s, lands at 0.125.
    const auto seconds = exactTime("-0.25", nullptr, error);
    ASSERT_TRUE(seconds) << error;
    EXPECT_EQ(writtenTime(*shiftedTime(*seconds, ExactTime{125'000'000, false}, 3), nullptr), "0.125");
    // 4e18 plus twice 4e18 is 1.2e19, past the largest signed 64-bit value, so the shift yields no
    // time at all.
    EXPECT_FALSE(
        shiftedTime(ExactTime{4'000'000'000'000'000'000, false}, ExactTime{4'000'000'000'000'000'000, false}, 2));
}

// An input that must fail, with the position the error must point at and a piece of its message.
struct ErrorCase {
    const char* what;
    std::string text;
    int line;
    int column;
    const char* message;  // a part of the message
};

// One operation with `items` after it, on line 3 of a scene with a 4/4 tempo.
std::string lightWith(const std::string& items) {
    // The scene's first line is the tempo and its second opens the light, so the items sit on the
    // third line. 'LIGHT_POSITION animated ' is 24 characters, so the first item starts at column
    // 25 and the value of every= starts at column 38.
    return kTempo + "light { anim {\nLIGHT_POSITION animated " + items + "\n} }\n";
}

// Steps of 0:0.001 from 1:1 to 200:1 make 796,000 passes. Two written keys plus 127 passes of 2
// keys make 256, one past 255. That error is reported at column 39, where the repeat begins after
// 'key 0 key 0.5 '. A file that ends inside a repeat is reported at the start of the line after
// it.
std::vector<ErrorCase> errorCases() {
    return {
        {"no length", lightWith("repeat times=2 { key 1:1 }"), 3, 25, "repeat needs every="},
        {"neither a count nor an end", lightWith("repeat every=1:0 { key 1:1 }"), 3, 25,
         "repeat needs one of times= and until="},
        {"both a count and an end", lightWith("repeat every=1:0 times=2 until=4:1 { key 1:1 }"), 3, 25,
         "repeat needs one of times= and until="},
        {"a setting given twice", lightWith("repeat every=1:0 every=2:0 times=1 { key 1:1 }"), 3, 42,
         "'every' given twice"},
        {"no passes", lightWith("repeat every=1:0 times=0 { key 1:1 }"), 3, 48, "times= must be at least 1"},
        {"a length of 0", lightWith("repeat every=0:0 times=2 { key 1:1 }"), 3, 38, "must be above 0"},
        {"a negative length", lightWith("repeat every=-0.5 times=2 { key 1 }"), 3, 38, "must be above 0"},
        {"beats past the bar in a length", lightWith("repeat every=0:4 times=2 { key 1:1 }"), 3, 38,
         "'0:4' is not a length in bars"},
        {"a length in bars without a tempo",
         "light { anim { LIGHT_POSITION animated repeat every=1:0 times=2 { key 1 } } }\n", 1, 53,
         "no tempo is declared"},
        {"a raw word or an exponent cannot be repeated", lightWith("repeat every=1e1 times=2 { key 1 }"), 3, 38,
         "'1e1' cannot be repeated"},
        {"more than 9 decimal places", lightWith("repeat every=0.0000000001 times=2 { key 1 }"), 3, 38,
         "cannot be repeated"},
        {"a key in seconds under a length in bars", lightWith("repeat every=1:0 times=2 { key 1:1 key 1.5 }"), 3, 64,
         "'1.5' is in seconds but every=1:0 is in bars"},
        {"a key past one length from the first", lightWith("repeat every=1:0 times=2 { key 3:1 key 4:1 }"), 3, 64,
         "key 4:1 is not within every=1:0 of the repeat's first key (3:1 up to 4:1)"},
        {"a key before the first", lightWith("repeat every=1:0 times=2 { key 3:2 key 3:1 }"), 3, 64,
         "is not within every=1:0"},
        {"an end not after the first key", lightWith("repeat every=1:0 until=3:1 { key 3:1 }"), 3, 48,
         "until=3:1 is not after the first repeated key"},
        {"more keys than an operation holds", lightWith("repeat every=0:0.001 until=200:1 { key 1:1 }"), 3, 25,
         "repeat makes 796000 passes of 1 keys; an operation holds at most 255 keys"},
        {"written keys and repeated ones together past the limit",
         lightWith("key 0 key 0.5 repeat every=1:0 times=127 { key 1:1 key 1:2 }"), 3, 39, "127 passes of 2 keys"},
        {"a repeat in a repeat", lightWith("repeat every=2:0 times=2 { key 1:1 repeat every=0:1 times=2 { } }"), 3, 60,
         "a repeat cannot hold another repeat"},
        {"no keys", lightWith("repeat every=1:0 times=2 { }"), 3, 25, "repeat holds no keys"},
        {"an operation inside", lightWith("repeat every=1:0 times=2 { key 1:1 LIGHT_COLOURS }"), 3, 60,
         "expected 'key' or '}' in the repeat, found 'LIGHT_COLOURS'"},
        {"a repeat the file ends in",
         kTempo + "light { anim {\nLIGHT_POSITION animated repeat every=1:0 times=2 { key 1:1\n", 4, 1,
         "expected 'key' or '}' in the repeat, found the end of the file"},
    };
}

// Each case must fail to compile at the expected line and column, with the expected words
// somewhere in the message.
TEST(KeyRepetition, ErrorsNameTheLineAndColumn) {
    for (const ErrorCase& c : errorCases()) {
        SCOPED_TRACE(c.what);
        const CompileResult result = compileSceneText(c.text);
        ASSERT_FALSE(result.ok);
        EXPECT_EQ(result.error.line, c.line);
        EXPECT_EQ(result.error.column, c.column);
        EXPECT_NE(result.error.message.find(c.message), std::string::npos) << "message: " << result.error.message;
    }
}

}  // namespace
}  // namespace orvane::scenetext
