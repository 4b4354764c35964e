/*
 * Turns the bytes of a mesh or hierarchy file into engine objects. Static meshes and hierarchy
 * containers both go through ReadMeshBlock, which reads materials, primitive groups, vertices and
 * indices in file order and ends in ConvertIndex, so that a loaded mesh holds one triangle list.
 * Hierarchies add ReadFrame, which recurses through the children, and ReadSkin, which must follow
 * the mesh block because it checks against that mesh's vertex count. Each new object is linked to
 * its owner before its contents are read; a failure travels up as false, and the outermost
 * function releases the partly built result.
 */
#include "engine/m3d/M3DXFile.h"

#include "engine/MemoryStream.h"
#include "engine/m3d/M3DXReader.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXKeyFrameInterpolator.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"

#include <cstring>

namespace {

using m3dxread::LoadWhole;
using m3dxread::Reader;
using m3dxread::ReadHeader;

// A 64-byte name and seven 32-bit fields: 64 + 28 = 92.
constexpr int kMeshHeaderSize = 92;
// Texture name, 10 data bytes, 2 of padding and five 32-bit fields: 64 + 12 + 20 = 96.
constexpr int kMaterialSize = 96;
// Name, weight count and twelve matrix elements: 64 + 4 + 48 = 116. The weights come on top and
// are checked per bone.
constexpr int kBoneSize = 116;
// Name, two 12-element matrices and two counts: 64 + 48 + 48 + 8 = 168.
constexpr int kFrameSize = 168;
// Hierarchies nest one frame per bone; deeper nesting is not a skeleton but a hostile file.
constexpr int kMaxFrameDepth = 64;

void ReadMatrix43(Reader& r, MtxFx44& m)
{
    // File order: x axis, y axis, z axis, translation; in memory column-major 4x4.
    const int at[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int& v : m.m) v = 0;
    for (int i = 0; i < 12; ++i) m.m[at[i]] = r.I32();
    // The file leaves out the bottom row: 3, 7 and 11 stay zero from the loop above and the corner
    // is 1.0 in 20.12.
    m.m[15] = 4096;
}

// Reads one mesh block into the mesh. listReader: the texture-list reader (meshes loaded
// through a texture manager and every hierarchy), whose 20-byte records scale u and v by 512.
bool ReadMeshBlock(Reader& r, CM3DXMesh* mesh, CM3DTexture2* texture, CM3DTextureManager* textures, bool listReader,
                   int32_t* boneCount)
{
    uint8_t name[64];
    if (!r.Bytes(name, 64)) return false;
    int32_t materials = r.I32();
    int32_t unused = r.I32();
    int32_t vertices = r.I32();
    int32_t indices = r.I32();
    int32_t bones = r.I32();
    int32_t flags = r.I32();
    r.I32();  // total primitive groups, not used
    // Indices are 16-bit, so vertices past 65536 could not be named by any of them.
    if (!r.Ok() || materials < 0 || materials > CM3DXMesh::kMaxMaterials || vertices < 0 || vertices > 65536 ||
        indices < 0 || bones < 0)
        return false;
    if (!r.Need(int64_t(materials) * kMaterialSize)) return false;
    // Position (12) and UV (4) are in every record; flag 0x10 adds a 12-byte normal and 0x40 a
    // 4-byte colour. Flags 0x112 therefore give 28 bytes and 0x152 give 32.
    const int recordSize = (flags & 0x10) ? ((flags & 0x40) ? 32 : 28) : ((flags & 0x40) ? 20 : 16);
    // The vertex and index arrays must be in the file before anything is allocated for them.
    if (int64_t(vertices) * recordSize + int64_t(indices) * 2 > r.Left()) return false;
    bool ok = listReader ? mesh->Initialize(materials, flags, vertices, unused, indices, nullptr, textures)
                         : mesh->Initialize(materials, flags, vertices, unused, indices, nullptr, texture);
    if (!ok) return false;

    for (int i = 0; i < materials; ++i) {
        _M3DMaterial& m = mesh->m_Materials[i];
        if (!r.Name(m.szTextureName, 64, 63)) return false;
        r.Bytes(m.data, 10);
        r.I16();  // padding
        m.nStartIndex = r.I32();
        m.nIndexCount = r.I32();
        m.nValue[0] = r.I32();
        m.nValue[1] = r.I32();
        m.nGroupCount = r.I32();
        if (!r.Ok() || m.nGroupCount < 0) return false;
        m.pTexture = listReader ? (textures ? textures->GetTextureFromName(m.szTextureName) : nullptr) : texture;
    }
    // The group records of all materials follow the last material record, hence a second pass. A
    // material without groups gets no array here, and ConvertIndex does not touch its pointer.
    for (int i = 0; i < materials; ++i) {
        int32_t groups = mesh->m_Materials[i].nGroupCount;
        if (!groups) continue;
        if (!r.Need(int64_t(groups) * 8)) return false;
        mesh->m_pGroups[i] = new _M3DPrimitiveGroup[groups];
        for (int g = 0; g < groups; ++g) {
            mesh->m_pGroups[i][g].nType = r.I32();
            mesh->m_pGroups[i][g].nCount = r.I32();
        }
    }
    for (int v = 0; v < vertices; ++v) {
        int32_t x = r.I32(), y = r.I32(), z = r.I32();
        int32_t nx = 0, ny = 0, nz = 0;
        if (flags & 0x10) {
            nx = r.I32();
            ny = r.I32();
            nz = r.I32();
        }
        if (flags & 0x40) r.I32();  // colour, not used
        int32_t u = r.U16(), w = r.U16();
        // From 20.12 in the file to 16.16 in memory: 4096 becomes 65536, both 1.0.
        if (mesh->m_pPositions) mesh->m_pPositions[v] = GLTvec3D(x << 4, y << 4, z << 4);
        if (mesh->m_pNormals) mesh->m_pNormals[v] = GLTvec3D(nx << 4, ny << 4, nz << 4);
        // The arrays may be absent, but the record's fields are read regardless, to keep the
        // reader in step. With a single texture, 16-byte records leave the UV array as it is.
        bool storeUV = mesh->m_pUVs && (listReader || recordSize != 16);
        if (storeUV) {
            // A shift of 6 turns 1024 into 65536, which is 1.0 in 16.16. With the shift of 9 a
            // stored 128 already reaches 1.0.
            int shift = listReader && recordSize == 20 ? 9 : 6;
            mesh->m_pUVs[v].u = u << shift;
            mesh->m_pUVs[v].v = w << shift;
        }
    }
    // The source indices stay in a temporary because ConvertIndex writes a new array of another
    // length.
    std::vector<uint16_t> source(static_cast<size_t>(indices));
    for (int32_t i = 0; i < indices; ++i) source[size_t(i)] = r.U16();
    if (!r.Ok()) return false;
    for (uint16_t ix : source)
        if (ix >= vertices) return false;  // every index must name a vertex of this mesh
    // Needs the groups read above, since they say how the source indices are split up.
    if (!ConvertIndex(mesh, source.data(), indices)) return false;
    *boneCount = bones;
    return true;
}

// Reads the bones that directly follow a mesh block. The container's mesh must already be loaded,
// as each weight has to name one of its vertices.
bool ReadSkin(Reader& r, M3DXMeshContainer* c, int32_t bones)
{
    // Covers the fixed part of all the bone records before the bone count is used for an
    // allocation.
    if (!r.Need(int64_t(bones) * kBoneSize)) return false;
    c->pSkinInfo = new M3DXSkinInfomation(bones);
    const int32_t vertices = c->pMesh->m_nVertexCount;
    for (int b = 0; b < bones; ++b) {
        M3DXSkinBone& bone = c->pSkinInfo->pBones[b];
        if (!r.Name(bone.szName, 64, 63)) return false;
        int32_t n = r.I32();
        ReadMatrix43(r, c->pSkinInfo->pOffsetMatrices[b]);
        // A weight takes 4 bytes: a 16-bit vertex number and a 16-bit weight.
        if (!r.Ok() || n < 0 || !r.Need(int64_t(n) * 4)) return false;
        bone.nWeights = n;
        bone.pWeights = n ? new M3DXBoneWeight[n] : nullptr;
        for (int i = 0; i < n; ++i) {
            bone.pWeights[i].nVertex = r.U16();
            bone.pWeights[i].nWeight = r.U16();
            if (bone.pWeights[i].nVertex >= vertices) return false;
        }
    }
    return r.Ok();
}

// Reads one frame, then its mesh containers, then its children by recursion. The new frame hangs
// on the parent from the start, so the caller only has to release the root on failure.
bool ReadFrame(Reader& r, M3DXFrame* parent, CM3DTextureManager* textures, int depth)
{
    // Top-level frames come in at depth 1, so 64 nested levels are accepted and the 65th fails.
    if (depth > kMaxFrameDepth || !r.Need(kFrameSize)) return false;
    M3DXFrame* f = new M3DXFrame;
    f->pParent = parent;
    // Appended as the parent's last child first, so that a failure below frees it with the tree.
    M3DXFrame** link = &parent->pFirstChild;
    while (*link) link = &(*link)->pNextSibling;
    *link = f;
    if (!r.Name(f->Name, 64, 63)) return false;
    ReadMatrix43(r, f->TransformationMatrix);
    // Starts as the local matrix alone; the parents' matrices are not multiplied in here.
    f->CombinedMatrix = f->TransformationMatrix;
    ReadMatrix43(r, f->PlacementMatrix);
    int32_t children = r.I32();
    int32_t containers = r.I32();
    if (!r.Ok() || children < 0 || containers < 0) return false;
    // Each child frame and each container needs at least its kind and block header.
    if (int64_t(children) * (4 + kFrameSize) + int64_t(containers) * (4 + kMeshHeaderSize) > r.Left()) return false;
    // Points at the link to fill next, so containers keep their file order without a search for
    // the end of the list.
    M3DXMeshContainer** tail = &f->pMeshContainer;
    for (int i = 0; i < containers; ++i) {
        r.I32();  // block kind, not checked
        M3DXMeshContainer* c = new M3DXMeshContainer;
        *tail = c;
        tail = &c->pNext;
        c->pMesh = new CM3DXMesh;
        int32_t bones = 0;
        if (!ReadMeshBlock(r, c->pMesh, nullptr, textures, true, &bones)) return false;
        // A mesh without bones gets neither skin data nor work arrays.
        if (bones) {
            int32_t v = c->pMesh->m_nVertexCount;
            int32_t fl = c->pMesh->m_nFlags;
            // The flags choose the work arrays: positions and UVs for these three, normals as well
            // for 0x112, and positions alone for 0x152. An empty mesh still gets one element, so
            // the pointers are not null.
            if (fl == 0x102 || fl == 0x142 || fl == 0x112) {
                c->pWorkPositions = new GLTvec3D[size_t(v ? v : 1)];
                c->pWorkUVs = new GLTvertexUV[size_t(v ? v : 1)];
            }
            if (fl == 0x112) c->pWorkNormals = new GLTvec3D[size_t(v ? v : 1)];
            if (fl == 0x152) c->pWorkPositions = new GLTvec3D[size_t(v ? v : 1)];
            if (!ReadSkin(r, c, bones)) return false;
        }
    }
    // Children start only after the last container's data, so this loop cannot move ahead of the
    // one above.
    for (int i = 0; i < children; ++i) {
        r.I32();  // block kind, not checked
        if (!ReadFrame(r, f, textures, depth + 1)) return false;
    }
    return r.Ok();
}

}  // namespace

