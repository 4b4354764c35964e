#pragma once
// The built game pack, registered for CMemoryStream(name) while the object lives.

#include "engine/ResFile.h"
#include "engine/ResourceManager.h"

#include <string>

class BenchGamePack {
public:
    BenchGamePack() : m_previous(GetResourceManager())
    {
        const std::string path = std::string(GV_GAME_DIR) + "/res.pak";
        if (m_pack.Open(path.c_str())) m_manager.AddResFile(&m_pack, 1);
        SetResourceManager(&m_manager);
    }
    ~BenchGamePack() { SetResourceManager(m_previous); }

private:
    CResFile m_pack;
    CResourceManager m_manager;
    CResourceManager* m_previous;
};
