// The audio callback with all eight channels busy: music and seven looping effects of the game's
// own Sound folder. One call fills a 1024-frame buffer, 46 ms of sound.
#include "engine/DSSound.h"
#include "shell/Entry.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

static void BM_MixEightChannels(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setApplicationPath((std::string(GV_GAME_DIR) + "/goalvex").c_str());
    CDSSound* sound = new CDSSound();
    SDL_PauseAudio(1);
    sound->SetMusicVolume(66);
    sound->SetSfxVolume(66);
    sound->SetVoiceVolume(66);
    sound->SndPlay(1, 0, 1);
    for (int n : {135, 137, 143, 0, 5, 10, 41})
        sound->SndPlay(n, 1, -1);
    std::vector<uint8_t> stream(4096);
    for (auto _ : state) {
        mixAudio(nullptr, stream.data(), int(stream.size()));
        benchmark::DoNotOptimize(stream.data());
    }
    delete sound;
}
BENCHMARK(BM_MixEightChannels);
