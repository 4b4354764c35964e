/*
 * Poses and draws a frame hierarchy in one of three ways: skinned on the CPU, as rigid meshes
 * moved by the GL matrix stack, or from vertex arrays baked earlier for single key frames. Load
 * builds the frame tree and links each bone to its frame's combined matrix, so those matrices must
 * be updated before skinning. A patch mesh or a card can hang on a named frame; the anchors point
 * into the tree and are dropped with it, so they are set up after Load. The cache keeps one shared
 * mesh per slot and swaps in the position and normal arrays of the wanted key.
 */
#include "engine/m3d/M3DXSkinMesh.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"

#include <GLES/gl.h>

#include <cstddef>
#include <vector>

// The arrays are value-initialised, so each bone matrix pointer starts null, which TransformBones
// takes as a bone to skip. At least one element is allocated even for no bones.
M3DXSkinInfomation::M3DXSkinInfomation(int bones) : nBones(bones < 0 ? 0 : bones)
{
    const size_t n = size_t(nBones ? nBones : 1);
    pBones = new M3DXSkinBone[n]();
    pOffsetMatrices = new MtxFx44[n]();
    ppBoneMatrices = new MtxFx44*[n]();
    pWorkMatrices = new MtxFx44[n]();
}

// The matrices that ppBoneMatrices points to live inside the frames, so only the pointer array is
// freed here. The weight arrays are owned and must come from new[].
M3DXSkinInfomation::~M3DXSkinInfomation()
{
    for (int i = 0; i < nBones; ++i) delete[] pBones[i].pWeights;
    delete[] pBones;
    delete[] pOffsetMatrices;
    delete[] ppBoneMatrices;
    delete[] pWorkMatrices;
}

// The container owns its mesh and skin data as well as the work arrays that receive the skinned
// vertices.
M3DXMeshContainer::~M3DXMeshContainer()
{
    delete[] pWorkPositions;
    delete[] pWorkUVs;
    delete[] pWorkNormals;
    delete pSkinInfo;
    delete pMesh;
}

// Frees only this frame's containers. Children and siblings are left to M3DXReleaseFrame, which
// would otherwise free them twice.
M3DXFrame::~M3DXFrame()
{
    M3DXMeshContainer* c = pMeshContainer;
    while (c) {
        M3DXMeshContainer* next = c->pNext;
        delete c;
        c = next;
    }
}

void M3DXReleaseFrame(M3DXFrame* frame)
{
    // Without recursion: a hostile hierarchy may be long or deep.
    std::vector<M3DXFrame*> todo;
    if (frame) todo.push_back(frame);
    while (!todo.empty()) {
        M3DXFrame* f = todo.back();
        todo.pop_back();
        // The links are saved before the frame is deleted. Siblings of the starting frame are
        // released too, not just its children.
        if (f->pNextSibling) todo.push_back(f->pNextSibling);
        if (f->pFirstChild) todo.push_back(f->pFirstChild);
        delete f;
    }
}

// ---- Skinning ------------------------------------------------------------------------------

namespace {

// The rotation part of a 16.16 matrix applied to a direction.
GLTvec3D Rotate(const GLTmatrix& g, const GLTvec3D& n)
{
    // Elements 12 to 14, the translation, are left out: a normal must turn with the bone but not
    // move with it.
    return GLTvec3D(AddWrap(AddWrap(Mul16(g.m[0], n.x), Mul16(g.m[4], n.y)), Mul16(g.m[8], n.z)),
                    AddWrap(AddWrap(Mul16(g.m[1], n.x), Mul16(g.m[5], n.y)), Mul16(g.m[9], n.z)),
                    AddWrap(AddWrap(Mul16(g.m[2], n.x), Mul16(g.m[6], n.y)), Mul16(g.m[10], n.z)));
}

void AddWeighted(GLTvec3D& sum, const GLTvec3D& v, int32_t w16)
{
    sum.x = AddWrap(sum.x, Mul16(v.x, w16));
    sum.y = AddWrap(sum.y, Mul16(v.y, w16));
    sum.z = AddWrap(sum.z, Mul16(v.z, w16));
}

// Patch offsets: the hair of the drawn model sits on top of the head after a quarter turn; the
// cached model's is turned half a turn about its own vertical.
void PatchOffset(int variant, MtxFx44* m)
{
    if (variant) {
        M3DXMatrix_DefRotateZ(-16384, m);
        m->m[12] = 15;
        m->m[13] = 0;
        m->m[14] = 5;
    } else {
        M3DXMatrix_DefRotateY(32768, m);
        m->m[12] = 0;
        m->m[13] = 220;
        m->m[14] = -10;
    }
}

}  // namespace

