#pragma once
// The match managers as the benchmarks start from them: the built packs mounted, a game with its
// global data and camera, a sound manager, and the AI manager built through all its steps. Each
// benchmark's world derives from it and sets up the match it measures.
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/view/GVCamera.h"
#include "shell/Game.h"
#include "shell/Global.h"

#include <cstdlib>
#include <string>

struct MatchManagersWorld {
    CResourceManager packs;
    CResourceManager* previous;
    CResFile pack;
    CGame* game;
    CGlobal* global;
    CSoundManager* sound;
    CAIManager* ai;

    MatchManagersWorld()
    {
        std::srand(1);
        previous = GetResourceManager();
        SetResourceManager(&packs);
        if (pack.Open((std::string(GV_GAME_DIR) + "/res.pak").c_str()))
            packs.AddResFile(&pack, CResourceManager::SLOT_COUNT);
        game = new CGame;
        global = new CGlobal(game);
        SetGlobal(global);
        game->SetGVCamera(new CGVCamera);
        sound = new CSoundManager;
        ai = new CAIManager;
        ai->SetGame(game);
        ai->InitializeSoundManager(sound);
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
    }
    ~MatchManagersWorld()
    {
        delete ai;
        delete sound;
        delete game;
        SetGlobal(nullptr);
        delete global;
        SetResourceManager(previous);
    }
    MatchManagersWorld(const MatchManagersWorld&) = delete;
    MatchManagersWorld& operator=(const MatchManagersWorld&) = delete;
};
