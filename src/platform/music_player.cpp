#include "platform/music_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace orvane {

void initAudio(MusicPlayer& player) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    player.system = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0;
    if (player.system) Mix_AllocateChannels(100);
}

void loadMusic(MusicPlayer& player, std::span<const std::byte> data) {
    if (!player.system) return;
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (stream != nullptr) player.sound = Mix_LoadWAV_RW(stream, 1);  // decodes the whole stream
}

void playMusic(MusicPlayer& player) {
    if (player.sound != nullptr) player.channel = Mix_PlayChannel(-1, player.sound, 0);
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
