#include "engine/m3d/M3DXFile.h"

#include "engine/MemoryStream.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXKeyFrameInterpolator.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"

#include <cstring>

namespace {

constexpr int kMeshHeaderSize = 92;
constexpr int kMaterialSize = 96;
constexpr int kBoneSize = 116;
constexpr int kFrameSize = 168;
constexpr int kSetSize = 68;
constexpr int kTrackSize = 80;
constexpr int kKeySize = 28;
// Hierarchies nest one frame per bone; deeper nesting is not a skeleton but a hostile file.
constexpr int kMaxFrameDepth = 64;

// Bounded little-endian reads over a file in memory: every read checks the bytes left and the
// reader stays failed after the first short one.
class Reader {
public:
    Reader(const uint8_t* data, int32_t size) : m_p(data), m_n(size < 0 ? 0 : size) {}

    bool Ok() const { return m_ok; }
    int32_t Left() const { return m_n - m_pos; }
    bool Need(int64_t bytes)
    {
        if (!m_ok || bytes < 0 || bytes > Left()) m_ok = false;
        return m_ok;
    }
    int32_t I32()
    {
        if (!Need(4)) return 0;
        const uint8_t* b = m_p + m_pos;
        m_pos += 4;
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    int16_t I16()
    {
        if (!Need(2)) return 0;
        const uint8_t* b = m_p + m_pos;
        m_pos += 2;
        return int16_t(uint16_t(b[0] | b[1] << 8));
    }
    uint16_t U16() { return uint16_t(I16()); }
    bool Bytes(void* dst, int32_t n)
    {
        if (!Need(n)) return false;
        std::memcpy(dst, m_p + m_pos, size_t(n));
        m_pos += n;
        return true;
    }
    // A fixed name field; false when it holds no terminator within maxLength characters.
    bool Name(char* dst, int field, int maxLength)
    {
        char buf[64];
        if (field > int(sizeof buf) || !Bytes(buf, field)) return false;
        int len = 0;
        while (len < field && buf[len]) ++len;
        if (len > maxLength) {
            m_ok = false;
            return false;
        }
        std::memcpy(dst, buf, size_t(len));
        dst[len] = 0;
        return true;
    }
    void Fail() { m_ok = false; }

private:
    const uint8_t* m_p;
    int32_t m_n;
    int32_t m_pos = 0;
    bool m_ok = true;
};

bool ReadHeader(Reader& r, _M3DXFile_Header& h)
{
    if (!r.Bytes(h.magic, 4)) return false;
    h.version = r.I32();
    h.radius = r.I32();
    for (int& c : h.center) c = r.I32();
    h.count = r.I32();
    return r.Ok() && M3DXCheckXFileHeader(&h);
}

void ReadMatrix43(Reader& r, MtxFx44& m)
{
    // File order: x axis, y axis, z axis, translation; in memory column-major 4x4.
    const int at[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int& v : m.m) v = 0;
    for (int i = 0; i < 12; ++i) m.m[at[i]] = r.I32();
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
    if (!r.Ok() || materials < 0 || materials > CM3DXMesh::kMaxMaterials || vertices < 0 || vertices > 65536 ||
        indices < 0 || bones < 0)
        return false;
    if (!r.Need(int64_t(materials) * kMaterialSize)) return false;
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
        if (mesh->m_pPositions) mesh->m_pPositions[v] = GLTvec3D(x << 4, y << 4, z << 4);
        if (mesh->m_pNormals) mesh->m_pNormals[v] = GLTvec3D(nx << 4, ny << 4, nz << 4);
        bool storeUV = mesh->m_pUVs && (listReader || recordSize != 16);
        if (storeUV) {
            int shift = listReader && recordSize == 20 ? 9 : 6;
            mesh->m_pUVs[v].u = u << shift;
            mesh->m_pUVs[v].v = w << shift;
        }
    }
    std::vector<uint16_t> source(static_cast<size_t>(indices));
    for (int32_t i = 0; i < indices; ++i) source[size_t(i)] = r.U16();
    if (!r.Ok()) return false;
    for (uint16_t ix : source)
        if (ix >= vertices) return false;  // every index must name a vertex of this mesh
    if (!ConvertIndex(mesh, source.data(), indices)) return false;
    *boneCount = bones;
    return true;
}

bool ReadSkin(Reader& r, M3DXMeshContainer* c, int32_t bones)
{
    if (!r.Need(int64_t(bones) * kBoneSize)) return false;
    c->pSkinInfo = new M3DXSkinInfomation(bones);
    const int32_t vertices = c->pMesh->m_nVertexCount;
    for (int b = 0; b < bones; ++b) {
        M3DXSkinBone& bone = c->pSkinInfo->pBones[b];
        if (!r.Name(bone.szName, 64, 63)) return false;
        int32_t n = r.I32();
        ReadMatrix43(r, c->pSkinInfo->pOffsetMatrices[b]);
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

bool ReadFrame(Reader& r, M3DXFrame* parent, CM3DTextureManager* textures, int depth)
{
    if (depth > kMaxFrameDepth || !r.Need(kFrameSize)) return false;
    M3DXFrame* f = new M3DXFrame;
    f->pParent = parent;
    // Appended as the parent's last child first, so that a failure below frees it with the tree.
    M3DXFrame** link = &parent->pFirstChild;
    while (*link) link = &(*link)->pNextSibling;
    *link = f;
    if (!r.Name(f->Name, 64, 63)) return false;
    ReadMatrix43(r, f->TransformationMatrix);
    f->CombinedMatrix = f->TransformationMatrix;
    ReadMatrix43(r, f->PlacementMatrix);
    int32_t children = r.I32();
    int32_t containers = r.I32();
    if (!r.Ok() || children < 0 || containers < 0) return false;
    // Each child frame and each container needs at least its kind and block header.
    if (int64_t(children) * (4 + kFrameSize) + int64_t(containers) * (4 + kMeshHeaderSize) > r.Left()) return false;
    M3DXMeshContainer** tail = &f->pMeshContainer;
    for (int i = 0; i < containers; ++i) {
        r.I32();  // block kind, not checked
        M3DXMeshContainer* c = new M3DXMeshContainer;
        *tail = c;
        tail = &c->pNext;
        c->pMesh = new CM3DXMesh;
        int32_t bones = 0;
        if (!ReadMeshBlock(r, c->pMesh, nullptr, textures, true, &bones)) return false;
        if (bones) {
            int32_t v = c->pMesh->m_nVertexCount;
            int32_t fl = c->pMesh->m_nFlags;
            if (fl == 0x102 || fl == 0x142 || fl == 0x112) {
                c->pWorkPositions = new GLTvec3D[size_t(v ? v : 1)];
                c->pWorkUVs = new GLTvertexUV[size_t(v ? v : 1)];
            }
            if (fl == 0x112) c->pWorkNormals = new GLTvec3D[size_t(v ? v : 1)];
            if (fl == 0x152) c->pWorkPositions = new GLTvec3D[size_t(v ? v : 1)];
            if (!ReadSkin(r, c, bones)) return false;
        }
    }
    for (int i = 0; i < children; ++i) {
        r.I32();  // block kind, not checked
        if (!ReadFrame(r, f, textures, depth + 1)) return false;
    }
    return r.Ok();
}

bool LoadWhole(const char* name, CMemoryStream& s, const uint8_t*& data, int32_t& size)
{
    (void)name;
    size = s.GetLength();
    data = reinterpret_cast<const uint8_t*>(s.GetBuffer());
    return size > 0 && data;
}

}  // namespace

bool M3DXCheckXFileHeader(const _M3DXFile_Header* header)
{
    return header && std::memcmp(header->magic, "M3DF", 4) == 0 && header->version < 3;
}

bool ConvertIndex(CM3DXMesh* mesh, const uint16_t* s, int sourceCount)
{
    // New length first, each group's share counted once.
    int64_t total = 0, consumed = 0;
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
                for (int64_t k = 0; k + 2 < n; ++k) {
                    out[at++] = p[k];
                    out[at++] = (k & 1) ? p[k + 2] : p[k + 1];
                    out[at++] = (k & 1) ? p[k + 1] : p[k + 2];
                }
                break;
            case 7:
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
            grp.nCount = int32_t(at - before);
            src += n;
        }
        mat.nStartIndex = int32_t(start);
        mat.nIndexCount = int32_t(at - start);
    }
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
    if (r.I32() != 0 || !r.Ok()) return kM3DXFail;
    int32_t bones = 0;
    mesh->ReleaseVertexAndIndexBuffer();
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
    for (int i = 0; i < h.count; ++i) {
        r.I32();  // block kind, not checked
        if (!ReadFrame(r, top, textures, 1)) {
            M3DXReleaseFrame(top);
            return kM3DXFail;
        }
    }
    if (centre) *centre = M3DXVector3(h.center[0], h.center[1], h.center[2]);
    if (radius) *radius = h.radius;
    *root = top;
    return 0;
}

