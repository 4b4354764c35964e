#pragma once
// A static mesh read from an M3DX file: 16.16 vertex, normal and texture-coordinate arrays, one
// triangle-list index buffer and up to 64 materials, each a range of that buffer with its own
// texture. The stadium, balls, trophies and the pieces hung on players are meshes; the skinned
// mesh reuses the class for the meshes of its frames and draws them with its own transformed
// arrays. Owned by whoever loads it; the textures stay with their owner.

#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DXVector.h"

#include <cstdint>

class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
struct _M3DMATERIAL;

// One material of a mesh: a texture (not owned) and its range of the index buffer.
struct _M3DMaterial {
    CM3DTexture2* pTexture = nullptr;
    char szTextureName[64] = {};
    uint8_t data[10] = {};
    int32_t nStartIndex = 0;
    int32_t nIndexCount = 0;
    int32_t nValue[2] = {};
    int32_t nGroupCount = 0;
};

// A primitive group of a material: type 4 triangle list, 5 strip, 7 quad list, 8 quad strip;
// after loading, count is the group's number of triangle-list indices.
struct _M3DPrimitiveGroup {
    int32_t nType = 0;
    int32_t nCount = 0;
};

// What the mesh drawer asks of the game: the stadium id of the match being played, -1 outside a
// match. Two stadium meshes draw their materials in an order of their own (Draw). The application
// object registers itself as the answer for the whole run (CM3DXMesh::SetStadiumSource).
class IMatchStadium {
public:
    virtual int GetMatchStadium() const = 0;

protected:
    ~IMatchStadium() = default;
};

class CM3DXMeshBase {
public:
    virtual ~CM3DXMeshBase() {}
    virtual int GetMeshClassType() = 0;
    virtual void Render(CM3DTexture2* texture, _M3DMATERIAL* material) = 0;
};

class CM3DXMesh : public CM3DXMeshBase {
public:
    static constexpr int kMaxMaterials = 64;

    CM3DXMesh() {}
    ~CM3DXMesh() override { ReleaseVertexAndIndexBuffer(); }
    CM3DXMesh(const CM3DXMesh&) = delete;
    CM3DXMesh& operator=(const CM3DXMesh&) = delete;

    int GetMeshClassType() override { return 0; }

    // Who says which stadium the match is in, for every mesh; none (no stadium case) until set.
    static void SetStadiumSource(const IMatchStadium* source);
    static const IMatchStadium* GetStadiumSource();
    void Render(CM3DTexture2* texture, _M3DMATERIAL* material) override { DrawDisplayListWithTexture(texture, material); }

    // A static-mesh file with one texture for every material, or each material's texture looked
    // up by name in the manager. 0, or 0x80004005.
    int Load(const char* name, CM3DDevice2* device, CM3DTexture2* texture);
    int Load(const char* name, CM3DDevice2* device, CM3DTextureManager* textures);

    // Sizes the arrays the format flags ask for (0x2 positions, 0x10 normals, 0x100 texture
    // coordinates) and the index buffer. false when the counts are out of range.
    bool Initialize(int materials, int flags, int vertices, int unusedCount, int indices, CM3DDevice2* device,
                    CM3DTexture2* texture);
    bool Initialize(int materials, int flags, int vertices, int unusedCount, int indices, CM3DDevice2* device,
                    CM3DTextureManager* textures);

    // Replace a pointer or value; the buffer setters do not free the old buffer.
    void SetIndexBuffer(uint16_t* indices, int count) { m_pIndices = indices; m_nIndexCount = count; }
    void SetCenter(const M3DXVector3& c) { m_Center = c; }
    void SetRadius(int r) { m_nRadius = r; }
    void SetVertexBuffer(GLTvec3D* v) { m_pPositions = v; }
    void SetNormalBuffer(GLTvec3D* n) { m_pNormals = n; }

    void ReleaseVertexAndIndexBuffer();

    // Draws every material from the mesh's own arrays, each with the given texture or, without
    // one, its own. Blending is whatever the caller set.
    void Draw(CM3DTexture2* texture, _M3DMATERIAL* material);
    // The same with the given arrays in place of the mesh's own (normals and coordinates only
    // where the mesh has them), without the stadium cases.
    void Draw(CM3DTexture2* texture, const GLTvec3D* positions, const GLTvertexUV* uvs, const GLTvec3D* normals);
    void Draw(void*, CM3DTexture2*, _M3DMATERIAL*, unsigned long) {}
    // Blending off, each material with its own texture.
    void DrawDisplayList();
    // Blending on for a texture with alpha, off otherwise; then Draw.
    void DrawDisplayListWithTexture(CM3DTexture2* texture, _M3DMATERIAL* material);

    _M3DMaterial m_Materials[kMaxMaterials] = {};
    _M3DPrimitiveGroup* m_pGroups[kMaxMaterials] = {};
    uint16_t* m_pIndices = nullptr;
    GLTvec3D* m_pNormals = nullptr;
    GLTvec3D* m_pPositions = nullptr;
    GLTvertexUV* m_pUVs = nullptr;
    CM3DTextureManager* m_pTextureManager = nullptr;
    CM3DTexture2* m_pTexture = nullptr;
    M3DXVector3 m_Center;
    int32_t m_nRadius = 0;
    int32_t m_nMaterialCount = 0;
    int32_t m_nVertexCount = 0;
    int32_t m_nUnusedCount = 0;
    int32_t m_nIndexCount = 0;
    int32_t m_nFlags = 0;

private:
    void DrawArrays(CM3DTexture2* texture, const GLTvec3D* positions, const GLTvertexUV* uvs, const GLTvec3D* normals,
                    bool stadiumCases);
    void DrawMaterial(int i, CM3DTexture2* texture);
    bool InitializeArrays(int materials, int flags, int vertices, int unusedCount, int indices);
};
