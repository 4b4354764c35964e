/*
 * Builds a match between two computer sides without menus and covers the steps around loading it.
 * The settings go into the device's new-match record and the shared status, CDevice::NewMatch
 * turns that record into a match, and the home eleven is picked afterwards. Form, wind and
 * temperature come from the device's one seeded sequence, so the order of draws is part of the
 * result. The multiplayer readout works from two given seeds instead.
 */
#include "match/ComputerFriendly.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "match/AIManager.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/TeamManager.h"

#include <cstring>

namespace {

// Per weather: wind minimum and maximum, temperature minimum and maximum (degrees).
const signed char kWindTemp[3][4] = {{1, 4, 10, 30}, {1, 4, 5, 20}, {1, 4, -10, 0}};

} // namespace

// The first failed test gives the reason; a passing check writes null through why, so no old
// reason stays behind.
bool CheckComputerFriendly(const ComputerFriendlySettings& s, const char** why)
{
    const char* reason = nullptr;
    if (s.home < 0 || s.home >= kDBAllTeamCount || s.away < 0 || s.away >= kDBAllTeamCount)
        reason = "a team id is outside the database";
    else if (s.length < 0 || s.length > 4)
        reason = "the length must be 0..4";
    else if (s.weather < 0 || s.weather > 2)
        reason = "the weather must be 0..2";
    else if (s.night < 0 || s.night > 1)
        reason = "night must be 0 or 1";
    else if (s.speed != 1 && s.speed != 2 && s.speed != 4 && s.speed != 8)
        reason = "the speed must be 1, 2, 4 or 8";
    if (why)
        *why = reason;
    return reason == nullptr;
}

void SetUpComputerFriendly(CAIManager* ai, const ComputerFriendlySettings& s)
{
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();

    // The match's own random sequence starts here.
    device->SeedRandom(s.seed);

    // Has to follow the seeding, because the reset draws the referee's leniency from the sequence.
    // It also clears penaltiesAfterNormalTime, so that flag must be set after it.
    device->InitializeNewMatchInfo(nullptr);
    _NewMatchInfo& r = device->m_NewMatchInfo;
    r.teamId[0] = int16_t(s.home);
    r.teamId[1] = int16_t(s.away);
    r.participationMode = 2;
    r.aiType = AI_TYPE_NORMAL;
    r.matchLength = s.length;
    r.weather = s.weather;
    r.night = s.night;
    r.matchType = s.extraTime ? 1 : 0;
    r.difficulty = kComputerFriendlyDifficulty;
    // Ids from kDBTeamCount up can pass the check, but get stadium 0 without a lookup.
    r.stadium = int16_t(s.home < kDBTeamCount ? CDataBase::GetTeamHomeStadium(s.home) : 0);
    for (int side = 0; side < 2; ++side) {
        _TeamDataBase team{};
        CDataBase::LoadTeamInfo(r.teamId[side], &team);
        r.formation[side] = int16_t(team.formation);
        r.autoLineUp[side] = 1;
        // The match settings' default condition: a random form for every squad slot.
        for (int k = 0; k < CTeam::kSquadSize; ++k)
            r.lineUp[side][k][0] = uint8_t(device->Random(0, 4));
    }
    tm->m_ShareStatus.penaltiesAfterNormalTime = s.penalties ? 1 : 0;
}

void PickUnchosenHomeLineUp(CAIManager* ai)
{
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();
    if (device->m_NewMatchInfo.participationMode != 2 || !device->m_NewMatchInfo.autoLineUp[0])
        return;
    // Period 0 takes the chosen players onto the pitch at once instead of at the first stoppage.
    const int period = tm->m_ShareStatus.period;
    tm->m_ShareStatus.period = 0;
    // Without a competition ruler NewMatch picks only side 1's eleven, so side 0's is still open
    // here.
    tm->m_Team[0].SetStartingLineUp();
    tm->m_ShareStatus.period = period;
}

// Both values are drawn even when a pointer is null, so the sequence advances equally for every
// caller. Random includes both ends.
void DrawWindAndTemperature(CDevice* device, int weather, int* wind, int* temperature)
{
    const signed char* row = kWindTemp[weather >= 0 && weather < 3 ? weather : 0];
    const int w = device->Random(row[0], row[1]);
    const int t = device->Random(row[2], row[3]);
    if (wind)
        *wind = w;
    if (temperature)
        *temperature = t;
}

void WindAndTemperatureFromSeeds(int weather, int windSeed, int temperatureSeed, int* wind, int* temperature)
{
    const signed char* row = kWindTemp[weather >= 0 && weather < 3 ? weather : 0];
    // Seeds are never negative on the wire; a negative one counts from the low end all the same.
    auto into = [](int seed, int low, int high) {
        // Each table row has high above low, so span is never zero. High itself is not reached:
        // wind 1..4 gives span 3 and results 1 to 3.
        const int span = high - low;
        const int m = seed % span;
        // In snow (-10..0) a seed of -13 leaves remainder -3, which becomes 7 and gives -3
        // degrees.
        return low + (m < 0 ? m + span : m);
    };
    if (wind)
        *wind = into(windSeed, row[0], row[1]);
    if (temperature)
        *temperature = into(temperatureSeed, row[2], row[3]);
}

void PlayOutAutomaticReplay(CAIManager* ai)
{
    // At most 2 * kReplayFrames + 1 updates run; with no replay under way the function does
    // nothing.
    for (int frame = 0; ai->IsReplaying() && frame <= 2 * CAnimationStore::kReplayFrames; ++frame)
        ai->UpdateAutomaticReplay();
    if (ai->IsReplaying())
        ai->EndReplay();
}
