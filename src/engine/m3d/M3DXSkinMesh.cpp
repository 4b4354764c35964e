#include "engine/m3d/M3DXSkinMesh.h"

#include "engine/m3d/M3DXMesh.h"

#include <cstddef>
#include <vector>

M3DXSkinInfomation::M3DXSkinInfomation(int bones) : nBones(bones < 0 ? 0 : bones)
{
    const size_t n = size_t(nBones ? nBones : 1);
    pBones = new M3DXSkinBone[n]();
    pOffsetMatrices = new MtxFx44[n]();
    ppBoneMatrices = new MtxFx44*[n]();
    pWorkMatrices = new MtxFx44[n]();
}

M3DXSkinInfomation::~M3DXSkinInfomation()
{
    for (int i = 0; i < nBones; ++i) delete[] pBones[i].pWeights;
    delete[] pBones;
    delete[] pOffsetMatrices;
    delete[] ppBoneMatrices;
    delete[] pWorkMatrices;
}

M3DXMeshContainer::~M3DXMeshContainer()
{
    delete[] pWorkPositions;
    delete[] pWorkUVs;
    delete[] pWorkNormals;
    delete pSkinInfo;
    delete pMesh;
}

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
        if (f->pNextSibling) todo.push_back(f->pNextSibling);
        if (f->pFirstChild) todo.push_back(f->pFirstChild);
        delete f;
    }
}
