#pragma once
#include "engine/ResFile.h"

// CResourceManager: up to three open packs, searched in slot order by record name. CGame keeps
// one for the game pack (slot 0) and the database pack (slot 1); the online screens keep one
// for their three packs. It only refers to the packs: their owners close and delete them.
class CResourceManager {
public:
    enum { SLOT_COUNT = 3 };

    // Puts the pack in the first empty slot among the first n, unless it is already in one.
    void AddResFile(CResFile* pack, int n);
    // Clears slot 0 or 1 when it holds the pack.
    void RemoveResFile(CResFile* pack);
    // Searches the packs of the first n slots in order; the first that has the name gives the
    // entry, the pack and the unpacked size. 1 when found; otherwise entry and pack are null
    // and size 0. A record with an unusable size field is reported with size 0.
    int FindRecord(const char* name, const CResFile::TableEntry** entry, CResFile** pack, int& size, int n);

    CResFile* GetResFile(int slot) const { return slot >= 0 && slot < SLOT_COUNT ? m_pResFile[slot] : nullptr; }

private:
    CResFile* m_pResFile[SLOT_COUNT] = {};
};

// The game's resource manager (CGame's), through which CMemoryStream(name) finds resources.
// CGame registers it with SetResourceManager when it creates it and clears it before deleting it.
CResourceManager* GetResourceManager();
void SetResourceManager(CResourceManager* manager);

// The online screens' resource manager, searched after the game's while those screens exist.
// The online screens object registers it on creation and clears it on destruction.
CResourceManager* GetOnlineResourceManager();
void SetOnlineResourceManager(CResourceManager* manager);
