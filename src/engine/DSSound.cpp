/*
 * Plays music and sound effects through SDL by mixing a small set of channels in an audio
 * callback. WAV files are decoded to the device format up front, so the callback only has to add
 * samples and advance positions. Channel 0 belongs to music and the others to effects. The channel
 * table is static and shared between the game's calls and SDL's audio thread, so the methods
 * change it under SDL_LockAudio, while volumes are atomics read without that lock. File loading is
 * kept outside the lock so that the callback is not held up by the disk.
 */
#include "engine/DSSound.h"

#include "engine/SoundTable.h"
#include "platform/AppPath.h"
#include "platform/Log.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// Channel 0 is reserved for music, which leaves seven effects that can sound at once. Loops over
// effects therefore start at 1.
constexpr int kChannelCount = 8;
constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 2;
// Counted in stereo frames: 1024 frames of 4 bytes make 4096 bytes per callback, about 46 ms at
// 22050 Hz.
constexpr int kDeviceSamples = 1024;
// Longest converted sound we accept (a hostile header cannot make us allocate more).
constexpr uint64_t kMaxConvertedBytes = 64u * 1024 * 1024;

// Position never passes length, and the two being equal with no loops left is what marks a channel
// as finished. A finished channel keeps its data, so the same effect can be restarted without
// reading its file again.
struct SoundChannel {
    uint8_t* data = nullptr;             // converted sound, owned
    uint32_t position = 0;               // bytes already mixed
    uint32_t length = 0;                 // bytes of data
    int32_t loops = 0;                   // 0 once, n more times, -1 forever
    int32_t number = 0;                  // -1 while never used
    std::atomic<int>* volume = nullptr;  // one of the mixer's volume fields
    uint8_t flag = 0;
};

// Decoded tracks kept for SndPlay to copy from. The callback never reads this table, which is why
// SndLoad can fill it without the audio lock.
struct PreloadedMusic {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    int32_t number = 0;
};

SoundChannel s_channels[kChannelCount];
PreloadedMusic s_music[kSndMusicCount];
bool s_deviceOpen;
bool s_outputPaused;
uint32_t s_mixCallbacks;
uint64_t s_mixedBytes;

// A channel at its end with loops left is not finished: the callback will rewind it. A channel
// without data has position and length 0 and so counts as finished.
bool IsFinished(const SoundChannel& ch)
{
    return ch.position == ch.length && ch.loops == 0;
}

// Must be called with the audio lock held. It moves the position to the end rather than freeing
// the data, so a stopped effect can still be replayed from memory.
void StopChannel(SoundChannel& ch)
{
    ch.position = ch.length;
    ch.loops = 0;
    ch.flag = 0;
}

// Loads a WAV from the application's Sound folder and converts it to the device format.
bool LoadSound(const char* name, uint8_t** outData, uint32_t* outLength)
{
    // On success the caller owns the buffer and must release it with delete[]. On failure both
    // outputs are left untouched.
    char path[1024];
    std::snprintf(path, sizeof path, "%sSound/%s.wav", GetApplicationPath(), name);

    SDL_AudioSpec format;
    Uint8* wav = nullptr;
    Uint32 wavLength = 0;
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    // The argument 1 makes SDL close the stream itself, whether or not the load succeeds, so it
    // must not be closed again here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &wav, &wavLength)) {
        GV_LOG_ERROR("Error loading file sound %s: %s", path, SDL_GetError());
        return false;
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, kDeviceChannels,
                          kDeviceRate) < 0) {
        GV_LOG_ERROR("Error loading file sound %s: %s", path, SDL_GetError());
        SDL_FreeWAV(wav);
        return false;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input, and not merely the final one. The product is taken in 64 bits so that it cannot
    // wrap before the limit is checked.
    const uint64_t bufferBytes = uint64_t(wavLength) * uint64_t(cvt.len_mult < 1 ? 1 : cvt.len_mult);
    if (bufferBytes > kMaxConvertedBytes) {
        GV_LOG_ERROR("Error loading file sound %s: %s", path, "sound too long");
        SDL_FreeWAV(wav);
        return false;
    }
    uint8_t* buffer = new uint8_t[bufferBytes ? bufferBytes : 1];
    std::memcpy(buffer, wav, wavLength);
    SDL_FreeWAV(wav);
    cvt.buf = buffer;
    cvt.len = int(wavLength);
    if (SDL_ConvertAudio(&cvt) < 0) {
        GV_LOG_ERROR("Error loading file sound %s: %s", path, SDL_GetError());
        delete[] buffer;
        return false;
    }
    // The converted length can be smaller than the buffer. Trimming to multiples of 4 bytes turns
    // 10 into 8, for example, and keeps left and right samples in their places.
    uint32_t length = uint32_t(cvt.len_cvt);
    // Whole stereo frames only, so a channel never mixes half a sample.
    length -= length % (2 * kDeviceChannels);
    *outData = buffer;
    *outLength = length;
    return true;
}

} // namespace

