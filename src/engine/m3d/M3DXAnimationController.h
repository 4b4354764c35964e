#pragma once
// The animation sets loaded from one or more animation files, bound to the frames of skinned
// meshes under one of three map slots. The player renderer keeps its 138 player actions in one
// controller; menus that show a player keep a few. It owns every set it registered.

#include <vector>

class CM3DXAnimationSet;
struct M3DXFrame;

class CM3DXAnimationController {
public:
    CM3DXAnimationController();
    virtual ~CM3DXAnimationController();
    CM3DXAnimationController(const CM3DXAnimationController&) = delete;
    CM3DXAnimationController& operator=(const CM3DXAnimationController&) = delete;

    // Reads an animation file; with registerSets non-zero every set read is registered, in file
    // order. Returns the first set read, or null when the file is missing or malformed. Sets
    // that are neither registered nor returned are freed.
    CM3DXAnimationSet* Load(const char* file, int registerSets);

    // Takes ownership of the set.
    void RegisterAnimationSet(CM3DXAnimationSet* set);
    CM3DXAnimationSet* GetAnimationSet(int i) const;
    int GetNumAnimationSets() const { return int(m_Sets.size()); }

    // Binds every track of every registered set to the frame of its name under root.
    void MapAnimationSetToFrame(M3DXFrame* root, int slot);
    void ResetMappedFrame();
    void ResetCurrentMapIndex() { m_nMapIndex = 0; }
    void IncreaseCurrentMapIndex() { ++m_nMapIndex; }
    int GetCurrentMapIndex() const { return m_nMapIndex; }

private:
    std::vector<CM3DXAnimationSet*> m_Sets;
    int m_nMapIndex;
};