// Builds each vertex as the weighted sum of its position under every bone that names it, so the
// outputs must start at zero. A vertex without weights therefore ends at the origin. The mesh's
// own arrays are only read, which lets the next pose start again from the bind data.
void M3DXSkinInfomation::TransformBones(const CM3DXMesh* mesh, GLTvec3D* positions, GLTvertexUV* uvs, GLTvec3D* normals)
{
    const int vertices = mesh->m_nVertexCount;
    if (!positions || !mesh->m_pPositions) return;
    for (int v = 0; v < vertices; ++v) positions[v] = GLTvec3D();
    const bool withNormals = normals && mesh->m_pNormals;
    if (withNormals)
        for (int v = 0; v < vertices; ++v) normals[v] = GLTvec3D();
    for (int b = 0; b < nBones; ++b) {
        if (!ppBoneMatrices[b]) continue;
        // The offset matrix acts first and takes the vertex into the bone's space; the bone's
        // combined matrix then places it in the model.
        M3DXMatrix_GetProduct(ppBoneMatrices[b], &pOffsetMatrices[b], &pWorkMatrices[b]);
        const GLTmatrix g(pWorkMatrices[b]);
        const M3DXSkinBone& bone = pBones[b];
        for (int i = 0; i < bone.nWeights; ++i) {
            const int v = bone.pWeights[i].nVertex;
            if (v >= vertices) continue;
            // Turns a weight in 1/1024 units into 16.16: 1024 becomes 65536, or 1.0. Two bones at
            // 512 each contribute half of their result.
            const int32_t w16 = int32_t(bone.pWeights[i].nWeight) << 6;
            GLTvec3D p;
            g.Mul(mesh->m_pPositions[v], p);
            AddWeighted(positions[v], p, w16);
            if (withNormals) AddWeighted(normals[v], Rotate(g, mesh->m_pNormals[v]), w16);
        }
    }
    if (uvs && mesh->m_pUVs)
        for (int v = 0; v < vertices; ++v) uvs[v] = mesh->m_pUVs[v];
}

// ---- CM3DXSkinMesh -------------------------------------------------------------------------

CM3DXSkinMesh::~CM3DXSkinMesh()
{
    ReleaseCachedFrames();
    ReleaseFrame(m_pRoot);
    m_pRoot = nullptr;
}

// When the whole tree goes, the anchors and the root are cleared first, since they would point at
// freed frames.
void CM3DXSkinMesh::ReleaseFrame(M3DXFrame* frame)
{
    if (!frame) return;
    if (frame == m_pRoot) {
        m_pPatchAnchor = nullptr;
        m_pCardAnchor = nullptr;
        m_pRoot = nullptr;
    }
    M3DXReleaseFrame(frame);
}

// The old cache and tree go before the file is read, so a failed load leaves no previous model
// behind. If a bone names no frame the failure code is returned, but the new tree stays in place.
int CM3DXSkinMesh::Load(const char* name, CM3DDevice2* device, CM3DTextureManager* textures, int)
{
    ReleaseCachedFrames();
    ReleaseFrame(m_pRoot);
    m_bHasSkin = false;
    m_pDevice = device;
    int radius = 0;
    M3DXVector3 centre;
    if (M3DXLoadMeshHierarchyFromFile(name, device, textures, &m_pRoot, &centre, &radius) != 0 || !m_pRoot)
        return kM3DXFail;
    m_Center = centre;
    m_nRadius = radius;
    const int r = SetupBoneMatrixPointers(m_pRoot);
    RecomputeHasSkin();
    return r;
}

