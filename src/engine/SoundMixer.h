#pragma once
// ISoundMixer: the mixer as the sound manager drives it. The engine's SDL mixer (CDSSound)
// answers; the sound manager makes its one mixer through the maker its owner hands it, so the
// manager, and the match that calls it, link without the audio device.

class ISoundMixer {
public:
    virtual ~ISoundMixer() = default;

    // Preloads the four music tracks; preloads one track (0..3) unless it is loaded already.
    virtual void SndInit() = 0;
    virtual void SndLoad(int music) = 0;
    // Once per frame.
    virtual void SndUpdate() = 0;
    // kind 0: music on channel 0; kind 1: an effect on a channel 1..7. loops: 0 once, n more
    // times, -1 forever.
    virtual void SndPlay(int number, int kind, int loops) = 0;
    // 1 when an effect channel holds that sound and has not finished.
    virtual int IsPlaying(int number) = 0;
    // which 0 stops the music; any other value stops every effect channel.
    virtual void SndStop(int which) = 0;
    virtual void SndStopEffect(int number, bool unused) = 0;
    // Volumes 0..99.
    virtual void SetMusicVolume(int volume) = 0;
    virtual void SetSfxVolume(int volume) = 0;
    virtual void SetVoiceVolume(int volume) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

// Makes a mixer for the sound manager, which owns it.
using SoundMixerMaker = ISoundMixer* (*)();