CDSSound::CDSSound()
{
    // The tables must be in a known state before the device is opened, because the callback starts
    // reading the channels as soon as audio is unpaused. The number -1 marks a channel that has
    // never been used, since 0 is a valid sound.
    for (SoundChannel& ch : s_channels) {
        ch.data = nullptr;
        ch.position = 0;
        ch.length = 0;
        ch.loops = 0;
        ch.number = -1;
        ch.volume = nullptr;
        ch.flag = 0;
    }
    for (int i = 0; i < kSndMusicCount; ++i) {
        s_music[i].data = nullptr;
        s_music[i].length = 0;
        s_music[i].number = -1;
    }
    s_outputPaused = false;
    s_mixCallbacks = 0;
    s_mixedBytes = 0;
    m_iCurMusic = -1;

    SDL_AudioSpec desired;
    std::memset(&desired, 0, sizeof desired);
    desired.freq = kDeviceRate;
    desired.format = AUDIO_S16SYS;
    desired.channels = kDeviceChannels;
    desired.samples = kDeviceSamples;
    desired.callback = mixAudio;
    desired.userdata = nullptr;
    // SDL 2 leaves audio out of SDL_Init's video and joystick; the mixer starts it for itself.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        GV_LOG_ERROR("Error: can't open audio: %s", SDL_GetError());
        return;
    }
    // Passing null for the obtained format makes SDL convert to whatever the hardware wants, so
    // the mixer can rely on 16-bit stereo at the requested rate. If opening fails, the object
    // stays usable but no callback runs.
    if (SDL_OpenAudio(&desired, nullptr) < 0) {
        GV_LOG_ERROR("Error: can't open audio: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    s_deviceOpen = true;
    // SDL opens the device paused; this call sets the callback going.
    SDL_PauseAudio(0);
}

CDSSound::~CDSSound()
{
    // Stop the callback before the data it reads goes away.
    if (s_deviceOpen) {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_deviceOpen = false;
    }
    // Frees the decoded tracks and the music channel, which is why the loop after it covers only
    // the effects.
    SndFree();
    for (int i = 1; i < kChannelCount; ++i) {
        delete[] s_channels[i].data;
        s_channels[i].data = nullptr;
        s_channels[i].position = 0;
        s_channels[i].length = 0;
        s_channels[i].loops = 0;
        s_channels[i].volume = nullptr;
    }
}

void CDSSound::SndInit()
{
    for (int i = 0; i < kSndMusicCount; ++i)
        SndLoad(i);
}

void CDSSound::SndLoad(int music)
{
    // Loading a track twice does nothing, so the existing buffer is neither leaked nor replaced.
    // If the file can't be read, the entry stays empty.
    if (music < 0 || music >= kSndMusicCount || s_music[music].data)
        return;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!LoadSound(kcMusicFiles[music], &data, &length))
        return;
    s_music[music].data = data;
    s_music[music].length = length;
    s_music[music].number = music;
}

void CDSSound::SndLoadByStep(int) {}

void CDSSound::SndUpdate() {}

void CDSSound::SndSetLoopCount(int, int) {}

