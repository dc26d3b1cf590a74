#include "platform/music_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>

#include "platform/counter.h"

namespace orvane {
namespace {

constexpr int BUFFER_FRAMES = 2048;  // the device buffer: 46 ms at 44.1 kHz

// The counter reading when the mixer first mixed the music (0: not yet). Written on SDL's audio
// thread by the effect below, read by waitForMusicStart.
std::atomic<std::uint64_t> firstMix{0};

void noteFirstMix(int, void*, int, void*) {
    std::uint64_t none = 0;
    firstMix.compare_exchange_strong(none, platform::readCounter());
}

std::atomic<int> passes{0};  // the mixer's passes while initAudio waits for the device
void countPass(void*, Uint8*, int) { ++passes; }

// Polls `done` every millisecond for at most `milliseconds`; whether it came true.
template <typename Done>
bool waitUntil(Done done, unsigned milliseconds) {
    const std::uint64_t end = platform::readCounter() + platform::counterFrequency() * milliseconds / 1000;
    while (!done() && platform::readCounter() < end) platform::sleepMilliseconds(1);
    return done();
}

}  // namespace

void initAudio(MusicPlayer& player) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    player.system = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, BUFFER_FRAMES) == 0;
    if (!player.system) return;
    Mix_AllocateChannels(100);
    // SDL's PulseAudio output was measured to stand still for about half a second after its first
    // pass before it streams at its own pace; music started then is heard that much late. So the
    // device counts as open at the mixer's third pass (waiting at most a second).
    passes = 0;
    Mix_SetPostMix(countPass, nullptr);
    waitUntil([] { return passes >= 3; }, 1000);
    Mix_SetPostMix(nullptr, nullptr);
}

void loadMusic(MusicPlayer& player, std::span<const std::byte> data) {
    if (!player.system) return;
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (stream != nullptr) player.sound = Mix_LoadWAV_RW(stream, 1);  // decodes the whole stream
}

void playMusic(MusicPlayer& player) {
    if (player.sound == nullptr) return;
    // The effect that notes the mixer's first pass goes on the channel before the music does, so
    // that pass cannot come first (nothing else plays: the first channel is free).
    firstMix = 0;
    Mix_RegisterEffect(0, noteFirstMix, nullptr, nullptr);
    player.channel = Mix_PlayChannel(0, player.sound, 0);
    if (player.channel == -1) Mix_UnregisterAllEffects(0);
}

void waitForMusicStart(MusicPlayer& player) {
    if (player.channel == -1) return;
    // No pass (a device that never asks for samples): no waiting either.
    if (!waitUntil([] { return firstMix != 0; }, 300)) return;
    // The pass fills one device buffer; the server plays what it holds before it.
    const std::uint64_t heard = firstMix + platform::counterFrequency() * BUFFER_FRAMES / 44100;
    waitUntil([heard] { return platform::readCounter() >= heard; }, 1000);
}

void playMusicFrom(MusicPlayer& player, double seconds) {
    if (player.sound == nullptr) return;
    if (player.channel != -1) Mix_HaltChannel(player.channel);
    if (player.view != nullptr) Mix_FreeChunk(player.view);  // frees the chunk record, not the samples
    player.view = nullptr;
    player.channel = -1;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return;
    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    const std::size_t offset = musicByteOffset(seconds, frequency, frameBytes, player.sound->alen);
    if (offset >= player.sound->alen) return;  // past the music's end: silence
    player.view = Mix_QuickLoad_RAW(player.sound->abuf + offset, static_cast<Uint32>(player.sound->alen - offset));
    if (player.view != nullptr) player.channel = Mix_PlayChannel(-1, player.view, 0);
}

void pauseMusic(MusicPlayer& player) {
    if (player.channel != -1) Mix_Pause(player.channel);
}

void resumeMusic(MusicPlayer& player) {
    if (player.channel != -1) Mix_Resume(player.channel);
}

void releaseAudio(MusicPlayer& player) {
    if (!player.system) return;
    Mix_HaltChannel(-1);
    if (player.view != nullptr) Mix_FreeChunk(player.view);
    if (player.sound != nullptr) Mix_FreeChunk(player.sound);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    player = MusicPlayer{};
}

}  // namespace orvane
