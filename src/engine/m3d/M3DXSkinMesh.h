#pragma once
// Skinned meshes: a tree of named frames (bones) read from an M3DX hierarchy file, whose meshes
// are either skinned (each vertex blended from several bones) or rigid (moved with their frame).
// An animation controller writes key matrices into the frames; CM3DXSkinMesh turns them into
// drawn geometry by full skinning, by rigid drawing through the matrix stack, or from a cache of
// pre-transformed poses per key. It can hang one extra mesh (the hair patch) and one card on
// named frames. The player renderer and the menus that show players own and draw them.

#include "engine/m3d/GLTVector.h"
#include "engine/m3d/GLTMatrix.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"

#include <cstdint>

class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXAnimationController;
class CM3DXDisplayList;
struct _M3DMATERIAL;

// The vertices one bone moves, and how much (1024 = 1.0; a vertex's weights add up to 1024).
struct M3DXBoneWeight {
    uint16_t nVertex = 0;
    uint16_t nWeight = 0;
};

struct M3DXSkinBone {
    char szName[64] = {};
    int32_t nWeights = 0;
    M3DXBoneWeight* pWeights = nullptr;  // owned
};

// Skin of one mesh: per bone its weights, its offset matrix and, once bound, the combined
// matrix of the bone's frame.
struct M3DXSkinInfomation {
    explicit M3DXSkinInfomation(int bones);
    ~M3DXSkinInfomation();
    M3DXSkinInfomation(const M3DXSkinInfomation&) = delete;
    M3DXSkinInfomation& operator=(const M3DXSkinInfomation&) = delete;
    const char* GetBoneName(int i) const { return i >= 0 && i < nBones ? pBones[i].szName : nullptr; }
    // Blends the mesh's positions and normals by the bones' current matrices into the work
    // arrays and copies the texture coordinates.
    void TransformBones(const CM3DXMesh* mesh, GLTvec3D* positions, GLTvertexUV* uvs, GLTvec3D* normals);

    int32_t nBones;
    M3DXSkinBone* pBones;         // owned
    MtxFx44* pOffsetMatrices;     // owned
    MtxFx44** ppBoneMatrices;     // owned array of pointers into frames
    MtxFx44* pWorkMatrices;       // owned
};

// A mesh hung on a frame, with the skin work buffers of a skinned mesh. Owns everything.
struct M3DXMeshContainer {
    M3DXMeshContainer() {}
    ~M3DXMeshContainer();
    M3DXMeshContainer(const M3DXMeshContainer&) = delete;
    M3DXMeshContainer& operator=(const M3DXMeshContainer&) = delete;

    GLTvec3D* pWorkPositions = nullptr;
    GLTvertexUV* pWorkUVs = nullptr;
    GLTvec3D* pWorkNormals = nullptr;
    M3DXSkinInfomation* pSkinInfo = nullptr;
    CM3DXMesh* pMesh = nullptr;
    M3DXMeshContainer* pNext = nullptr;
};

// One frame of the hierarchy: its local matrix (which animation tracks overwrite), the matrix
// its meshes are placed under, the combined root-to-frame matrix, and its links. A frame owns
// its mesh containers; M3DXReleaseFrame frees a whole subtree.
struct M3DXFrame {
    M3DXFrame() {}
    ~M3DXFrame();
    M3DXFrame(const M3DXFrame&) = delete;
    M3DXFrame& operator=(const M3DXFrame&) = delete;

    char Name[64] = {};
    MtxFx44 TransformationMatrix = {};
    MtxFx44 PlacementMatrix = {};
    MtxFx44 CombinedMatrix = {};
    M3DXFrame* pParent = nullptr;
    M3DXFrame* pNextSibling = nullptr;
    M3DXFrame* pFirstChild = nullptr;
    M3DXMeshContainer* pMeshContainer = nullptr;
    void* pInterpolatorSet = nullptr;
};

// Frees the frame, its siblings that follow it and all their children.
void M3DXReleaseFrame(M3DXFrame* frame);

class CM3DXSkinMesh : public CM3DXMeshBase {
public:
    static constexpr int kCacheSlots = 40;
    static constexpr int kMatrixStackDepth = 80;

    CM3DXSkinMesh() {}
    ~CM3DXSkinMesh() override;
    CM3DXSkinMesh(const CM3DXSkinMesh&) = delete;
    CM3DXSkinMesh& operator=(const CM3DXSkinMesh&) = delete;

    int GetMeshClassType() override { return 1; }
    void Render(CM3DTexture2* texture, _M3DMATERIAL* material) override { DrawSkinOrKeyFrame(texture, material); }

