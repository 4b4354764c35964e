#pragma once
// One skeletal animation (one player action): its matrix tracks in file order and its period,
// the longest track's time from first to last key. Owned by the animation controller that
// registered it, or by whoever loaded it without registering it.

#include <vector>

class CM3DXKeyFrameInterpolator_Matrix;

class CM3DXAnimationSet {
public:
    static constexpr int kNameSize = 64;

    explicit CM3DXAnimationSet(const char* name);
    virtual ~CM3DXAnimationSet();
    CM3DXAnimationSet(const CM3DXAnimationSet&) = delete;
    CM3DXAnimationSet& operator=(const CM3DXAnimationSet&) = delete;

    // Takes ownership of the track.
    void AddInterpolator(CM3DXKeyFrameInterpolator_Matrix* track);
    CM3DXKeyFrameInterpolator_Matrix* GetInterpolatorByIndex(int i) const;
    int GetNumInterpolators() const { return int(m_Tracks.size()); }

    // Poses every bound frame at the time.
    void SetTime(int time);
    // The largest period of its tracks, 0 without tracks.
    int GetPeriod() const;
    // Stores GetPeriod() as the set's period.
    void UpdateAnimationState() { m_nPeriod = GetPeriod(); }
    int GetStoredPeriod() const { return m_nPeriod; }

    // Replaces the name (cut to 63 characters).
    void SetName(const char* name);
    const char* GetName() const { return m_szName; }

private:
    std::vector<CM3DXKeyFrameInterpolator_Matrix*> m_Tracks;
    char m_szName[kNameSize] = {};
    int m_nPeriod = 0;
};
