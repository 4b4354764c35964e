#pragma once
// The install side of the database update, which the two database-update screens drive through
// the download client: reading the version record "db_ver", and putting a downloaded database
// pack in the place of "res_new_db.pak". A pack is written to a new file beside it and checked
// whole (header, table, every record readable, a database that loads) before it replaces the
// old one; any failure leaves the old pack in use, and the caller applies the new version and
// unlock value only when the install succeeded.
#include <string>

class CEditedDataBase;
class CResFile;
class CResourceManager;

class CDBUpdate {
public:
    // The levels of extra teams an update can unlock: 0 none, 1..3.
    static constexpr int kMaxUnlock = 3;
    static constexpr const char* kPackName = "res_new_db.pak";

    struct VersionRecord {
        int unlock = 0;
        int sizeKB = 0;
        int version = 0;
    };

    // The download settings of the update from oconf.bar: the product id and the access key
    // (which is never shown or logged). false when either is missing.
    static bool GetDownloadSettings(int& productId, std::string& accessKey);

    // "db_ver": one digit of unlock value, three digits of pack size in units of 1000 bytes,
    // then the database version. false for a record that is short, not made of digits where
    // digits belong, announces a size of 0 or an unlock value outside 0..3.
    static bool ParseVersionRecord(const char* data, int length, VersionRecord& out);

    // Checks a pack file as the game will read it: its table, every record, and the database
    // files in it. The reason for a refusal goes to the log.
    static bool CheckPack(const char* path);

    // Installs length bytes of a downloaded pack as appPath + "res_new_db.pak": the pack in use
    // (inUse, registered with manager) is replaced only after the new one passed CheckPack; then
    // the database (when given) is reloaded from it. On failure the pack in use, its file and the
    // database stay as they were. true when the new pack is installed.
    static bool InstallPack(const char* appPath, const char* data, int length, CResourceManager* manager,
                            CResFile*& inUse, CEditedDataBase* database);
};