void CDSSound::SndPlay(int number, int kind, int loops)
{
    if (kind == 0) {
        // Asking for the track already recorded as current is ignored, so it carries on instead of
        // starting over.
        if (number < 0 || number >= kSndMusicCount || number == m_iCurMusic)
            return;
        // Music has only two modes: a positive loop count means forever, anything else means once.
        const int32_t musicLoops = loops > 0 ? -1 : 0;
        if (s_music[number].data) {
            const uint32_t length = s_music[number].length;
            // The channel gets its own copy because it deletes its data when the next track
            // replaces it, while the preloaded one must survive for later plays. The copy is made
            // before locking to keep the callback's wait short.
            uint8_t* copy = new uint8_t[length ? length : 1];
            std::memcpy(copy, s_music[number].data, length);
            SDL_LockAudio();
            SoundChannel& ch = s_channels[0];
            delete[] ch.data;
            ch.data = copy;
            ch.loops = musicLoops;
            ch.position = 0;
            ch.length = length;
            ch.number = number;
            ch.volume = &m_iMusicVolume;
            ch.flag = 0;
            SDL_UnlockAudio();
            m_iCurMusic = number;
            return;
        }
        uint8_t* data = nullptr;
        uint32_t length = 0;
        if (!LoadSound(kcMusicFiles[number], &data, &length))
            return;
        SDL_LockAudio();
        SoundChannel& ch = s_channels[0];
        delete[] ch.data;
        ch.data = data;
        ch.loops = musicLoops;
        ch.position = 0;
        ch.length = length;
        ch.number = number;
        ch.volume = &m_iMusicVolume;
        ch.flag = 0;
        SDL_UnlockAudio();
        return;
    }

    if (kind != 1 || number < 0 || number >= kSndSfxCount)
        return;
    if (IsPlaying(number))
        return; // an effect never overlaps itself

    SDL_LockAudio();
    // Looks for an effect that has ended but is still decoded in its channel; restarting it there
    // saves reading and converting the file again.
    bool heldAndFinished = false;
    for (int i = 1; i < kChannelCount; ++i) {
        if (s_channels[i].data && s_channels[i].number == number && IsFinished(s_channels[i]))
            heldAndFinished = true;
    }
    SDL_UnlockAudio();
    if (heldAndFinished && SndPlayLoaded(number, loops))
        return;

    SDL_LockAudio();
    // Channels never used are taken first, so finished effects stay in memory for replay as long
    // as possible. Only then is the lowest finished channel given up.
    int slot = -1;
    for (int i = 1; i < kChannelCount && slot < 0; ++i) {
        if (s_channels[i].number == -1)
            slot = i;
    }
    for (int i = 1; i < kChannelCount && slot < 0; ++i) {
        if (IsFinished(s_channels[i]))
            slot = i;
    }
    SDL_UnlockAudio();
    if (slot < 0) {
        // Every channel busy is a moment of many sounds, not a failure: the new one is left out.
        GV_LOG_DEBUG("[CDSSound] all channels busy: sound %d not played", number);
        return;
    }

    // The slot stays free while the file loads without the lock, because the callback never
    // revives a finished channel. This relies on effects not being started from two threads at
    // once. If loading fails, the slot keeps its earlier sound.
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!LoadSound(kcSFXFiles[number], &data, &length))
        return;
    SDL_LockAudio();
    SoundChannel& ch = s_channels[slot];
    delete[] ch.data;
    ch.data = data;
    ch.position = 0;
    ch.length = length;
    // The count is of repeats after the first pass: 2 plays the effect three times, -1 repeats it
    // until it is stopped.
    ch.loops = loops;
    ch.number = number;
    // The "sfx_" files follow the effects volume, the "vfx_" voice files the voice volume.
    ch.volume = kcSFXFiles[number][0] == 's' ? &m_iSfxVolume : &m_iVoiceVolume;
    ch.flag = 0;
    SDL_UnlockAudio();
}

// Restarts the first effect channel holding this sound from its beginning, even if it is still
// playing. A result of 0 means that no channel has it decoded and it must be loaded through
// SndPlay.
int CDSSound::SndPlayLoaded(int number, int loops)
{
    if (number < 0 || number >= kSndSfxCount)
        return 0;
    int restarted = 0;
    SDL_LockAudio();
    for (int i = 1; i < kChannelCount; ++i) {
        SoundChannel& ch = s_channels[i];
        if (ch.data && ch.number == number) {
            ch.position = 0;
            ch.loops = loops;
            ch.flag = 0;
            restarted = 1;
            break;
        }
    }
    SDL_UnlockAudio();
    return restarted;
}

// Looks at effects only; the music channel is left out because track numbers and effect numbers
// overlap. An effect silenced by Pause still counts as playing.
int CDSSound::IsPlaying(int number)
{
    if (number < 0 || number >= kSndSfxCount)
        return 0;
    int playing = 0;
    SDL_LockAudio();
    for (int i = 1; i < kChannelCount; ++i) {
        if (s_channels[i].number == number && !IsFinished(s_channels[i]))
            playing = 1;
    }
    SDL_UnlockAudio();
    return playing;
}

