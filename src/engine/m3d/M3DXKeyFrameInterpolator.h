#pragma once
// One matrix track of a skeletal animation: the keys of one frame (bone), 1024 time units apart,
// each a 4x4 matrix kept in 16 bits per element. Posing writes the key nearest to the time
// straight into the bound frames' transformation matrices (no blending between keys). Owned by
// its CM3DXAnimationSet.

#include "engine/m3d/M3DXMatrix.h"

#include <cstdint>

class CM3DXKeyFrameInterpolator_Matrix {
public:
    static constexpr int kNameSize = 24;
    static constexpr int kMapSlots = 3;

    struct Key {
        int32_t time = 0;
        int16_t m[16] = {};
    };

    // Names the track (cut to 23 characters) and makes room for keyCount keys.
    CM3DXKeyFrameInterpolator_Matrix(const char* name, int keyCount);
    virtual ~CM3DXKeyFrameInterpolator_Matrix();
    CM3DXKeyFrameInterpolator_Matrix(const CM3DXKeyFrameInterpolator_Matrix&) = delete;
    CM3DXKeyFrameInterpolator_Matrix& operator=(const CM3DXKeyFrameInterpolator_Matrix&) = delete;

    // Stores the key when a slot is free (each element cut to 16 bits); the first two keys set
    // the step and the offset (half the step) that later times are rounded with.
    void AddMatrixKey(const MtxFx44& m, int time);
    // The same with the key already in 16 bits (the file's own form, read without a matrix).
    void AddKey(const Key& key)
    {
        if (m_nCount >= m_nCapacity) return;
        m_pKeys[m_nCount] = key;
        if (m_nCount == 0) {
            m_nFirstTime = key.time;
        } else {
            m_nPeriod = key.time - m_nFirstTime;
            if (m_nCount == 1) {
                m_nStep = m_nPeriod;
                m_nOffset = m_nStep / 2;
            }
        }
        m_nLastTime = key.time;
        ++m_nCount;
    }
    // The key nearest to the time: index (time + offset) >> 10, clamped to the keys added.
    void GetMatrixKey(MtxFx44* out, int time) const;
    // Copies the key for the time into every bound frame matrix.
    void SetTime(int time);
    // Binds a frame's transformation matrix under a map slot and resets it to identity.
    void SetupFrame(MtxFx44* frameMatrix, int slot);
    void ResetTargetFrame();

    int GetPeriod() const { return m_nPeriod; }
    const char* GetName() const { return m_szName; }
    int GetKeyCount() const { return m_nCount; }
    const Key* GetKey(int i) const { return i >= 0 && i < m_nCount ? &m_pKeys[i] : nullptr; }
    MtxFx44* GetTarget(int slot) const { return slot >= 0 && slot < kMapSlots ? m_pTarget[slot] : nullptr; }

private:
    // Initialised here as well: tracks also live on the stack.
    MtxFx44* m_pTarget[kMapSlots] = {};
    Key* m_pKeys = nullptr;
    int16_t m_nCapacity = 0;
    int16_t m_nCount = 0;
    int32_t m_nFirstTime = 0;
    int32_t m_nLastTime = 0;
    int32_t m_nOffset = 0;
    int32_t m_nStep = 0;
    int32_t m_nPeriod = 0;
    char m_szName[kNameSize] = {};
};