int CM3DXSkinMesh::SetupBoneMatrixPointers(M3DXFrame* top)
{
    std::vector<M3DXFrame*> todo;
    if (top) todo.push_back(top);
    while (!todo.empty()) {
        M3DXFrame* f = todo.back();
        todo.pop_back();
        M3DXMeshContainer* c = f->pMeshContainer;
        if (c && c->pSkinInfo) {
            M3DXSkinInfomation* skin = c->pSkinInfo;
            for (int b = 0; b < skin->nBones; ++b) {
                // The search starts at the root even when top is a smaller part of the tree,
                // because a bone's frame may lie outside that part.
                M3DXFrame* bone = M3DXFrameFind(m_pRoot, skin->pBones[b].szName);
                if (!bone) return kM3DXFail;
                // A pointer is stored rather than a copy, so the skin sees each new pose as soon
                // as UpdateFrameMatrix has run. It holds only while the frames live.
                skin->ppBoneMatrices[b] = &bone->CombinedMatrix;
            }
        }
        if (f->pFirstChild) todo.push_back(f->pFirstChild);
        if (f->pNextSibling) todo.push_back(f->pNextSibling);
    }
    return 0;
}

// One container with skin data is enough to make DrawSkinOrKeyFrame take the skinned path, so the
// walk stops at the first.
void CM3DXSkinMesh::RecomputeHasSkin()
{
    m_bHasSkin = false;
    std::vector<M3DXFrame*> todo;
    if (m_pRoot) todo.push_back(m_pRoot);
    while (!todo.empty() && !m_bHasSkin) {
        M3DXFrame* f = todo.back();
        todo.pop_back();
        if (f->pMeshContainer && f->pMeshContainer->pSkinInfo) m_bHasSkin = true;
        if (f->pFirstChild) todo.push_back(f->pFirstChild);
        if (f->pNextSibling) todo.push_back(f->pNextSibling);
    }
}

// Maps to the controller's current index and then advances it, so successive calls use successive
// slots. The overload with a slot leaves the index alone.
void CM3DXSkinMesh::SetupAnimationControllers(CM3DXAnimationController* controller)
{
    if (!controller) return;
    controller->MapAnimationSetToFrame(m_pRoot, controller->GetCurrentMapIndex());
    controller->IncreaseCurrentMapIndex();
    RecomputeHasSkin();
}

void CM3DXSkinMesh::SetupAnimationControllers(CM3DXAnimationController* controller, int slot)
{
    if (controller) controller->MapAnimationSetToFrame(m_pRoot, slot);
}

// Clears the patch mesh, so SetupPatchMesh must come after this call. Nothing is drawn until both
// the anchor and the mesh are set.
int CM3DXSkinMesh::SetupPatch(const char* frameName, int variant)
{
    m_pPatchAnchor = frameName ? M3DXFrameFind(m_pRoot, frameName) : nullptr;
    m_pPatchMesh = nullptr;
    PatchOffset(variant, &m_PatchOffset);
    return m_pPatchAnchor ? 1 : 0;
}

void CM3DXSkinMesh::SetupPatchMesh(CM3DXMesh* mesh, int type)
{
    m_pPatchMesh = mesh;
    m_nPatchType = int16_t(type);
}

// Only a patch of type 0 can rotate, so the type must be set first. Cutting the angle to 16 bits
// loses only whole turns: 49152 becomes -16384, the same direction.
void CM3DXSkinMesh::EnablePatchRotate(int enable, int angle)
{
    m_nPatchAngle = int16_t(angle);
    m_nPatchRotate = int16_t(m_nPatchType == 0 ? enable : 0);
}

// Each product puts the new step on the right, so a vertex meets them in reverse: the turn about
// Y, the scale of 450/4096 (about 0.11), the translation, then the eighth turn about Z. Changing
// the order would scale or turn the translation.
int CM3DXSkinMesh::SetupPatch_Card(const char* frameName, int)
{
    m_pCardAnchor = frameName ? M3DXFrameFind(m_pRoot, frameName) : nullptr;
    MtxFx44 step;
    M3DXMatrix_DefRotateZ(-8192, &m_CardOffset);
    M3DXMatrix_DefTranslate(0, 32, -8, &step);
    M3DXMatrix_GetProduct(&m_CardOffset, &step, &m_CardOffset);
    M3DXMatrix_DefScale(450, &step);
    M3DXMatrix_GetProduct(&m_CardOffset, &step, &m_CardOffset);
    M3DXMatrix_DefRotateY(9000, &step);
    M3DXMatrix_GetProduct(&m_CardOffset, &step, &m_CardOffset);
    return m_pCardAnchor ? 1 : 0;
}