int M3DXLoadMeshHierarchyFromFile(const char* name, CM3DDevice2*, CM3DTextureManager* textures, M3DXFrame** root,
                                  M3DXVector3* centre, int* radius)
{
    if (root) *root = nullptr;
    CMemoryStream s(name);
    const uint8_t* data;
    int32_t size;
    if (!LoadWhole(name, s, data, size)) return kM3DXFail;
    return M3DXParseHierarchy(data, size, textures, root, centre, radius);
}

int M3DXParseAnimationSets(const uint8_t* data, int32_t size, const char* fileName, CM3DXAnimationSet**& sets, int* count)
{
    sets = nullptr;
    if (count) *count = 0;
    Reader r(data, size);
    _M3DXFile_Header h;
    if (!ReadHeader(r, h) || h.count < 0 || !r.Need(int64_t(h.count) * (4 + kSetSize))) return kM3DXFail;
    CM3DXAnimationSet** out = new CM3DXAnimationSet*[size_t(h.count ? h.count : 1)]();
    bool ok = true;
    for (int i = 0; i < h.count && ok; ++i) {
        if (r.I32() != 2) {
            ok = false;
            break;
        }
        char name[64];
        ok = r.Name(name, 64, 63);
        int32_t tracks = r.I32();
        if (!ok || !r.Ok() || tracks < 0 || !r.Need(int64_t(tracks) * kTrackSize)) {
            ok = false;
            break;
        }
        out[i] = new CM3DXAnimationSet("");
        out[i]->SetName(name);
        for (int t = 0; t < tracks && ok; ++t) {
            char frame[CM3DXKeyFrameInterpolator_Matrix::kNameSize];
            // The track keeps 23 characters of its frame's name; a longer one would bind nothing.
            ok = r.Name(frame, 64, CM3DXKeyFrameInterpolator_Matrix::kNameSize - 1);
            uint8_t skip[12];
            r.Bytes(skip, 12);
            int32_t keys = r.I32();
            if (!ok || !r.Ok() || keys < 0 || keys > 32767 || !r.Need(int64_t(keys) * kKeySize)) {
                ok = false;
                break;
            }
            auto* track = new CM3DXKeyFrameInterpolator_Matrix(frame, keys);
            out[i]->AddInterpolator(track);
            for (int k = 0; k < keys; ++k) {
                MtxFx44 m;
                const int at[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
                for (int& v : m.m) v = 0;
                for (int e = 0; e < 12; ++e) m.m[at[e]] = r.I16();
                m.m[15] = 4096;
                track->AddMatrixKey(m, r.I32());
            }
        }
        if (ok) out[i]->UpdateAnimationState();
    }
    if (!ok || !r.Ok()) {
        for (int i = 0; i < h.count; ++i) delete out[i];
        delete[] out;
        return kM3DXFail;
    }
    if (h.count == 1 && fileName) out[0]->SetName(fileName);
    sets = out;
    if (count) *count = h.count;
    return 0;
}

int M3DXLoadAnimationSetFromFile(const char* name, CM3DXAnimationSet**& sets, int* count)
{
    sets = nullptr;
    if (count) *count = 0;
    CMemoryStream s(name);
    const uint8_t* data;
    int32_t size;
    if (!LoadWhole(name, s, data, size)) return kM3DXFail;
    return M3DXParseAnimationSets(data, size, name, sets, count);
}

M3DXFrame* M3DXFrameFind(M3DXFrame* frame, const char* name)
{
    // Iterative depth-first walk: a deep or long hierarchy cannot exhaust the stack.
    std::vector<M3DXFrame*> todo;
    if (frame) todo.push_back(frame);
    while (!todo.empty()) {
        M3DXFrame* f = todo.back();
        todo.pop_back();
        if (name && std::strcmp(f->Name, name) == 0) return f;
        if (f->pNextSibling) todo.push_back(f->pNextSibling);
        if (f->pFirstChild) todo.push_back(f->pFirstChild);
    }
    return nullptr;
}

// ---- Writers -------------------------------------------------------------------------------

namespace {

class Writer {
public:
    std::vector<uint8_t> bytes;
    void I32(int32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    void I16(int32_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint32_t(v) >> 8));
    }
    void Name(const std::string& s, size_t field)
    {
        for (size_t i = 0; i < field; ++i) bytes.push_back(i < s.size() && i + 1 < field ? uint8_t(s[i]) : 0);
    }
    void Header(int32_t radius, const int32_t* centre, int32_t count)
    {
        bytes.insert(bytes.end(), {'M', '3', 'D', 'F'});
        I32(2);
        I32(radius);
        for (int i = 0; i < 3; ++i) I32(centre ? centre[i] : 0);
        I32(count);
    }
    void Mesh(const M3DXWriteMesh& m)
    {
        Name(m.name, 64);
        I32(int32_t(m.materials.size()));
        I32(0);
        I32(int32_t(m.vertices.size()));
        I32(int32_t(m.indices.size()));
        I32(int32_t(m.bones.size()));
        I32(m.flags);
        int32_t groups = 0;
        for (const M3DXWriteMaterial& mat : m.materials) groups += int32_t(mat.groups.size());
        I32(groups);
        for (const M3DXWriteMaterial& mat : m.materials) {
            Name(mat.texture, 64);
            bytes.insert(bytes.end(), mat.data, mat.data + 10);
            I16(0);
            I32(0);
            I32(0);
            I32(mat.value[0]);
            I32(mat.value[1]);
            I32(int32_t(mat.groups.size()));
        }
        for (const M3DXWriteMaterial& mat : m.materials)
            for (const M3DXWriteGroup& g : mat.groups) {
                I32(g.type);
                I32(g.count);
            }
        for (const M3DXWriteVertex& v : m.vertices) {
            for (int32_t c : v.pos) I32(c);
            if (m.flags & 0x10)
                for (int32_t c : v.normal) I32(c);
            if (m.flags & 0x40) I32(int32_t(v.colour));
            I16(v.u);
            I16(v.v);
        }
        for (uint16_t i : m.indices) I16(i);
        for (const M3DXWriteBone& b : m.bones) {
            Name(b.name, 64);
            I32(int32_t(b.weights.size()));
            for (int32_t c : b.offset) I32(c);
            for (const auto& w : b.weights) {
                I16(w.first);
                I16(w.second);
            }
        }
    }
    void Frame(const M3DXWriteFrame& f)
    {
        Name(f.name, 64);
        for (int32_t c : f.matrix) I32(c);
        for (int32_t c : f.placement) I32(c);
        I32(int32_t(f.children.size()));
        I32(int32_t(f.meshes.size()));
        for (const M3DXWriteMesh& m : f.meshes) {
            I32(1);
            Mesh(m);
        }
        for (const M3DXWriteFrame& c : f.children) {
            I32(1);
            Frame(c);
        }
    }
};

}  // namespace

