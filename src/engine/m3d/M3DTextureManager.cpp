/*
 * Keeps a linked list of texture requests, loads them in order and hands the textures out by name
 * or index. An entry waits while it has a name; trying it frees the name and leaves a texture or,
 * if the file is missing, an empty entry. Entries are not removed before the destructor, so an
 * index keeps its meaning.
 */
#include "engine/m3d/M3DTextureManager.h"

#include "engine/MemoryStream.h"
#include "engine/m3d/M3DTexture2.h"

#include <strings.h>

#include <cstring>

namespace {

// An empty file counts as missing.
bool IsFileExist(const char* name)
{
    CMemoryStream s(name);
    return s.GetLength() > 0;
}

}  // namespace

CM3DTextureManager::~CM3DTextureManager()
{
    Entry* e = m_pFirst;
    while (e) {
        Entry* next = e->pNext;
        delete e->pTexture;
        delete[] e->pName;
        delete e;
        e = next;
    }
}

CM3DTextureManager::Entry* CM3DTextureManager::Append()
{
    Entry* e = new Entry();
    // Walking the links rather than the entries lets an empty list take the same path.
    Entry** link = &m_pFirst;
    while (*link) link = &(*link)->pNext;
    *link = e;
    return e;
}

void CM3DTextureManager::AddTextureToManager(const char* name)
{
    Entry* e = Append();
    e->pName = new char[256]();
    // The buffer is zeroed and one byte longer than the copy, so the name is terminated.
    if (name) std::strncpy(e->pName, name, 255);
}

void CM3DTextureManager::TryEntry(Entry* e)
{
    if (IsFileExist(e->pName)) {
        e->pTexture = new CM3DTexture2(e->pName, false);
        // The hook gets the name before it is freed below.
        OnLoadedTexture(e->pName);
    }
    delete[] e->pName;
    e->pName = nullptr;
}

void CM3DTextureManager::LoadTextureManager()
{
    for (Entry* e = m_pFirst; e; e = e->pNext)
        if (e->pName && !e->pTexture) TryEntry(e);
}

int CM3DTextureManager::LoadTextureManagerStep()
{
    for (Entry* e = m_pFirst; e; e = e->pNext) {
        if (e->pName) {
            if (!e->pTexture) TryEntry(e);
            else {
                delete[] e->pName;
                e->pName = nullptr;
            }
            return 1;
        }
    }
    return 0;
}

CM3DTexture2* CM3DTextureManager::GetTextureFromName(const char* name) const
{
    if (!name || !name[0]) return nullptr;
    // For flag.gtx the first five characters, "flag.", are compared. Stored names have lost
    // everything up to their first backslash, so the name asked for must come without that part.
    const size_t len = std::strlen(name);
    // A name too short to carry an extension is compared whole.
    const size_t n = len > 3 ? len - 3 : len;
    for (Entry* e = m_pFirst; e; e = e->pNext)
        if (e->pTexture && strncasecmp(e->pTexture->GetName(), name, n) == 0) return e->pTexture;
    return nullptr;
}

CM3DTexture2* CM3DTextureManager::GetTextureFromIndex(int i) const
{
    if (i < 0) return nullptr;
    for (Entry* e = m_pFirst; e; e = e->pNext, --i)
        if (i == 0) return e->pTexture;
    return nullptr;
}

int CM3DTextureManager::GetTextureCount() const
{
    int n = 0;
    for (Entry* e = m_pFirst; e; e = e->pNext) ++n;
    return n;
}

void CM3DTextureManager::AddTextureManager(CM3DTextureManager* other)
{
    if (!other || other == this) return;
    for (Entry* o = other->m_pFirst; o; o = o->pNext) {
        Entry* e = Append();
        e->pTexture = o->pTexture;
        // Clearing the source pointer keeps both destructors from deleting the same texture.
        // Requests still waiting in other stay there and give an empty entry here.
        o->pTexture = nullptr;
    }
}
