#include "support/TestPacks.h"

#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"
#include "engine/TouchTable.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace gvtest {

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
    std::vector<uint8_t> table;
    {
        GamePacks built;
        if (!built.Add(std::string(GV_GAME_DIR) + "/res.pak"))
            return false;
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
    m_manager.AddResFile(pack.get(), CResourceManager::SLOT_COUNT);
    m_packs.push_back(std::move(pack));
    return true;
}

// Checked whole once per build of the pack: the fingerprint is kept in the build folder.
std::string CheckedGamePack()
{
    static const std::string fingerprint = [] {
        const std::string pack = std::string(GV_GAME_DIR) + "/res.pak";
        const std::string stamp = std::string(GV_BINARY_DIR) + "/tests/checked-game-pack";
        const std::string now = CResFile::Fingerprint(pack.c_str());
        if (now.empty())
            return std::string();
        std::string kept;
        if (std::ifstream in(stamp); in && std::getline(in, kept) && kept == now)
            return now;
        CResFile file;
        if (!file.Open(pack.c_str()) || !file.CheckRecords().empty())
            return std::string();
        // Written whole under another name and renamed, for the tests starting beside this one.
        const std::string temp = stamp + "." + std::to_string(::getpid());
        if (std::ofstream out(temp); out << now << "\n")
            out.close();
        std::error_code ec;
        std::filesystem::rename(temp, stamp, ec);
        if (ec)
            std::filesystem::remove(temp, ec);
        return now;
    }();
    return fingerprint;
}

} // namespace gvtest
