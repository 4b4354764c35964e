/*
 * Gathers what is needed to draw a match from the game's team manager, device and database.
 * ReadMatchLook fills both sides first, noting two candidate shirt colours for each, and only then
 * has ChooseShirtColours settle them, since that choice needs both sides. Colour indexes are
 * masked to four bits, which keeps them inside the sixteen-entry table.
 */
#include "MatchLook.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamFormation.h"
#include "match/TeamManager.h"

#include <cstring>

// The same colours as the content's kit colour list, which the kit textures are painted from.
const uint8_t kKitColourRgb[16][3] = {
    {240, 240, 240}, {22, 22, 26},   {200, 24, 32},  {112, 22, 42},  {238, 120, 24},  {248, 210, 36},
    {34, 150, 62},   {12, 82, 44},   {112, 180, 230}, {32, 72, 192}, {16, 30, 82},    {102, 42, 142},
    {140, 140, 146}, {0, 128, 128},  {232, 122, 170}, {202, 162, 52}};

// The pointer leads into the side's squad vector, so it goes stale once that vector grows or the
// look is destroyed.
const MatchLookPlayer* MatchLook::FindPlayer(int s, int id) const
{
    if (s < 0 || s > 1 || id < 0)
        return nullptr;
    for (const MatchLookPlayer& p : side[s].squad)
        if (p.id == id)
            return &p;
    return nullptr;
}

// With first {3,3} and second {0,5} the result is 3 and 5. With second {0,3} side 1 still clashes,
// so side 0 changes and the result is 0 and 3.
void ChooseShirtColours(const int first[2], const int second[2], int out[2])
{
    out[0] = first[0];
    out[1] = first[1];
    if (out[0] == out[1])
        out[1] = second[1];
    if (out[0] == out[1])
        out[0] = second[0];
}

namespace {

// Stops at the first zero or at the field's end, so a name filling its whole field without a
// terminator is not read past.
std::string FixedText(const char* text, size_t size)
{
    size_t n = 0;
    while (n < size && text[n])
        ++n;
    return std::string(text, n);
}

} // namespace

MatchLook ReadMatchLook(CAIManager* ai)
{
    MatchLook look;
    if (!ai)
        return look;
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();
    int first[2], second[2];
    for (int s = 0; s < 2; ++s) {
        MatchLookSide& side = look.side[s];
        CTeam& team = tm->m_Team[s];
        side.teamId = team.m_iTeamID;
        side.name = CDataBase::GetTeamName(side.teamId);
        side.abbr = CDataBase::GetTeamAbbrName(side.teamId);
        const _TeamFormation* formation = device->GetTeamFormationInfo(team.m_iFormation);
        if (formation)
            side.formation = FixedText(formation->GetLabel(), sizeof(formation->entry[0]));
        const _TeamDataBase& record = team.m_TeamDataBase;
        const bool kitB = (device->m_NewMatchInfo.kit[s] & 1) != 0;
        first[s] = (kitB ? record.kitBColour : record.kitAColour) & 15;
        second[s] = (kitB ? record.kitBSecond : record.kitASecond) & 15;
        for (int member = 0; member < CTeam::kSquadSize; ++member) {
            const _PlayerDataBase& p = team.m_PlayerDataBase[member];
            std::string name = FixedText(p.name, sizeof(p.name));
            // Empty slots and repeated ids are skipped, but numbers follow the slot: slot 4 is
            // number 5 even if slot 3 was left out.
            if (name.empty() || look.FindPlayer(s, p.playerId))
                continue;
            side.squad.push_back(MatchLookPlayer{int(p.playerId), member + 1, std::move(name)});
        }
    }
    int shown[2];
    ChooseShirtColours(first, second, shown);
    for (int s = 0; s < 2; ++s) {
        const uint8_t* c = kKitColourRgb[shown[s]];
        std::memcpy(look.side[s].shirt, c, 3);
        // Dark numbers on light shirts, light ones on dark shirts.
        const int luma = (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
        // The yellow {248,210,36} has luma 201 and gets dark ink; the red {200,24,32} has 77 and
        // gets light ink.
        const uint8_t ink = luma > 150 ? 16 : 250;
        std::memset(look.side[s].text, ink, 3);
    }
    return look;
}