    // Replaces any earlier hierarchy and binds every bone to the frame of its name. 0, or
    // 0x80004005 when the file fails or a bone names a missing frame.
    int Load(const char* name, CM3DDevice2* device, CM3DTextureManager* textures, int);
    // Binds the controller's tracks under its current map slot and advances the slot.
    void SetupAnimationControllers(CM3DXAnimationController* controller);
    void SetupAnimationControllers(CM3DXAnimationController* controller, int slot);

    // The named frame carries the patch (hair); 0 when it does not exist.
    int SetupPatch(const char* frameName, int variant);
    void SetupPatchMesh(CM3DXMesh* mesh, int type);
    void EnablePatchRotate(int enable, int angle);
    // The named frame carries the referee's card; 0 when it does not exist.
    int SetupPatch_Card(const char* frameName, int);
    void SetupPatchDP_Card(CM3DXDisplayList* card, int colour);

    void DrawSkin(CM3DTexture2* texture, _M3DMATERIAL* material);
    void DrawKeyFrame(CM3DTexture2* texture, _M3DMATERIAL* material);
    void DrawKeyFramePatch(CM3DTexture2* texture, _M3DMATERIAL* material);
    void DrawSkinOrKeyFrame(CM3DTexture2* texture, _M3DMATERIAL* material);

    // Stores the model as currently posed, pre-transformed, under the key in the slot (0..39).
    void CacheKeyFrame(int slot, int key);
    // Draws the cached pose nearest to the time.
    void DrawCachedKeyFrame(int slot, int time, CM3DTexture2* texture);
    void ReleaseCachedFrames();
    void ReleaseFrame(M3DXFrame* frame);

    bool HasSkin() const { return m_bHasSkin; }
    M3DXFrame* GetRoot() const { return m_pRoot; }
    const M3DXVector3& GetCenter() const { return m_Center; }
    int GetRadius() const { return m_nRadius; }
    // Number of poses cached in a slot, and the shared mesh they are drawn with.
    int GetCachedKeyCount(int slot) const;
    CM3DXMesh* GetCacheMesh(int slot) const { return slot >= 0 && slot < kCacheSlots ? m_pCacheMesh[slot] : nullptr; }
    // Computes every frame's combined matrix from the current local matrices.
    void UpdateFrameMatrices();

private:
    struct CachedKey {
        int32_t nKey = 0;
        GLTvec3D* pPositions = nullptr;  // owned
        GLTvec3D* pNormals = nullptr;    // owned
        CachedKey* pNext = nullptr;
    };
    struct CacheGroup {
        int32_t nType = 0;
        int32_t nCount = 0;
    };

    int SetupBoneMatrixPointers(M3DXFrame* frame);
    void UpdateFrameMatrix(M3DXFrame* frame, const MtxFx44& parent);
    void DrawSkinFrames(M3DXFrame* frame);
    void DrawRigid(M3DXFrame* frame, bool meshes);
    void DrawRigidPatch();
    void DrawRigidCard(bool resetColour);
    void CacheFrames(M3DXFrame* frame, int slot, int& vertex, int& index);
    bool PushCache(const GLTmatrix& m);
    void RecomputeHasSkin();
    void PushMatrix(const MtxFx44& m);
    void PopMatrices(int n);
    void SetCardColour();

    bool m_bHasSkin = false;
    MtxFx44 m_PatchOffset = {};
    MtxFx44 m_PatchAnchorMatrix = {};
    CM3DXMesh* m_pPatchMesh = nullptr;
    M3DXFrame* m_pPatchAnchor = nullptr;
    int16_t m_nPatchType = 0;
    int16_t m_nPatchRotate = 0;
    int16_t m_nPatchAngle = 0;
    MtxFx44 m_CardOffset = {};
    MtxFx44 m_CardAnchorMatrix = {};
    CM3DXDisplayList* m_pCard = nullptr;
    M3DXFrame* m_pCardAnchor = nullptr;
    int16_t m_nCardColour = 0;
    CM3DTexture2* m_pTexture = nullptr;
    _M3DMATERIAL* m_pMaterial = nullptr;
    M3DXFrame* m_pRoot = nullptr;
    M3DXVector3 m_Center;
    int32_t m_nRadius = 0;
    CM3DDevice2* m_pDevice = nullptr;
    CM3DXMesh* m_pCacheMesh[kCacheSlots] = {};
    CacheGroup m_CacheGroup[kCacheSlots] = {};
    CachedKey* m_pCacheList[kCacheSlots] = {};
    int m_nStackDepth = 0;
    GLTmatrix m_MatrixStack[kMatrixStackDepth];
};
