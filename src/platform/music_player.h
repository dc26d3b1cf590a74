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
};

void initAudio(MusicPlayer& player);  // opens the audio device: 44,100 Hz stereo
// Decodes the stream; `data` must stay valid while the program runs.
void loadMusic(MusicPlayer& player, std::span<const std::byte> data);
void playMusic(MusicPlayer& player);  // once, from the first sample
// Closes the audio system if one exists (start-up's early exits call it before initAudio).
void releaseAudio(MusicPlayer& player);

}  // namespace orvane
