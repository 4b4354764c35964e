/*
 * Holds the keys of one matrix track and poses up to three bound matrices from them. Keys are
 * looked up by index, not by stored time, so they must be added in time order. Bound matrices
 * belong to others; unbind them before they go away if SetTime may still run.
 */
#include "engine/m3d/M3DXKeyFrameInterpolator.h"

#include <cstring>

CM3DXKeyFrameInterpolator_Matrix::CM3DXKeyFrameInterpolator_Matrix(const char* name, int keyCount)
{
    if (name) std::strncpy(m_szName, name, kNameSize - 1);
    m_szName[kNameSize - 1] = 0;
    // The count is 16-bit; a larger request keeps what fits.
    if (keyCount < 0) keyCount = 0;
    if (keyCount > 32767) keyCount = 32767;
    m_nCapacity = int16_t(keyCount);
    m_pKeys = keyCount ? new Key[keyCount] : nullptr;
}

CM3DXKeyFrameInterpolator_Matrix::~CM3DXKeyFrameInterpolator_Matrix()
{
    delete[] m_pKeys;
}

void CM3DXKeyFrameInterpolator_Matrix::AddMatrixKey(const MtxFx44& m, int time)
{
    Key k;
    k.time = time;
    // In 20.12 a 16-bit element reaches just under 8.0.
    for (int i = 0; i < 16; ++i) k.m[i] = int16_t(m.m[i]);
    AddKey(k);
}

void CM3DXKeyFrameInterpolator_Matrix::GetMatrixKey(MtxFx44* out, int time) const
{
    if (!m_nCount) {
        M3DXMatrix_LoadIdentity(out);
        return;
    }
    int32_t t = time + m_nOffset;
    // With an offset of 512, time 1500 gives 2012 >> 10 = key 1 and 1600 gives key 2.
    int k = t < 0 ? 0 : t >> 10;
    if (k > m_nCount - 1) k = m_nCount - 1;
    for (int i = 0; i < 16; ++i) out->m[i] = m_pKeys[k].m[i];
}

void CM3DXKeyFrameInterpolator_Matrix::SetTime(int time)
{
    MtxFx44 m;
    bool have = false;
    for (MtxFx44* target : m_pTarget) {
        if (!target) continue;
        // Looked up once, and only if something is bound.
        if (!have) {
            GetMatrixKey(&m, time);
            have = true;
        }
        *target = m;
    }
}

void CM3DXKeyFrameInterpolator_Matrix::SetupFrame(MtxFx44* frameMatrix, int slot)
{
    if (slot < 0 || slot >= kMapSlots) return;
    m_pTarget[slot] = frameMatrix;
    if (frameMatrix) M3DXMatrix_LoadIdentity(frameMatrix);
}

void CM3DXKeyFrameInterpolator_Matrix::ResetTargetFrame()
{
    for (MtxFx44*& t : m_pTarget) t = nullptr;
}
