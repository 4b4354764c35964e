/*
 * Allocates, draws and frees a triangle mesh through the fixed-point client arrays of OpenGL ES.
 * Loading passes the mesh to the file reader, while Initialize sizes empty arrays that the caller
 * then fills together with the materials. The Draw variants end in DrawArrays, which binds the
 * vertex arrays and then has DrawMaterial issue one index range per material. A single stadium
 * source, shared by the whole program, can change which materials are drawn and in what order.
 */
#include "engine/m3d/M3DXMesh.h"

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXFile.h"

#include <GLES/gl.h>

int CM3DXMesh::Load(const char* name, CM3DDevice2* device, CM3DTexture2* texture)
{
    return M3DXLoadMeshFromFile(name, device, texture, this);
}

int CM3DXMesh::Load(const char* name, CM3DDevice2* device, CM3DTextureManager* textures)
{
    return M3DXLoadMeshFromFile(name, device, textures, this);
}

// The counts are checked before anything is freed, so a rejected call leaves the mesh as it was.
// The materials are cleared here, so textures and index ranges must be filled in after this call.
bool CM3DXMesh::InitializeArrays(int materials, int flags, int vertices, int unusedCount, int indices)
{
    if (materials < 0 || materials > kMaxMaterials || vertices < 0 || indices < 0) return false;
    ReleaseVertexAndIndexBuffer();
    m_nMaterialCount = materials;
    m_nFlags = flags;
    m_nVertexCount = vertices;
    m_nUnusedCount = unusedCount;
    m_nIndexCount = indices;
    // At least one element is allocated, so an empty mesh still gets non-null arrays.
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

// Uses delete[], so a buffer handed over through a setter must come from new[]. The pointers are
// nulled because the destructor or a second Initialize may run this again on the same mesh.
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

namespace {

// The stadium whose mesh draws its first two materials over everything, and the one drawn back
// to front with blending.
constexpr int kStadiumOverlay = 5;
constexpr int kStadiumBackToFront = 13;

const IMatchStadium* g_pStadiumSource;

// The stadium id of the match being played, -1 outside a match.
int MatchStadium()
{
    return g_pStadiumSource ? g_pStadiumSource->GetMatchStadium() : -1;
}

}  // namespace

void CM3DXMesh::SetStadiumSource(const IMatchStadium* source) { g_pStadiumSource = source; }

const IMatchStadium* CM3DXMesh::GetStadiumSource() { return g_pStadiumSource; }

void CM3DXMesh::DrawMaterial(int i, CM3DTexture2* texture)
{
    const _M3DMaterial& mat = m_Materials[i];
    // The caller's texture wins over the material's own. If the chosen one is not loaded the range
    // is drawn untextured; there is no second choice.
    CM3DTexture2* t = texture ? texture : mat.pTexture;
    if (t && t->IsLoaded()) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, t->GetTextureId());
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A material with groups draws the sum of their index counts as one run from nStartIndex. The
    // sum is kept in 64 bits so that it cannot wrap before the range check.
    int64_t count = 0;
    if (m_pGroups[i])
        for (int g = 0; g < mat.nGroupCount; ++g) count += m_pGroups[i][g].nCount;
    else
        count = mat.nIndexCount;
    // Never past the index buffer, whatever a caller's materials say.
    const int64_t start = mat.nStartIndex;
    if (start < 0 || count <= 0 || start > m_nIndexCount) return;
    // With 300 indices, a start of 240 and a count of 90 would end at 330, so the count is cut to
    // 60.
    if (start + count > m_nIndexCount) count = m_nIndexCount - start;
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT, m_pIndices + start);
}

void CM3DXMesh::DrawArrays(CM3DTexture2* texture, const GLTvec3D* positions, const GLTvertexUV* uvs,
                           const GLTvec3D* normals, bool stadiumCases)
{
    if (!positions || !m_pIndices) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    // An array left enabled by an earlier draw would be read through an old pointer, so both are
    // switched off and come back only when there is data for them.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    // Modelview matrices that scale also change the length of normals; this makes GL bring them
    // back to unit length.
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glVertexPointer(3, GL_FIXED, 0, positions);
    if (m_pNormals && normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FIXED, 0, normals);
    }
    if (m_pUVs && uvs) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FIXED, 0, uvs);
    }
    // The special orders need exactly three materials and the mesh's own arrays; any other case
    // gets -1 and the plain order.
    const int stadium = stadiumCases && m_nMaterialCount == 3 ? MatchStadium() : -1;
    if (stadium == kStadiumOverlay) {
        // The third material is left out here.
        for (int i = 0; i < 2; ++i) {
            glDisable(GL_DEPTH_TEST);
            DrawMaterial(i, texture);
        }
    } else if (stadium == kStadiumBackToFront) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        for (int i = 2; i >= 0; --i) DrawMaterial(i, texture);
    } else {
        for (int i = 0; i < m_nMaterialCount; ++i) DrawMaterial(i, texture);
    }
}

void CM3DXMesh::Draw(CM3DTexture2* texture, _M3DMATERIAL*)
{
    DrawArrays(texture, m_pPositions, m_pUVs, m_pNormals, true);
}

void CM3DXMesh::Draw(CM3DTexture2* texture, const GLTvec3D* positions, const GLTvertexUV* uvs, const GLTvec3D* normals)
{
    DrawArrays(texture, positions, uvs, normals, false);
}

void CM3DXMesh::DrawDisplayList()
{
    glDisable(GL_BLEND);
    Draw(nullptr, nullptr);
}

void CM3DXMesh::DrawDisplayListWithTexture(CM3DTexture2* texture, _M3DMATERIAL* material)
{
    if (texture && texture->HasAlpha()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    Draw(texture, material);
}