void CDSSound::SndStop(int which)
{
    SDL_LockAudio();
    if (which == 0) {
        StopChannel(s_channels[0]);
        // Forgetting the current track lets SndPlay start the same one again; otherwise it would
        // be ignored as already playing.
        m_iCurMusic = -1;
    } else {
        for (int i = 1; i < kChannelCount; ++i)
            StopChannel(s_channels[i]);
    }
    SDL_UnlockAudio();
}

void CDSSound::SndStopEffect(int number, bool)
{
    SDL_LockAudio();
    for (int i = 1; i < kChannelCount; ++i) {
        if (s_channels[i].number == number)
            StopChannel(s_channels[i]);
    }
    SDL_UnlockAudio();
}

// Channels point at the volume field instead of copying its value, so a change reaches sounds
// already playing at the next callback. Relaxed order is enough because no other data depends on
// the value.
void CDSSound::SetMusicVolume(int volume)
{
    m_iMusicVolume.store(volume, std::memory_order_relaxed);
}

void CDSSound::SetSfxVolume(int volume)
{
    m_iSfxVolume.store(volume, std::memory_order_relaxed);
}

void CDSSound::SetVoiceVolume(int volume)
{
    m_iVoiceVolume.store(volume, std::memory_order_relaxed);
}

void CDSSound::SetVolume(int) {}

void CDSSound::Pause()
{
    // The device keeps running and the callback delivers silence. Positions stand still meanwhile,
    // so Resume continues each sound where it stopped.
    SDL_LockAudio();
    m_bPause = 1;
    s_outputPaused = true;
    SDL_UnlockAudio();
}

void CDSSound::Resume()
{
    SDL_LockAudio();
    m_bPause = 0;
    s_outputPaused = false;
    SDL_UnlockAudio();
}

void CDSSound::SndFree()
{
    // The lock keeps the callback from reading the music channel while its buffer is deleted.
    // Effect channels are not touched.
    SDL_LockAudio();
    for (int i = 0; i < kSndMusicCount; ++i) {
        delete[] s_music[i].data;
        s_music[i].data = nullptr;
        s_music[i].length = 0;
        s_music[i].number = -1;
    }
    SoundChannel& ch = s_channels[0];
    delete[] ch.data;
    ch.data = nullptr;
    ch.position = 0;
    ch.length = 0;
    ch.loops = 0;
    SDL_UnlockAudio();
}

// Callbacks are counted even while paused or silent, so a rising number shows that the device is
// running.
uint32_t CDSSound::GetMixCallbackCount()
{
    SDL_LockAudio();
    const uint32_t n = s_mixCallbacks;
    SDL_UnlockAudio();
    return n;
}

uint64_t CDSSound::GetMixedByteCount()
{
    // The lock also keeps a 64-bit value from being read half updated on a 32-bit machine. Bytes
    // are counted per channel, so two sounds together add twice as much as one.
    SDL_LockAudio();
    const uint64_t n = s_mixedBytes;
    SDL_UnlockAudio();
    return n;
}

// SDL calls this on its audio thread with the audio lock held, so it must neither take long nor
// load anything.
void mixAudio(void*, uint8_t* stream, int len)
{
    // SDL 2 hands over an uninitialised buffer; SDL 1.2 gave a silent one.
    std::memset(stream, 0, size_t(len > 0 ? len : 0));
    ++s_mixCallbacks;
    if (len <= 0 || s_outputPaused)
        return;
    for (SoundChannel& ch : s_channels) {
        if (!ch.data)
            continue;
        // The rewind happens at the start of a callback, and each one uses up a repeat unless the
        // count is -1.
        if (ch.position == ch.length && ch.loops != 0) {
            if (ch.loops != -1)
                --ch.loops;
            ch.position = 0;
        }
        if (ch.position < ch.length) {
            // Clipping to the remaining bytes makes the position land exactly on length, as the
            // finished test requires. With 4096-byte buffers a 10000-byte sound is mixed as 4096,
            // 4096 and 1808.
            uint32_t count = ch.length - ch.position;
            if (count > uint32_t(len))
                count = uint32_t(len);
            // A channel without a volume field is mixed at level 0. The stored level is scaled by
            // 100/128 before it reaches SDL, whose full volume is 128: a stored 128 mixes at 100,
            // and 64 at 50.
            const int level = ch.volume ? ch.volume->load(std::memory_order_relaxed) : 0;
            SDL_MixAudioFormat(stream, ch.data + ch.position, AUDIO_S16SYS, count, level * 100 / 128);
            ch.position += count;
            s_mixedBytes += count;
        }
    }
}
