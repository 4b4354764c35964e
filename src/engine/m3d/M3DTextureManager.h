#pragma once
// A named list of textures that a game state, menu or mesh file asks for by name and loads all
// at once or one per frame step, so that loading screens keep drawing. Every game state owns
// one; the mesh loaders look up the textures of their materials in it. Owns its textures.

class CM3DTexture2;

class CM3DTextureManager {
public:
    CM3DTextureManager() {}
    virtual ~CM3DTextureManager();
    CM3DTextureManager(const CM3DTextureManager&) = delete;
    CM3DTextureManager& operator=(const CM3DTextureManager&) = delete;

    // Called after each texture is created; a hook for subclasses.
    virtual void OnLoadedTexture(char*) {}

    // Appends a request (at most 255 characters of the name).
    void AddTextureToManager(const char* name);
    // Tries every request not yet tried: a file that exists becomes a texture.
    void LoadTextureManager();
    // Tries the first request not yet tried; 0 when none is left.
    int LoadTextureManagerStep();
    // The first loaded texture whose name matches case-insensitively, the extension (the last
    // three characters of the name asked for) not compared. Null when none.
    CM3DTexture2* GetTextureFromName(const char* name) const;
    CM3DTexture2* GetTextureFromIndex(int i) const;
    int GetTextureCount() const;
    // Appends one entry per entry of other, taking over its textures.
    void AddTextureManager(CM3DTextureManager* other);

private:
    struct Entry {
        char* pName = nullptr;  // 256 bytes while the request waits; freed once tried
        CM3DTexture2* pTexture = nullptr;
        Entry* pNext = nullptr;
    };

    void TryEntry(Entry* e);
    Entry* Append();

    Entry* m_pFirst = nullptr;
};