// Works in two passes: the first validates the groups and adds up the output length, the second
// writes. Every failure is found in the first pass, before the mesh is changed.
bool ConvertIndex(CM3DXMesh* mesh, const uint16_t* s, int sourceCount)
{
    // New length first, each group's share counted once.
    int64_t total = 0, consumed = 0;
    // 64-bit sums, because a strip nearly triples its 32-bit count. A strip of 5 gives 3 * 5 - 6 =
    // 9 indices, 8 quad indices give 12, and a quad strip of 6 gives 12. Left-over indices that
    // complete no quad are dropped.
    for (int m = 0; m < mesh->m_nMaterialCount; ++m) {
        for (int g = 0; g < mesh->m_Materials[m].nGroupCount; ++g) {
            const _M3DPrimitiveGroup& grp = mesh->m_pGroups[m][g];
            int64_t n = grp.nCount;
            if (n < 0) return false;
            switch (grp.nType) {
            case 4: total += n; break;
            case 5: total += n >= 3 ? 3 * n - 6 : 0; break;
            case 7: total += (n / 4) * 6; break;
            case 8: total += n >= 4 ? ((n - 2) / 2) * 6 : 0; break;
            default: return false;
            }
            consumed += n;
        }
    }
    // Groups may use fewer indices than the file has, but not more. The cap on the total keeps the
    // casts to int32_t below in range.
    if (consumed > sourceCount || total > 0x7FFFFFF) return false;
    uint16_t* out = new uint16_t[size_t(total ? total : 1)];
    int64_t at = 0, src = 0;
    for (int m = 0; m < mesh->m_nMaterialCount; ++m) {
        _M3DMaterial& mat = mesh->m_Materials[m];
        int64_t start = at;
        for (int g = 0; g < mat.nGroupCount; ++g) {
            _M3DPrimitiveGroup& grp = mesh->m_pGroups[m][g];
            const int64_t n = grp.nCount;
            const uint16_t* p = s + src;
            int64_t before = at;
            switch (grp.nType) {
            case 4:
                for (int64_t k = 0; k < n; ++k) out[at++] = p[k];
                break;
            case 5:
                // Each triangle shares two vertices with the one before, which flips the winding,
                // so odd ones swap their last two. Indices a b c d become a b c, b d c.
                for (int64_t k = 0; k + 2 < n; ++k) {
                    out[at++] = p[k];
                    out[at++] = (k & 1) ? p[k + 2] : p[k + 1];
                    out[at++] = (k & 1) ? p[k + 1] : p[k + 2];
                }
                break;
            case 7:
                // Quad a b c d is split along a-c into a b c and a c d.
                for (int64_t k = 0; k + 3 < n; k += 4) {
                    out[at++] = p[k];
                    out[at++] = p[k + 1];
                    out[at++] = p[k + 2];
                    out[at++] = p[k];
                    out[at++] = p[k + 2];
                    out[at++] = p[k + 3];
                }
                break;
            case 8:
                // Vertices come in pairs across the strip, so the outline of a quad is 0 1 3 2. It
                // is split into 0 1 3 and 0 3 2, and the next quad starts two indices on.
                for (int64_t k = 0; k + 3 < n; k += 2) {
                    out[at++] = p[k];
                    out[at++] = p[k + 1];
                    out[at++] = p[k + 3];
                    out[at++] = p[k];
                    out[at++] = p[k + 3];
                    out[at++] = p[k + 2];
                }
                break;
            }
            // The group's count changes from source to output indices while its type stays, so the
            // same groups must not be converted again. The source position moves by n, saved
            // before this overwrite.
            grp.nCount = int32_t(at - before);
            src += n;
        }
        mat.nStartIndex = int32_t(start);
        mat.nIndexCount = int32_t(at - start);
    }
    // The old index array goes first; the new one is handed to the mesh and not freed here.
    delete[] mesh->m_pIndices;
    mesh->SetIndexBuffer(out, int(at));
    return true;
}

