#pragma once
// The frame hierarchy of skinned models: frames (bones) with their meshes and skin weights, as
// the M3DX hierarchy reader builds them. Interim: the data and its release only; the skinned
// mesh that poses and draws them (CM3DXSkinMesh) comes with the 3D engine.

#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DXMatrix.h"

#include <cstdint>

class CM3DXMesh;

// The vertices one bone moves, and how much (1024 = 1.0; a vertex's weights add up to 1024).
struct M3DXBoneWeight {
    uint16_t nVertex;
    uint16_t nWeight;
};

struct M3DXSkinBone {
    char szName[64];
    int32_t nWeights;
    M3DXBoneWeight* pWeights;  // owned
};

// Skin of one mesh: per bone its weights, its offset matrix and, once bound, the combined
// matrix of the bone's frame.
struct M3DXSkinInfomation {
    explicit M3DXSkinInfomation(int bones);
    ~M3DXSkinInfomation();
    M3DXSkinInfomation(const M3DXSkinInfomation&) = delete;
    M3DXSkinInfomation& operator=(const M3DXSkinInfomation&) = delete;
    const char* GetBoneName(int i) const { return i >= 0 && i < nBones ? pBones[i].szName : nullptr; }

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