std::vector<uint8_t> M3DXWriteAnimationFile(const std::vector<M3DXWriteSet>& sets)
{
    Writer w;
    w.Header(0, nullptr, int32_t(sets.size()));
    for (const M3DXWriteSet& s : sets) {
        w.I32(2);
        w.Name(s.name, 64);
        w.I32(int32_t(s.tracks.size()));
        for (const M3DXWriteTrack& t : s.tracks) {
            w.Name(t.frame, 64);
            for (int i = 0; i < 12; ++i) w.bytes.push_back(0);
            w.I32(int32_t(t.keys.size()));
            for (const M3DXWriteKey& k : t.keys) {
                for (int16_t e : k.m) w.I16(e);
                w.I32(k.time);
            }
        }
    }
    return w.bytes;
}

std::vector<uint8_t> M3DXWriteStaticMeshFile(const M3DXWriteMesh& mesh, int32_t radius, const int32_t centre[3])
{
    Writer w;
    w.Header(radius, centre, 0);
    w.I32(0);
    w.Mesh(mesh);
    return w.bytes;
}

std::vector<uint8_t> M3DXWriteHierarchyFile(const std::vector<M3DXWriteFrame>& frames, int32_t radius, const int32_t centre[3])
{
    Writer w;
    w.Header(radius, centre, int32_t(frames.size()));
    for (const M3DXWriteFrame& f : frames) {
        w.I32(1);
        w.Frame(f);
    }
    return w.bytes;
}