int M3DXParseMesh(const uint8_t* data, int32_t size, CM3DTexture2* texture, CM3DTextureManager* textures, CM3DXMesh* mesh)
{
    if (!mesh) return kM3DXFail;
    Reader r(data, size);
    _M3DXFile_Header h;
    if (!ReadHeader(r, h)) return kM3DXFail;
    // A static mesh block has kind 0; the mesh blocks that the writer puts into hierarchies have
    // kind 1 and are refused here.
    if (r.I32() != 0 || !r.Ok()) return kM3DXFail;
    int32_t bones = 0;
    // Clears what the mesh held before. From here on a failure leaves it released, not with its
    // former geometry.
    mesh->ReleaseVertexAndIndexBuffer();
    // Having a texture manager is what selects the list reader and its UV scaling. The bone count
    // is received but no skin is read for a static mesh.
    if (!ReadMeshBlock(r, mesh, texture, textures, textures != nullptr, &bones)) {
        mesh->ReleaseVertexAndIndexBuffer();
        return kM3DXFail;
    }
    mesh->SetCenter(M3DXVector3(h.center[0], h.center[1], h.center[2]));
    mesh->SetRadius(h.radius);
    return 0;
}

int M3DXLoadMeshFromFile(const char* name, CM3DDevice2*, CM3DTexture2* texture, CM3DXMesh* mesh)
{
    CMemoryStream s(name);
    const uint8_t* data;
    int32_t size;
    if (!LoadWhole(name, s, data, size)) return kM3DXFail;
    return M3DXParseMesh(data, size, texture, nullptr, mesh);
}

