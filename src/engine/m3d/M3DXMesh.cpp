#include "engine/m3d/M3DXMesh.h"

#include "engine/m3d/M3DXFile.h"

int CM3DXMesh::Load(const char* name, CM3DDevice2* device, CM3DTexture2* texture)
{
    return M3DXLoadMeshFromFile(name, device, texture, this);
}

int CM3DXMesh::Load(const char* name, CM3DDevice2* device, CM3DTextureManager* textures)
{
    return M3DXLoadMeshFromFile(name, device, textures, this);
}

bool CM3DXMesh::InitializeArrays(int materials, int flags, int vertices, int unusedCount, int indices)
{
    if (materials < 0 || materials > kMaxMaterials || vertices < 0 || indices < 0) return false;
    ReleaseVertexAndIndexBuffer();
    m_nMaterialCount = materials;
    m_nFlags = flags;
    m_nVertexCount = vertices;
    m_nUnusedCount = unusedCount;
    m_nIndexCount = indices;
    const size_t n = size_t(vertices ? vertices : 1);
    if (flags & 0x100) m_pUVs = new GLTvertexUV[n];
    if (flags & 0x2) m_pPositions = new GLTvec3D[n];
    if (flags & 0x10) m_pNormals = new GLTvec3D[n];
    m_pIndices = new uint16_t[size_t(indices ? indices : 1)];
    for (int i = 0; i < kMaxMaterials; ++i) {
        m_pGroups[i] = nullptr;
        m_Materials[i] = _M3DMaterial{};
    }
    return true;
}

bool CM3DXMesh::Initialize(int materials, int flags, int vertices, int unusedCount, int indices, CM3DDevice2*,
                           CM3DTexture2* texture)
{
    if (!InitializeArrays(materials, flags, vertices, unusedCount, indices)) return false;
    m_pTexture = texture;
    return true;
}

bool CM3DXMesh::Initialize(int materials, int flags, int vertices, int unusedCount, int indices, CM3DDevice2*,
                           CM3DTextureManager* textures)
{
    if (!InitializeArrays(materials, flags, vertices, unusedCount, indices)) return false;
    m_pTextureManager = textures;
    return true;
}

void CM3DXMesh::ReleaseVertexAndIndexBuffer()
{
    delete[] m_pPositions;
    delete[] m_pIndices;
    delete[] m_pUVs;
    delete[] m_pNormals;
    m_pPositions = nullptr;
    m_pIndices = nullptr;
    m_pUVs = nullptr;
    m_pNormals = nullptr;
    for (_M3DPrimitiveGroup*& g : m_pGroups) {
        delete[] g;
        g = nullptr;
    }
}
