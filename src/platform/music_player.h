// The music player: the Ogg Vorbis soundtrack decoded whole from memory and played once.
// Every failure is ignored: the demo runs with or without sound.
#pragma once

#include <cstddef>
#include <span>

struct Mix_Chunk;

namespace orvane {

struct MusicPlayer {
    bool system = false;         // the audio device is open
    Mix_Chunk* sound = nullptr;  // the decoded music
    int channel = -1;            // the mixer channel playing it
    Mix_Chunk* view = nullptr;   // playMusicFrom: a chunk over part of `sound`'s samples (not a copy)
};

void initAudio(MusicPlayer& player);  // opens the audio device: 44,100 Hz stereo
// Decodes the stream; `data` must stay valid while the program runs.
void loadMusic(MusicPlayer& player, std::span<const std::byte> data);
void playMusic(MusicPlayer& player);  // once, from the first sample
// Returns when the music's first sample reaches the listener, as well as the sound path can tell,
// so the clock started next runs with the music (through PulseAudio the music was heard 53 to 70
// ms after playMusic returned on Linux, past what viewers accept). Linux: SDL cannot be asked for the
// device's latency, so it waits for the mixer's first pass over the music and one device buffer
// more; Windows: until the device's play position leaves 0. Waits at most 300 ms; returns at
// once when nothing plays.
void waitForMusicStart(MusicPlayer& player);
// The development player's controls. Seeking plays a view into the decoded samples from the
// sample frame of `seconds` on (clamped to the music's length); pausing pauses that channel.
void playMusicFrom(MusicPlayer& player, double seconds);
void pauseMusic(MusicPlayer& player);
void resumeMusic(MusicPlayer& player);
// The byte offset of `seconds` into samples of `frameBytes` bytes per sample frame at `frequency`
// Hz: whole frames only (never between a frame's channels or sample bytes), at most `length`.
std::size_t musicByteOffset(double seconds, int frequency, int frameBytes, std::size_t length);

// Closes the audio system if one exists (start-up's early exits call it before initAudio).
void releaseAudio(MusicPlayer& player);

}  // namespace orvane
