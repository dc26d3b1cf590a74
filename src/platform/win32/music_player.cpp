// The music player on Windows (music_player.h): the Ogg Vorbis stream decoded whole from memory
// with libvorbisfile to 16-bit PCM and played through the waveOut device. The decoded samples and
// the device live here, for the life of the process; MusicPlayer only records what exists.
// Every failure is ignored.
#include "platform/music_player.h"

#include <windows.h>
// waveOut; needs windows.h first
#include <mmsystem.h>

#include "platform/win32/ogg_decoder.h"

namespace orvane {
namespace {

struct WaveState {
    HWAVEOUT device = nullptr;
    WAVEHDR header{};  // the block being played (prepared while `queued`)
    bool queued = false;
    platform::DecodedSound sound;
};
WaveState wave;

void stopBlock() {
    if (!wave.queued) return;
    waveOutReset(wave.device);
    waveOutUnprepareHeader(wave.device, &wave.header, sizeof wave.header);
    wave.queued = false;
}

// Plays the samples from byte `offset` on.
bool playFrom(std::size_t offset) {
    stopBlock();
    if (offset >= wave.sound.samples.size()) return false;
    wave.header = WAVEHDR{};
    wave.header.lpData = wave.sound.samples.data() + offset;
    wave.header.dwBufferLength = static_cast<DWORD>(wave.sound.samples.size() - offset);
    if (waveOutPrepareHeader(wave.device, &wave.header, sizeof wave.header) != MMSYSERR_NOERROR) return false;
    wave.queued = waveOutWrite(wave.device, &wave.header, sizeof wave.header) == MMSYSERR_NOERROR;
    if (!wave.queued) waveOutUnprepareHeader(wave.device, &wave.header, sizeof wave.header);
    return wave.queued;
}

int frameBytes() { return wave.sound.channels * 2; }

}  // namespace

void initAudio(MusicPlayer& player) {
    // The device opens at the stream's own format once it is decoded (loadMusic); here only the
    // presence of an output device is checked.
    player.system = waveOutGetNumDevs() > 0;
}

void loadMusic(MusicPlayer& player, std::span<const std::byte> data) {
    if (!player.system || wave.device != nullptr || !platform::decodeOggVorbis(data, wave.sound)) return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(wave.sound.channels);
    format.nSamplesPerSec = static_cast<DWORD>(wave.sound.frequency);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(frameBytes());
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&wave.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) wave.device = nullptr;
}

void playMusic(MusicPlayer& player) {
    if (wave.device != nullptr && playFrom(0)) player.channel = 0;
}

void waitForMusicStart(MusicPlayer& player) {
    if (player.channel == -1 || wave.device == nullptr) return;
    const DWORD asked = GetTickCount();
    MMTIME position{};
    position.wType = TIME_SAMPLES;
    while (GetTickCount() - asked < 300) {
        if (waveOutGetPosition(wave.device, &position, sizeof position) != MMSYSERR_NOERROR) return;
        if (position.wType != TIME_SAMPLES || position.u.sample > 0) return;  // no samples known, or playing
        Sleep(1);
    }
}

void playMusicFrom(MusicPlayer& player, double seconds) {
    if (wave.device == nullptr) return;
    const std::size_t offset = musicByteOffset(seconds, wave.sound.frequency, frameBytes(), wave.sound.samples.size());
    player.channel = playFrom(offset) ? 0 : -1;
}

void pauseMusic(MusicPlayer& player) {
    if (player.channel != -1 && wave.device != nullptr) waveOutPause(wave.device);
}

void resumeMusic(MusicPlayer& player) {
    if (player.channel != -1 && wave.device != nullptr) waveOutRestart(wave.device);
}

void releaseAudio(MusicPlayer& player) {
    if (wave.device != nullptr) {
        stopBlock();
        waveOutClose(wave.device);
    }
    wave = WaveState{};
    player = MusicPlayer{};
}

}  // namespace orvane