void CM3DXSkinMesh::SetupPatchDP_Card(CM3DXDisplayList* card, int colour)
{
    m_pCard = card;
    m_nCardColour = int16_t(colour);
}

// A frame's combined matrix is its parent's times its own, so it must be finished before the
// children are visited. Siblings are handled by the loop and share the same parent matrix; only
// depth costs recursion.
void CM3DXSkinMesh::UpdateFrameMatrix(M3DXFrame* frame, const MtxFx44& parent)
{
    for (M3DXFrame* f = frame; f; f = f->pNextSibling) {
        M3DXMatrix_GetProduct(&parent, &f->TransformationMatrix, &f->CombinedMatrix);
        // The anchor's matrix is copied only while something hangs on it, so the patch mesh or
        // card must be set before the update that precedes drawing.
        if (f == m_pPatchAnchor && m_pPatchMesh) m_PatchAnchorMatrix = f->CombinedMatrix;
        if (f == m_pCardAnchor && m_pCard) m_CardAnchorMatrix = f->CombinedMatrix;
        if (f->pFirstChild) UpdateFrameMatrix(f->pFirstChild, f->CombinedMatrix);
    }
}

void CM3DXSkinMesh::UpdateFrameMatrices()
{
    MtxFx44 id;
    M3DXMatrix_LoadIdentity(&id);
    UpdateFrameMatrix(m_pRoot, id);
}

// Selects the modelview stack itself, so callers need not. Every call must be matched by one count
// in PopMatrices.
void CM3DXSkinMesh::PushMatrix(const MtxFx44& m)
{
    const GLTmatrix g(m);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixx(g.m);
}

void CM3DXSkinMesh::PopMatrices(int n)
{
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < n; ++i) glPopMatrix();
}

// Components are 16.16, where 65280 is just under 1.0 and 8192 is 0.125: colour 0 gives red, any
// other value yellow.
void CM3DXSkinMesh::SetCardColour()
{
    if (m_nCardColour == 0) glColor4x(65280, 8192, 0, 65536);
    else glColor4x(65280, 65280, 0, 65536);
}

// No frame matrix is pushed, because TransformBones has already put the vertices in model space.
// The work arrays are refilled on every draw.
void CM3DXSkinMesh::DrawSkinFrames(M3DXFrame* frame)
{
    for (M3DXFrame* f = frame; f; f = f->pNextSibling) {
        for (M3DXMeshContainer* c = f->pMeshContainer; c; c = c->pNext) {
            if (!c->pSkinInfo || !c->pMesh) continue;
            c->pSkinInfo->TransformBones(c->pMesh, c->pWorkPositions, c->pWorkUVs, c->pWorkNormals);
            c->pMesh->Draw(m_pTexture, c->pWorkPositions, c->pWorkUVs, c->pWorkNormals);
        }
        if (f->pFirstChild) DrawSkinFrames(f->pFirstChild);
    }
}

