/*
 * Makes resource packs from records in memory and opens pack files as the game's own resources.
 * BuildPack does the packing and WritePack puts the result on disk; WriteFormationPack first reads
 * a table through a short-lived GamePacks, then writes it out the same way.
 */
#include "support/TestPacks.h"

#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"
#include "engine/TouchTable.h"
#include "support/TestFiles.h"

#include <filesystem>

namespace gvtest {

// An empty result is the only sign of failure, and WritePack relies on it to avoid writing a file.
std::vector<uint8_t> BuildPack(int method, const PackRecords& records)
{
    CResFileWriter writer(method);
    for (const auto& [name, data] : records) {
        if (!writer.AddRecord(name, data, nullptr))
            return {};
    }
    std::vector<uint8_t> pack;
    if (!writer.Build(pack, nullptr))
        return {};
    return pack;
}

bool WritePack(const std::string& path, int method, const PackRecords& records)
{
    std::vector<uint8_t> pack = BuildPack(method, records);
    return !pack.empty() && WriteFileBytes(path, pack);
}

bool WriteFormationPack(const std::string& path)
{
    // Lives outside the block because the stream and the pack registration end with it; the bytes
    // are copied out before that.
    std::vector<uint8_t> table;
    {
        GamePacks built;
        if (!built.Add(std::string(GV_GAME_DIR) + "/res.pak"))
            return false;
        // The name is looked up through the manager that built has just registered.
        CMemoryStream stream("form.bin");
        if (stream.GetLength() <= 0)
            return false;
        table.assign(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }
    return WritePack(path, 0, {{"form.bin", table}});
}

bool CopyTouchTable(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::copy_file(std::string(GV_GAME_DIR) + "/" + TouchTable::kFileName,
                               folder + "/" + TouchTable::kFileName, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

bool GamePacks::Add(const std::string& path)
{
    auto pack = std::make_unique<CResFile>();
    if (!pack->Open(path.c_str()))
        return false;
    // The manager gets a plain pointer, so m_packs keeps the pack alive; moving the unique_ptr
    // does not change the object's address.
    m_manager.AddResFile(pack.get(), CResourceManager::SLOT_COUNT);
    m_packs.push_back(std::move(pack));
    return true;
}

} // namespace gvtest
