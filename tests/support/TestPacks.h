#pragma once
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gvtest {

using PackRecords = std::map<std::string, std::vector<uint8_t>>;

// Builds a pack with the game's pack writer; empty on failure.
std::vector<uint8_t> BuildPack(int method, const PackRecords& records);
// Builds a pack and writes it to path.
bool WritePack(const std::string& path, int method, const PackRecords& records);
// Writes a game pack holding only the built game's formation table: an application folder of a
// test that starts the game needs it, as start-up fails without the table.
bool WriteFormationPack(const std::string& path);
// Copies the built game's touch table into an application folder (path ends without "/"): start-up
// fails without it too.
bool CopyTouchTable(const std::string& folder);

// Opens packs as the game's packs (slot order as given) and registers their manager for
// CMemoryStream(name) and the text packs; restores the previous registration when it goes.
class GamePacks {
public:
    GamePacks() : m_previous(GetResourceManager()) { SetResourceManager(&m_manager); }
    ~GamePacks() { SetResourceManager(m_previous); }
    GamePacks(const GamePacks&) = delete;
    GamePacks& operator=(const GamePacks&) = delete;

    // Opens the pack file and adds it to the next slot; false when it does not open.
    bool Add(const std::string& path);
    CResourceManager& Manager() { return m_manager; }

private:
    CResourceManager m_manager;
    CResourceManager* m_previous;
    std::vector<std::unique_ptr<CResFile>> m_packs;
};

} // namespace gvtest
