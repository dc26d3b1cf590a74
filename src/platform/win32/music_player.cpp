// The music player on Windows (music_player.h): the Ogg Vorbis stream decoded whole from memory
// with libvorbisfile to 16-bit PCM and played through the waveOut device. The decoded samples and
// the device live here, for the life of the process; MusicPlayer only records what exists.
// Every failure is ignored.
#include "platform/music_player.h"

#include <windows.h>
#include <mmsystem.h>
#define OV_EXCLUDE_STATIC_CALLBACKS  // the header's unused stdio callback tables
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvane {
namespace {

struct WaveState {
    HWAVEOUT device = nullptr;
    WAVEHDR header{};  // the block being played (prepared while `queued`)
    bool queued = false;
    std::vector<char> samples;  // interleaved 16-bit little-endian frames
    int frequency = 44100;
    int channels = 2;
};
WaveState wave;

// Reading the Ogg stream from memory for libvorbisfile.
struct MemoryStream {
    std::span<const std::byte> data;
    std::size_t at = 0;
};
MemoryStream stream;

size_t readStream(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    const std::size_t wanted = size * count, left = s.data.size() - s.at, n = std::min(wanted, left);
    std::memcpy(out, s.data.data() + s.at, n);
    s.at += n;
    return size == 0 ? 0 : n / size;
}
int seekStream(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at) : static_cast<ogg_int64_t>(s.data.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s.data.size())) return -1;
    s.at = static_cast<std::size_t>(to);
    return 0;
}
long tellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

bool decode(std::span<const std::byte> data) {
    stream = MemoryStream{data, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks = {readStream, seekStream, nullptr, tellStream};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    wave.frequency = static_cast<int>(info->rate);
    wave.channels = info->channels;
    char block[16384];
    int section = 0;
    while (true) {
        const long n = ov_read(&file, block, sizeof block, 0, 2, 1, &section);  // little-endian, 16-bit, signed
        if (n <= 0) break;  // end of stream, or a damaged page: play what was decoded
        wave.samples.insert(wave.samples.end(), block, block + n);
    }
    ov_clear(&file);
    return !wave.samples.empty();
}

void stopBlock() {
    if (!wave.queued) return;
    waveOutReset(wave.device);
    waveOutUnprepareHeader(wave.device, &wave.header, sizeof wave.header);
    wave.queued = false;
}

// Plays the samples from byte `offset` on.
bool playFrom(std::size_t offset) {
    stopBlock();
    if (offset >= wave.samples.size()) return false;
    wave.header = WAVEHDR{};
    wave.header.lpData = wave.samples.data() + offset;
    wave.header.dwBufferLength = static_cast<DWORD>(wave.samples.size() - offset);
    if (waveOutPrepareHeader(wave.device, &wave.header, sizeof wave.header) != MMSYSERR_NOERROR) return false;
    wave.queued = waveOutWrite(wave.device, &wave.header, sizeof wave.header) == MMSYSERR_NOERROR;
    if (!wave.queued) waveOutUnprepareHeader(wave.device, &wave.header, sizeof wave.header);
    return wave.queued;
}

int frameBytes() { return wave.channels * 2; }

}  // namespace

void initAudio(MusicPlayer& player) {
    // The device opens at the stream's own format once it is decoded (loadMusic); here only the
    // presence of an output device is checked.
    player.system = waveOutGetNumDevs() > 0;
}

void loadMusic(MusicPlayer& player, std::span<const std::byte> data) {
    if (!player.system || wave.device != nullptr || !decode(data)) return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(wave.channels);
    format.nSamplesPerSec = static_cast<DWORD>(wave.frequency);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(frameBytes());
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&wave.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) wave.device = nullptr;
}

void playMusic(MusicPlayer& player) {
    if (wave.device != nullptr && playFrom(0)) player.channel = 0;
}

void playMusicFrom(MusicPlayer& player, double seconds) {
    if (wave.device == nullptr) return;
    const std::size_t offset = musicByteOffset(seconds, wave.frequency, frameBytes(), wave.samples.size());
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