// Does its own parsing instead of calling M3DXParseMesh, which would take a null manager as a
// request for the other reader. Here the list reader is used either way, and without a manager the
// materials get null textures.
int M3DXLoadMeshFromFile(const char* name, CM3DDevice2*, CM3DTextureManager* textures, CM3DXMesh* mesh)
{
    CMemoryStream s(name);
    const uint8_t* data;
    int32_t size;
    if (!LoadWhole(name, s, data, size)) return kM3DXFail;
    Reader r(data, size);
    _M3DXFile_Header h;
    if (!ReadHeader(r, h) || r.I32() != 0 || !r.Ok()) return kM3DXFail;
    int32_t bones = 0;
    mesh->ReleaseVertexAndIndexBuffer();
    if (!ReadMeshBlock(r, mesh, nullptr, textures, true, &bones)) {
        mesh->ReleaseVertexAndIndexBuffer();
        return kM3DXFail;
    }
    mesh->SetCenter(M3DXVector3(h.center[0], h.center[1], h.center[2]));
    mesh->SetRadius(h.radius);
    return 0;
}

int M3DXParseHierarchy(const uint8_t* data, int32_t size, CM3DTextureManager* textures, M3DXFrame** root,
                       M3DXVector3* centre, int* radius)
{
    if (!root) return kM3DXFail;
    *root = nullptr;
    Reader r(data, size);
    _M3DXFile_Header h;
    if (!ReadHeader(r, h) || h.count < 0) return kM3DXFail;
    M3DXFrame* top = new M3DXFrame;
    // The unnamed root places the model as it stands: identity, so the combined matrices start
    // from the model's own space.
    M3DXMatrix_LoadIdentity(&top->TransformationMatrix);
    M3DXMatrix_LoadIdentity(&top->PlacementMatrix);
    M3DXMatrix_LoadIdentity(&top->CombinedMatrix);
    // With a count of zero the result is the root alone, which still counts as success.
    for (int i = 0; i < h.count; ++i) {
        r.I32();  // block kind, not checked
        if (!ReadFrame(r, top, textures, 1)) {
            // Frees the frames read so far together with the one that failed, since ReadFrame
            // links before it reads.
            M3DXReleaseFrame(top);
            return kM3DXFail;
        }
    }
    // The outputs are written only once every frame has loaded; on failure the caller's centre and
    // radius keep their values.
    if (centre) *centre = M3DXVector3(h.center[0], h.center[1], h.center[2]);
    if (radius) *radius = h.radius;
    *root = top;
    return 0;
}

int M3DXLoadMeshHierarchyFromFile(const char* name, CM3DDevice2*, CM3DTextureManager* textures, M3DXFrame** root,
                                  M3DXVector3* centre, int* radius)
{
    // Cleared here too, because a failed load returns before the parser gets to do it.
    if (root) *root = nullptr;
    CMemoryStream s(name);
    const uint8_t* data;
    int32_t size;
    if (!LoadWhole(name, s, data, size)) return kM3DXFail;
    return M3DXParseHierarchy(data, size, textures, root, centre, radius);
}
