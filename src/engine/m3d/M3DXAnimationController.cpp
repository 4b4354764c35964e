/*
 * Loads animation sets from files, keeps the registered ones and binds their tracks to the frames
 * of a skeleton by name. Sets have to be registered before MapAnimationSetToFrame, which walks
 * just those present at the call. The destructor deletes them.
 */
#include "engine/m3d/M3DXAnimationController.h"

#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXKeyFrameInterpolator.h"
#include "engine/m3d/M3DXSkinMesh.h"

CM3DXAnimationController::CM3DXAnimationController() : m_nMapIndex(0) {}

CM3DXAnimationController::~CM3DXAnimationController()
{
    for (CM3DXAnimationSet* s : m_Sets) delete s;
}

CM3DXAnimationSet* CM3DXAnimationController::Load(const char* file, int registerSets)
{
    CM3DXAnimationSet** sets = nullptr;
    int count = 0;
    // A file with zero sets parses without error yet still yields an allocated array, so it is
    // freed here too.
    if (M3DXLoadAnimationSetFromFile(file, sets, &count) != 0 || count <= 0) {
        delete[] sets;
        return nullptr;
    }
    CM3DXAnimationSet* first = sets[0];
    for (int i = 0; i < count; ++i) {
        // Without registration the first set survives and the caller has to delete it.
        if (registerSets) RegisterAnimationSet(sets[i]);
        else if (i > 0) delete sets[i];
    }
    delete[] sets;
    return first;
}

void CM3DXAnimationController::RegisterAnimationSet(CM3DXAnimationSet* set)
{
    if (set) m_Sets.push_back(set);
}

CM3DXAnimationSet* CM3DXAnimationController::GetAnimationSet(int i) const
{
    return i >= 0 && i < int(m_Sets.size()) ? m_Sets[i] : nullptr;
}

void CM3DXAnimationController::MapAnimationSetToFrame(M3DXFrame* root, int slot)
{
    for (CM3DXAnimationSet* s : m_Sets) {
        for (int i = 0; i < s->GetNumInterpolators(); ++i) {
            CM3DXKeyFrameInterpolator_Matrix* t = s->GetInterpolatorByIndex(i);
            // A track whose name matches no frame is skipped. The slot comes from the caller;
            // m_nMapIndex is not consulted.
            M3DXFrame* frame = M3DXFrameFind(root, t->GetName());
            if (frame) t->SetupFrame(&frame->TransformationMatrix, slot);
        }
    }
}

void CM3DXAnimationController::ResetMappedFrame()
{
    for (CM3DXAnimationSet* s : m_Sets)
        for (int i = 0; i < s->GetNumInterpolators(); ++i) s->GetInterpolatorByIndex(i)->ResetTargetFrame();
}
