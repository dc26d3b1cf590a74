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

void releaseAudio(MusicPlayer& player) {
    if (!player.system) return;
    Mix_HaltChannel(-1);
    if (player.sound != nullptr) Mix_FreeChunk(player.sound);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    player = MusicPlayer{};
}

}  // namespace orvane