void CM3DXSkinMesh::DrawSkin(CM3DTexture2* texture, _M3DMATERIAL* material)
{
    m_pTexture = texture;
    m_pMaterial = material;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Must run before the frames are drawn: it refreshes the matrices the bones point to and the
    // anchor copies used further down.
    UpdateFrameMatrices();
    DrawSkinFrames(m_pRoot);
    // The patch has priority; the card is drawn only when no patch is ready. Both start from the
    // anchor's combined matrix, as the skinned meshes put no frame matrix on the GL stack.
    if (m_pPatchAnchor && m_pPatchMesh) {
        PushMatrix(m_PatchAnchorMatrix);
        PushMatrix(m_PatchOffset);
        int pushed = 2;
        if (m_nPatchRotate) {
            MtxFx44 r;
            M3DXMatrix_DefRotateX(-m_nPatchAngle, &r);
            PushMatrix(r);
            ++pushed;
        }
        // Shows the patch from both sides.
        glDisable(GL_CULL_FACE);
        m_pPatchMesh->DrawDisplayListWithTexture(texture, material);
        PopMatrices(pushed);
    } else if (m_pCardAnchor && m_pCard) {
        PushMatrix(m_CardAnchorMatrix);
        PushMatrix(m_CardOffset);
        SetCardColour();
        MtxFx44 s;
        // Enlarges the card by 4505/4096, about 1.1, on top of the 0.11 in m_CardOffset, so it
        // ends at about 0.12 of its size.
        M3DXMatrix_DefScale(4505, &s);
        PushMatrix(s);
        CM3DDevice2 fallback;
        (m_pDevice ? m_pDevice : &fallback)->DrawDisplayList(m_pCard);
        PopMatrices(3);
        // Puts the colour back to opaque white, since the card's colour would otherwise tint later
        // draws.
        glColor4x(65536, 65536, 65536, 65536);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Expects the anchor frame's matrices on the GL stack already, as DrawRigid leaves them, so only
// the offset and the optional turn are pushed.
void CM3DXSkinMesh::DrawRigidPatch()
{
    PushMatrix(m_PatchOffset);
    int pushed = 1;
    if (m_nPatchRotate) {
        MtxFx44 r;
        M3DXMatrix_DefRotateX(-m_nPatchAngle, &r);
        PushMatrix(r);
        ++pushed;
    }
    // Drawn twice: once culled as the model is, once with both faces showing.
    m_pPatchMesh->DrawDisplayListWithTexture(m_pTexture, m_pMaterial);
    glDisable(GL_CULL_FACE);
    m_pPatchMesh->DrawDisplayListWithTexture(m_pTexture, m_pMaterial);
    PopMatrices(pushed);
}

void CM3DXSkinMesh::DrawRigidCard(bool resetColour)
{
    PushMatrix(m_CardOffset);
    SetCardColour();
    MtxFx44 s;
    M3DXMatrix_DefScale(4505, &s);
    PushMatrix(s);
    CM3DDevice2 fallback;
    (m_pDevice ? m_pDevice : &fallback)->DrawDisplayList(m_pCard);
    PopMatrices(2);
    if (resetColour) glColor4x(65536, 65536, 65536, 65536);
}

// Walks the tree with the GL stack standing in for the combined matrices. The transformation
// matrix stays pushed while the children are drawn, so they inherit it; the placement matrix
// covers only this frame's mesh, patch or card and is popped before them. With meshes false, only
// the patch or card is drawn.
void CM3DXSkinMesh::DrawRigid(M3DXFrame* frame, bool meshes)
{
    for (M3DXFrame* f = frame; f; f = f->pNextSibling) {
        PushMatrix(f->TransformationMatrix);
        M3DXMeshContainer* c = f->pMeshContainer;
        if (c) {
            PushMatrix(f->PlacementMatrix);
            if (meshes && c->pMesh) {
                if (m_pTexture) c->pMesh->DrawDisplayListWithTexture(m_pTexture, m_pMaterial);
                else c->pMesh->DrawDisplayList();
            }
            if (f == m_pPatchAnchor && m_pPatchMesh) DrawRigidPatch();
            // The patch-only walk leaves the card's colour for its caller.
            else if (f == m_pCardAnchor && m_pCard) DrawRigidCard(meshes);
            PopMatrices(1);
        }
        if (f->pFirstChild) DrawRigid(f->pFirstChild, meshes);
        PopMatrices(1);
    }
}

void CM3DXSkinMesh::DrawKeyFrame(CM3DTexture2* texture, _M3DMATERIAL* material)
{
    m_pTexture = texture;
    m_pMaterial = material;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DrawRigid(m_pRoot, true);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Makes the same walk as DrawKeyFrame without the meshes, so a patch or card can be drawn over a
// body that came from elsewhere, such as the cache.
void CM3DXSkinMesh::DrawKeyFramePatch(CM3DTexture2* texture, _M3DMATERIAL* material)
{
    m_pTexture = texture;
    m_pMaterial = material;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DrawRigid(m_pRoot, false);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CM3DXSkinMesh::DrawSkinOrKeyFrame(CM3DTexture2* texture, _M3DMATERIAL* material)
{
    if (m_bHasSkin) DrawSkin(texture, material);
    else DrawKeyFrame(texture, material);
}

// ---- Key-frame cache -----------------------------------------------------------------------

bool CM3DXSkinMesh::PushCache(const GLTmatrix& m)
{
    // The stack is fixed; a hierarchy deeper than it is not cached below that depth.
    if (m_nStackDepth >= kMatrixStackDepth) return false;
    // Each level holds the product of the levels below it and the new matrix, so the top entry
    // alone takes a vertex into model space.
    m_MatrixStack[m_nStackDepth] = m_nStackDepth ? m_MatrixStack[m_nStackDepth - 1] * m : m;
    ++m_nStackDepth;
    return true;
}

// Bakes the current pose of the tree into the slot's shared mesh, one mesh after another. The
// vertex and index counters run on through the recursion, and since the tree is walked in the same
// order for each key, a vertex keeps its place in every key's arrays. Each successful push is
// undone before the next sibling.
void CM3DXSkinMesh::CacheFrames(M3DXFrame* frame, int slot, int& vertex, int& index)
{
    CM3DXMesh* shared = m_pCacheMesh[slot];
    for (M3DXFrame* f = frame; f; f = f->pNextSibling) {
        if (!PushCache(GLTmatrix(f->TransformationMatrix))) continue;
        M3DXMeshContainer* c = f->pMeshContainer;
        if (c && c->pMesh && PushCache(GLTmatrix(f->PlacementMatrix))) {
            const GLTmatrix& pm = m_MatrixStack[m_nStackDepth - 1];
            const CM3DXMesh* mesh = c->pMesh;
            const int start = vertex;
            // A mesh that would run past either shared buffer is left out and does not advance the
            // counters.
            if (mesh->m_pPositions && vertex + mesh->m_nVertexCount <= shared->m_nVertexCount &&
                index + mesh->m_nIndexCount <= shared->m_nIndexCount) {
                for (int v = 0; v < mesh->m_nVertexCount; ++v, ++vertex) {
                    pm.Mul(mesh->m_pPositions[v], shared->m_pPositions[vertex]);
                    // A mesh without normals gets the unit Y vector, as the shared arrays need a
                    // value for every vertex.
                    shared->m_pNormals[vertex] = mesh->m_pNormals ? Rotate(pm, mesh->m_pNormals[v]) : GLTvec3D(0, 65536, 0);
                    shared->m_pUVs[vertex] = mesh->m_pUVs ? mesh->m_pUVs[v] : GLTvertexUV{0, 0};
                }
                // Indices are moved by the mesh's first vertex in the shared array: if it starts
                // at 40, its index 3 becomes 43.
                for (int i = 0; i < mesh->m_nIndexCount; ++i) shared->m_pIndices[index++] = uint16_t(mesh->m_pIndices[i] + start);
            }
            --m_nStackDepth;
        }
        if (f->pFirstChild) CacheFrames(f->pFirstChild, slot, vertex, index);
        --m_nStackDepth;
    }
}

// Bakes whatever pose the frames hold at the time of the call, so the animation must be set to the
// key beforehand. The key is only a label, and one already in the slot is not baked again.
void CM3DXSkinMesh::CacheKeyFrame(int slot, int key)
{
    if (slot < 0 || slot >= kCacheSlots || !m_pRoot) return;
    CachedKey** link = &m_pCacheList[slot];
    for (; *link; link = &(*link)->pNext)
        if ((*link)->nKey == key) return;

    CM3DXMesh*& shared = m_pCacheMesh[slot];
    // The first key of a slot counts the vertices and indices of the whole tree and sizes the
    // shared mesh for every key that follows.
    if (!shared) {
        int64_t vertices = 0, indices = 0;
        std::vector<M3DXFrame*> todo{m_pRoot};
        while (!todo.empty()) {
            M3DXFrame* f = todo.back();
            todo.pop_back();
            if (f->pMeshContainer && f->pMeshContainer->pMesh) {
                vertices += f->pMeshContainer->pMesh->m_nVertexCount;
                indices += f->pMeshContainer->pMesh->m_nIndexCount;
            }
            if (f->pFirstChild) todo.push_back(f->pFirstChild);
            if (f->pNextSibling) todo.push_back(f->pNextSibling);
        }
        // One index buffer of 16-bit indices names at most 65536 vertices.
        if (vertices == 0 || vertices > 65536 || indices > 0x7FFFFFF) return;
        shared = new CM3DXMesh;
        // 0x112 asks for positions, normals and texture coordinates, which CacheFrames writes
        // without checking for null.
        shared->Initialize(1, 0x112, int(vertices), 0, int(indices), m_pDevice, m_pTexture);
        shared->m_Materials[0].pTexture = m_pTexture;
        shared->m_Materials[0].nStartIndex = 0;
        shared->m_Materials[0].nIndexCount = int32_t(indices);
        m_CacheGroup[slot] = CacheGroup{0x112, int32_t(indices)};
    } else {
        // Later keys share the first one's indices and texture coordinates.
        shared->SetVertexBuffer(new GLTvec3D[size_t(shared->m_nVertexCount)]);
        shared->SetNormalBuffer(new GLTvec3D[size_t(shared->m_nVertexCount)]);
    }
    CachedKey* entry = new CachedKey();
    entry->nKey = key;
    // Ownership of the two arrays passes to the entry; the shared mesh merely points at those of
    // the key in use.
    entry->pPositions = shared->m_pPositions;
    entry->pNormals = shared->m_pNormals;
    *link = entry;

    m_nStackDepth = 0;
    GLTmatrix id;
    id.SetIdentity();
    // The identity takes the first level of the fixed stack, leaving one less for the frames.
    PushCache(id);
    int vertex = 0, index = 0;
    CacheFrames(m_pRoot, slot, vertex, index);
    m_nStackDepth = 0;
}

int CM3DXSkinMesh::GetCachedKeyCount(int slot) const
{
    if (slot < 0 || slot >= kCacheSlots) return 0;
    int n = 0;
    for (CachedKey* e = m_pCacheList[slot]; e; e = e->pNext) ++n;
    return n;
}

void CM3DXSkinMesh::DrawCachedKeyFrame(int slot, int time, CM3DTexture2* texture)
{
    if (slot < 0 || slot >= kCacheSlots || !m_pCacheMesh[slot]) return;
    // Rounds the time to the nearest multiple of 1024, halves upward: 1500 becomes 1024 and 1536
    // becomes 2048.
    const int32_t t = AddWrap(time, 512) & ~1023;
    // The key for the time, or the nearest cached one: a pose missing from the cache still
    // draws the player rather than leaving him out.
    CachedKey* best = nullptr;
    int64_t bestGap = 0;
    for (CachedKey* e = m_pCacheList[slot]; e; e = e->pNext) {
        // Computed in 64 bits, so keys far apart cannot overflow the difference.
        const int64_t gap = e->nKey > t ? int64_t(e->nKey) - t : int64_t(t) - e->nKey;
        // On equal gaps the lower key wins, whatever the list order: for a rounded time of 1024
        // with keys 0 and 2048 cached, key 0 is drawn.
        if (!best || gap < bestGap || (gap == bestGap && e->nKey < best->nKey)) {
            best = e;
            bestGap = gap;
        }
    }
    if (!best) return;
    CM3DXMesh* shared = m_pCacheMesh[slot];
    // Only pointers change hands, so showing another key costs no copying.
    shared->SetVertexBuffer(best->pPositions);
    shared->SetNormalBuffer(best->pNormals);
    shared->DrawDisplayListWithTexture(texture, nullptr);
}

void CM3DXSkinMesh::ReleaseCachedFrames()
{
    for (int s = 0; s < kCacheSlots; ++s) {
        CachedKey* e = m_pCacheList[s];
        while (e) {
            CachedKey* next = e->pNext;
            delete[] e->pPositions;
            delete[] e->pNormals;
            delete e;
            e = next;
        }
        m_pCacheList[s] = nullptr;
        if (m_pCacheMesh[s]) {
            // The position and normal arrays belong to the cached keys, freed above.
            m_pCacheMesh[s]->SetVertexBuffer(nullptr);
            m_pCacheMesh[s]->SetNormalBuffer(nullptr);
            // The mesh still owns the indices and texture coordinates shared by the keys, and its
            // destructor frees those.
            delete m_pCacheMesh[s];
            m_pCacheMesh[s] = nullptr;
        }
        m_CacheGroup[s] = CacheGroup{0, 0};
    }
}
