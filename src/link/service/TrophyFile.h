#pragma once
// CTrophyFile: the trophies won offline that wait to be awarded by the online service, in
// "gvb_trophy.sav" of the online data folder (1024 bytes: a header, the account the file is
// bound to, one byte per trophy index 0..1004). The game marks a trophy when it is won; the
// login chain and the online main menu award what the logged-in account has waiting and clear it
// once the service took it. No instance: the file is the state. A damaged file is set aside and
// named in the log, and the game goes on as if it were missing.
#include <vector>

class CVXPlayerUser;
struct TrophyInfo;

class CTrophyFile {
public:
    static constexpr int kTrophyFileSize = 1024;
    static constexpr int kTrophyBytes = 1005;

    // The bound account; -1 when the file is missing or unbound.
    static int ReadTrophyAccount();
    // Binds the file to the account. Trophies waiting for another account are cleared (they
    // are that account's, not this one's); unbound ones stay to be awarded to this account. 1
    // done, 0 when the file cannot be written.
    static int BindTrophyAccount(int account);
    // The 1005 trophy bytes (a new array the caller frees with delete[]) when the file is bound
    // to the account; null otherwise or for a damaged file.
    static unsigned char* LoadTrophyData(int account);
    // Marks trophy index 0..1004 won; folder: the application folder ending in "/", null for
    // the running game's. 1, or 0 for an index out of range or a failed write.
    static int NotifyTrophy(int index, const char* folder = nullptr);
    // The service awarded these trophy indexes to the account: they are cleared so they are
    // never sent again. 1 done, 0 when the file belongs to another account or cannot be written.
    static int ClearTrophies(int account, const std::vector<int>& indexes);

    // Awards the offline trophies of the file bound to the account's user (the account client's
    // user number): the ids of the list records whose trophy byte is set go out in one request of
    // the account client (its registered observer hears the reply). The points sent, or -1 when
    // nothing was sent. The list (from processTrophyList) is freed; the indexes sent are kept in
    // indexes, to be cleared once the service took them.
    static int UploadTrophyData(CVXPlayerUser& user, TrophyInfo* list, int count, std::vector<int>* indexes = nullptr);
};
