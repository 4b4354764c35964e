#pragma once
// The match managers as the benchmarks start from them: the built packs mounted, the camera and a
// sound manager handed down, and the AI manager built through all its steps (no application
// object). Each benchmark's world derives from it and sets up the match it measures.
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "view/GVCamera.h"

#include <string>

struct MatchManagersWorld {
    CResourceManager packs;
    CResourceManager* previous;
    CResFile pack;
    CGVCamera* camera;
    CSoundManager* sound;
    CAIManager* ai;

    MatchManagersWorld()
    {
        previous = GetResourceManager();
        SetResourceManager(&packs);
        if (pack.Open((std::string(GV_GAME_DIR) + "/res.pak").c_str()))
            packs.AddResFile(&pack, CResourceManager::SLOT_COUNT);
        camera = new CGVCamera;
        sound = new CSoundManager;
        ai = new CAIManager;
        ai->SetCamera(camera);
        ai->InitializeSoundManager(sound);
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
    }
    ~MatchManagersWorld()
    {
        delete ai;
        delete sound;
        delete camera;
        SetResourceManager(previous);
    }
    MatchManagersWorld(const MatchManagersWorld&) = delete;
    MatchManagersWorld& operator=(const MatchManagersWorld&) = delete;
};
