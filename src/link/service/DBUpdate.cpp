/*
 * Reads the settings and version record of a database update and swaps a downloaded pack in for
 * the one in use. InstallPack() writes the bytes to a ".part" file, has CheckPack() read it
 * through, and only then releases the open pack, renames the file over the old one and opens the
 * result. The order matters: up to the rename the old file is untouched, so a bad download costs
 * only the ".part" file.
 */
#include "link/service/DBUpdate.h"

#include "link/service/OnlineConfig.h"
#include "competition/EditedDataBase.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kDatabaseFiles[3] = {"db_team.bin", "db_player.bin", "db_name.bin"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool ReadPackRecord(CResFile& pack, const CResFile::TableEntry* entry, std::vector<uint8_t>& out)
{
    const uint32_t size = pack.GetRecordSize(entry);
    // An empty record still gets one byte of buffer, so ReadRecord() has a real address to write
    // to; the resize below brings the result back to size 0.
    out.assign(size ? size : 1, 0);
    if (pack.ReadRecord(entry, out.data(), uint32_t(out.size())) != RES_OK)
        return false;
    out.resize(size);
    return true;
}

bool WriteFile(const std::string& path, const char* data, int length)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    int written = 0;
    while (written < length) {
        // write() may take fewer bytes than asked, so each round goes on from what is already
        // written.
        const ssize_t n = ::write(fd, data + written, std::size_t(length - written));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<int>(n);
    }
    // On disk before it can replace anything.
    const bool synced = ::fsync(fd) == 0;
    // close() stands first so the descriptor is released even when the sync failed; a failure of
    // either makes the whole write fail.
    return ::close(fd) == 0 && synced;
}

} // namespace

bool CDBUpdate::GetDownloadSettings(int& productId, std::string& accessKey)
{
    std::string id;
    if (!GetOnlineConfigValue("DUdizProductID", id) || !GetOnlineConfigValue("DUdizAccessKey", accessKey) ||
        accessKey.empty()) {
        GV_LOG_WARN("[oconf.bar] the database update's product id or access key is missing");
        return false;
    }
    // atoi() gives 0 for text that does not start with a number, so such an id is refused by the
    // test below just like a zero or negative one.
    productId = std::atoi(id.c_str());
    return productId > 0;
}

bool CDBUpdate::ParseVersionRecord(const char* data, int length, VersionRecord& out)
{
    if (!data || length < 5) {
        GV_LOG_WARN("[CDBUpdate] the version record is shorter than 5 characters");
        return false;
    }
    // The text ends at its terminator or its length, whichever comes first.
    const std::string text(data, strnlen(data, std::size_t(length)));
    if (text.size() < 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]) || !IsDigit(text[3])) {
        GV_LOG_WARN("[CDBUpdate] the version record is not digits where its unlock value and size belong");
        return false;
    }
    VersionRecord r {};
    r.unlock = text[0] - '0';
    // For the record "1250 37" the unlock value is 1, the size 2 * 100 + 5 * 10 + 0 = 250, and
    // after the blank the version is 37.
    r.sizeKB = (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    std::size_t i = 4;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t digits = i;
    // At most nine digits are taken, so the largest version, 999999999, still fits an int; further
    // digits are ignored.
    while (digits < text.size() && IsDigit(text[digits]) && digits - i < 9)
        ++digits;
    if (digits == i) {
        GV_LOG_WARN("[CDBUpdate] the version record holds no database version");
        return false;
    }
    r.version = std::atoi(text.substr(i, digits - i).c_str());
    if (r.sizeKB == 0) {
        GV_LOG_WARN("[CDBUpdate] the version record announces a pack of size 0");
        return false;
    }
    if (r.unlock > kMaxUnlock) {
        GV_LOG_WARN("[CDBUpdate] the version record's unlock value %d is not one of 0..%d", r.unlock, kMaxUnlock);
        return false;
    }
    // out is written only here, so a refused record leaves the caller's values as they were.
    out = r;
    return true;
}

bool CDBUpdate::CheckPack(const char* path)
{
    CResFile pack;
    if (!pack.OpenNewDB(path)) {
        GV_LOG_WARN("[CDBUpdate] %s is not a resource pack (its header or table is damaged)", path);
        return false;
    }
    std::vector<uint8_t> bytes;
    // Every record is read, not just the three database files, so damage anywhere in the pack
    // shows before the old one is given up.
    for (int i = 0; i < pack.GetRecordCount(); ++i) {
        if (!ReadPackRecord(pack, pack.GetEntry(i), bytes)) {
            GV_LOG_WARN("[CDBUpdate] record %d of %s cannot be read", i, path);
            return false;
        }
    }
    std::vector<uint8_t> files[3];
    for (int k = 0; k < 3; ++k) {
        const CResFile::TableEntry* entry = pack.FindRecord(kDatabaseFiles[k]);
        if (!entry || !ReadPackRecord(pack, entry, files[k])) {
            GV_LOG_WARN("[CDBUpdate] %s holds no readable %s", path, kDatabaseFiles[k]);
            return false;
        }
    }
    // The database must load from it, or the game would be left without one.
    CEditedDataBase* scratch = new CEditedDataBase();
    // The trial load goes into a temporary object, not into the database the caller passed to
    // InstallPack().
    const int loaded = scratch->LoadDBFromBytes(files[0].data(), files[0].size(), files[1].data(), files[1].size(),
                                                files[2].data(), files[2].size());
    delete scratch;
    if (!loaded) {
        GV_LOG_WARN("[CDBUpdate] the database in %s does not load", path);
        return false;
    }
    return true;
}

bool CDBUpdate::InstallPack(const char* appPath, const char* data, int length, CResourceManager* manager,
                            CResFile*& inUse, CEditedDataBase* database)
{
    const std::string target = std::string(appPath ? appPath : "") + kPackName;
    const std::string fresh = target + ".part";
    if (!data || length <= 0) {
        GV_LOG_WARN("[CDBUpdate] the downloaded database pack is empty");
        return false;
    }
    if (!WriteFile(fresh, data, length)) {
        GV_LOG_WARN("[CDBUpdate] %s could not be written", fresh.c_str());
        std::remove(fresh.c_str());
        return false;
    }
    if (!CheckPack(fresh.c_str())) {
        std::remove(fresh.c_str());
        return false;
    }
    // The checked pack takes the old one's place in one step: the file is never half written.
    if (manager && inUse)
        manager->RemoveResFile(inUse);
    // Deleted only after the manager was told to remove it, or the manager would keep a pointer to
    // a freed pack. inUse is the caller's own pointer, so it is cleared at once.
    delete inUse;
    inUse = nullptr;
    const bool renamed = std::rename(fresh.c_str(), target.c_str()) == 0;
    if (!renamed) {
        GV_LOG_WARN("[CDBUpdate] %s could not replace %s", fresh.c_str(), target.c_str());
        std::remove(fresh.c_str());
    }
    // This runs after a failed rename as well: the target is then still the old file, and opening
    // it puts the old pack back into use.
    CResFile* pack = new CResFile();
    if (!pack->OpenNewDB(target.c_str())) {
        GV_LOG_ERROR("[CDBUpdate] %s cannot be opened again", target.c_str());
        delete pack;
        return false;
    }
    inUse = pack;
    if (manager)
        manager->AddResFile(pack, 2);
    // The reload waits until the new pack is registered, and is left out when the old pack was
    // merely reopened.
    if (renamed && database)
        database->LoadDBFromPak();
    return renamed;
}
