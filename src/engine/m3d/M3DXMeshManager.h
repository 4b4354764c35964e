#pragma once
// A named list of meshes loaded all at once or one per frame step. Every game state owns one;
// the game's own meshes are loaded by their users directly. Owns its meshes.

class CM3DDevice2;
class CM3DTextureManager;
class CM3DXMesh;

class CM3DXMeshManager {
public:
    CM3DXMeshManager() {}
    virtual ~CM3DXMeshManager();
    CM3DXMeshManager(const CM3DXMeshManager&) = delete;
    CM3DXMeshManager& operator=(const CM3DXMeshManager&) = delete;

    // Appends a request for the name (or the name and suffix joined; at most 255 characters).
    void AddMeshToManager(const char* name);
    void AddMeshToManager(const char* name, const char* suffix);
    // Loads every entry without a mesh. An entry whose file fails keeps an empty mesh.
    void LoadMeshManager(CM3DDevice2* device, CM3DTextureManager* textures);
    // Loads the first entry without a mesh; 0 when every entry has one.
    int LoadMeshManagerStep(CM3DDevice2* device, CM3DTextureManager* textures);
    // The first mesh whose name begins with name (case-sensitive); null for "" or no match.
    CM3DXMesh* GetMeshFromName(const char* name) const;
    CM3DXMesh* GetMeshFromIndex(int i) const;
    int GetMeshCount() const;

private:
    struct Entry {
        char szName[256] = {};
        CM3DXMesh* pMesh = nullptr;
        Entry* pNext = nullptr;
    };

    void Load(Entry* e, CM3DDevice2* device, CM3DTextureManager* textures);

    Entry* m_pFirst = nullptr;
};
