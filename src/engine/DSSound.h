#pragma once
// CDSSound: the software mixer on top of SDL audio. It opens the audio device once (22050 Hz,
// signed 16-bit, stereo, 1024-frame buffers), loads WAV files converted to that format, and mixes
// up to eight channels in SDL's callback on the audio thread: channel 0 plays music, channels 1..7
// effects and voices. It knows sounds only by number (SoundTable.h). The sound manager owns the one
// mixer (through ISoundMixer, made by CDSSound::Make) and decides what plays; nothing else calls it.
//
// The channels and the preloaded music are process-wide, shared by every mixer object. Every change
// the main thread makes to a channel happens under the audio lock; volumes are atomics that the
// callback reads at every mix.

#include "engine/SoundMixer.h"

#include <atomic>
#include <cstdint>

class CDSSound : public ISoundMixer {
public:
    CDSSound();
    ~CDSSound() override;

    // The sound manager's mixer maker for the game's sound.
    static ISoundMixer* Make() { return new CDSSound(); }

    // Preloads the four music tracks.
    void SndInit() override;
    // Preloads one music track (0..3) unless it is loaded already.
    void SndLoad(int music) override;
    // Nothing is loaded step by step in this build.
    void SndLoadByStep(int step);
    void SndUpdate() override;
    void SndSetLoopCount(int number, int loops);

    // kind 0: music on channel 0; kind 1: an effect on a channel 1..7. loops: 0 once, n more times,
    // -1 forever (music loops forever for any loops above 0).
    void SndPlay(int number, int kind, int loops) override;
    // Restarts an effect channel still holding that sound; 1 when one was found.
    int SndPlayLoaded(int number, int loops);
    // 1 when an effect channel holds that sound and has not finished.
    int IsPlaying(int number) override;
    // which 0 stops the music; any other value stops every effect channel.
    void SndStop(int which) override;
    void SndStopEffect(int number, bool unused) override;

    // Volumes 0..99, read at the next mix of every channel that uses them.
    void SetMusicVolume(int volume) override;
    void SetSfxVolume(int volume) override;
    void SetVoiceVolume(int volume) override;
    void SetVolume(int volume);

    // While paused the output is silent and no channel advances; Resume carries on where it was.
    void Pause() override;
    void Resume() override;

    // Releases the preloaded music and channel 0's data.
    void SndFree();

    // What the callback has done since the device opened: buffers filled and bytes of sound mixed
    // into them (summed over channels). Lets a caller check that sound reaches the device.
    static uint32_t GetMixCallbackCount();
    static uint64_t GetMixedByteCount();

private:
    int m_iCurMusic;
    std::atomic<int> m_iMusicVolume;
    uint8_t m_bPause = 0;
    std::atomic<int> m_iSfxVolume;
    std::atomic<int> m_iVoiceVolume;
};

// SDL's audio callback (no user data): mixes every channel into the stream.
void mixAudio(void* userdata, uint8_t* stream, int len);
