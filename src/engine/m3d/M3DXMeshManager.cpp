/*
 * Keeps a singly linked list of mesh names in the order they were added and loads a mesh for each,
 * either in one pass or one per call. A null mesh pointer marks an entry that is still to be
 * loaded, and both loading methods rely on it.
 */
#include "engine/m3d/M3DXMeshManager.h"

#include "engine/m3d/M3DXMesh.h"

#include <cstring>

CM3DXMeshManager::~CM3DXMeshManager()
{
    Entry* e = m_pFirst;
    while (e) {
        Entry* next = e->pNext;
        delete e->pMesh;
        delete e;
        e = next;
    }
}

void CM3DXMeshManager::AddMeshToManager(const char* name)
{
    AddMeshToManager(name, "");
}

// The entry starts zeroed and each copy stops one byte short of the field, so the name stays
// terminated. A 250-character name leaves room for 5 characters of suffix.
void CM3DXMeshManager::AddMeshToManager(const char* name, const char* suffix)
{
    Entry* e = new Entry();
    std::strncpy(e->szName, name ? name : "", sizeof e->szName - 1);
    const size_t len = std::strlen(e->szName);
    std::strncpy(e->szName + len, suffix ? suffix : "", sizeof e->szName - 1 - len);
    Entry** link = &m_pFirst;
    while (*link) link = &(*link)->pNext;
    *link = e;
}

void CM3DXMeshManager::Load(Entry* e, CM3DDevice2* device, CM3DTextureManager* textures)
{
    // Stored before loading, so a file that fails is not tried again.
    e->pMesh = new CM3DXMesh;
    e->pMesh->Load(e->szName, device, textures);
}

void CM3DXMeshManager::LoadMeshManager(CM3DDevice2* device, CM3DTextureManager* textures)
{
    for (Entry* e = m_pFirst; e; e = e->pNext)
        if (!e->pMesh) Load(e, device, textures);
}

// Returns 1 even for the last entry loaded, so three entries take four calls: 1, 1, 1, then 0.
int CM3DXMeshManager::LoadMeshManagerStep(CM3DDevice2* device, CM3DTextureManager* textures)
{
    for (Entry* e = m_pFirst; e; e = e->pNext)
        if (!e->pMesh) {
            Load(e, device, textures);
            return 1;
        }
    return 0;
}

CM3DXMesh* CM3DXMeshManager::GetMeshFromName(const char* name) const
{
    if (!name || !name[0]) return nullptr;
    const size_t n = std::strlen(name);
    // Entries not loaded yet are passed over, and list order decides between names that share the
    // prefix.
    for (Entry* e = m_pFirst; e; e = e->pNext)
        if (e->pMesh && std::strncmp(e->szName, name, n) == 0) return e->pMesh;
    return nullptr;
}

CM3DXMesh* CM3DXMeshManager::GetMeshFromIndex(int i) const
{
    if (i < 0) return nullptr;
    for (Entry* e = m_pFirst; e; e = e->pNext, --i)
        if (i == 0) return e->pMesh;
    return nullptr;
}

int CM3DXMeshManager::GetMeshCount() const
{
    int n = 0;
    for (Entry* e = m_pFirst; e; e = e->pNext) ++n;
    return n;
}
