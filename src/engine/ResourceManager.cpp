/*
 * Looks a record name up across several open packs and holds the two registered managers, the
 * game's and the online screens'. Slot order is priority, so a pack added earlier hides records of
 * the same name in later ones. Nothing here owns a pack or a manager, and both registrations are
 * null until set.
 */
#include "engine/ResourceManager.h"

#include <climits>

namespace {

CResourceManager* g_pResourceManager = nullptr;
CResourceManager* g_pOnlineResourceManager = nullptr;

int ClampSlots(int n)
{
    if (n < 0)
        return 0;
    return n > CResourceManager::SLOT_COUNT ? CResourceManager::SLOT_COUNT : n;
}

} // namespace

CResourceManager* GetResourceManager()
{
    return g_pResourceManager;
}

void SetResourceManager(CResourceManager* manager)
{
    g_pResourceManager = manager;
}

CResourceManager* GetOnlineResourceManager()
{
    return g_pOnlineResourceManager;
}

void SetOnlineResourceManager(CResourceManager* manager)
{
    g_pOnlineResourceManager = manager;
}

void CResourceManager::AddResFile(CResFile* pack, int n)
{
    if (!pack)
        return;
    n = ClampSlots(n);
    // All n slots are checked for the pack before an empty one is taken, since it may sit behind a
    // gap. With no empty slot the pack is not added.
    for (int i = 0; i < n; ++i) {
        if (m_pResFile[i] == pack)
            return;
    }
    for (int i = 0; i < n; ++i) {
        if (!m_pResFile[i]) {
            m_pResFile[i] = pack;
            return;
        }
    }
}

void CResourceManager::RemoveResFile(CResFile* pack)
{
    for (int i = 0; i < 2; ++i) {
        if (m_pResFile[i] == pack)
            m_pResFile[i] = nullptr;
    }
}

int CResourceManager::FindRecord(const char* name, const CResFile::TableEntry** entry, CResFile** pack, int& size,
                                 int n)
{
    if (entry)
        *entry = nullptr;
    if (pack)
        *pack = nullptr;
    size = 0;
    n = ClampSlots(n);
    for (int i = 0; i < n; ++i) {
        CResFile* res = m_pResFile[i];
        if (!res)
            continue;
        const CResFile::TableEntry* found = res->FindRecord(name);
        if (!found)
            continue;
        if (entry)
            *entry = found;
        if (pack)
            *pack = res;
        // The search ends at the first pack with the name, even when its size is unusable; later
        // packs are not tried. The result is still 1, so callers must check size as well.
        uint32_t unpacked = res->GetRecordSize(found);
        size = unpacked <= CResFile::MAX_RECORD_SIZE ? static_cast<int>(unpacked) : 0;
        return 1;
    }
    return 0;
}
