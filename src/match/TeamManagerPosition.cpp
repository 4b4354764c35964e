// Position flags: the role a formation spot stands for, by depth and side, and the small flag
// utilities of the line-up, formation and career screens.
#include "match/TeamManager.h"

#include "match/Device.h"

namespace {

constexpr int kKeeper = 0x1;
constexpr int kDefence = 0x403E;
constexpr int kMidfield = 0x3C0;
constexpr int kAttack = 0x3C00;

} // namespace

int CTeamManager::GetDetailPosFlag(int depth, int side)
{
    // Columns: left (side <= -6), centre, right (side >= 6).
    static const int kFlags[5][3] = {
        {0x4, 0x8, 0x2},        // depth <= -10
        {0x20, 0x40, 0x10},     // -10 < depth <= -4
        {0x100, 0x200, 0x80},   // -4 < depth <= 3
        {0x800, 0x1000, 0x400}, // 4 <= depth <= 9
        {0x800, 0x2000, 0x400}, // depth >= 10
    };
    const int lane = side <= -6 ? 0 : (side >= 6 ? 2 : 1);
    const int band = depth <= -10 ? 0 : depth <= -4 ? 1 : depth <= 3 ? 2 : depth <= 9 ? 3 : 4;
    return kFlags[band][lane];
}

void CTeamManager::GetPlyDetailPosFlagFromTeamFormation(int* flags, const _TeamFormation* formation)
{
    flags[0] = kKeeper;
    for (int spot = 1; spot <= 10; ++spot)
        flags[spot] = GetDetailPosFlag(formation->GetSpot(spot)->column, formation->GetSpot(spot)->row);
}

int CTeamManager::GetPlayerDetailPos(int spot, int side)
{
    if (!m_pDevice || spot < 1 || spot > 10)
        return 0;
    const _TeamFormation* formation = m_pDevice->GetTeamFormationInfo(m_pDevice->m_NewMatchInfo.formation[side & 1]);
    return GetDetailPosFlag(formation->GetSpot(spot)->column, formation->GetSpot(spot)->row);
}

void CTeamManager::GetPlyBasePosFlagFromTeamFormation(int* flags, const _TeamFormation* formation)
{
    static const int kGroups[3] = {kDefence, kMidfield, kAttack};
    const char* label = formation->GetLabel();
    int n = 0;
    flags[n++] = kKeeper;
    // Eleven entries at most, whatever the label's digits say.
    for (int line = 0; line < 3; ++line) {
        const int count = label[line] >= '0' && label[line] <= '9' ? label[line] - '0' : 0;
        for (int i = 0; i < count && n < 11; ++i)
            flags[n++] = kGroups[line];
    }
}

int CTeamManager::GetBasePosFlagFromDetailPos(int flags)
{
    int base = 0;
    if (flags & kKeeper)
        base |= kKeeper;
    if (flags & kDefence)
        base |= kDefence;
    if (flags & kMidfield)
        base |= kMidfield;
    if (flags & kAttack)
        base |= kAttack;
    return base;
}

void CTeamManager::GetAllBasePosFlagFromDetailPosFlag(const int* src, int* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = GetBasePosFlagFromDetailPos(src[i]);
}

int CTeamManager::GetPosTextIndex(int flags, int detail)
{
    if (flags & kKeeper)
        return 4;
    const int lastBit = detail ? 13 : 2;
    for (int i = 1; i <= lastBit; ++i)
        if (flags & (1 << i))
            return detail ? 7 + i : 4 + i;
    return -1;
}

int CTeamManager::CheckPlyPositionRole(int a, int b)
{
    // A full-back and the wing-back of his side, and a wide midfielder and the winger of his
    // side, count as one role.
    auto widen = [](int w) {
        if (w & 0x24)
            return w | 0x24;
        if (w & 0x12)
            return w | 0x12;
        if (w & 0x900)
            return w | 0x900;
        if (w & 0x480)
            return w | 0x480;
        return w;
    };
    return (widen(a) & widen(b)) != 0 ? 1 : 0;
}

int CTeamManager::GetPosNumberFromDetailPos(int flags, int* out)
{
    const unsigned bits = static_cast<unsigned>(flags);
    int n = 0;
    if (!out) {
        for (int i = 0; i < 32; ++i)
            if (bits & (1u << i))
                ++n;
        return n;
    }
    for (int i = 0; i <= 14; ++i)
        if (bits & (1u << i))
            out[n++] = 1 << i;
    return n;
}
