#include "screens/menu/CompetitionTexts.h"

#include "engine/StringInGame.h"

#include <cstdio>

namespace CompetitionTexts {

namespace {

// The competitions' names follow one another from the world championship on: the fifteen cups and
// leagues, the online league, the two careers, and (at 47 + 22) the careers' league cup.
constexpr int kFirstCompetitionName = 47;
constexpr int kLeagueCupKind = 22;
constexpr int kNoEntry = 1828;
// The league cup's stages, round by round.
const int kFinalStrs[6] = {1851, 1852, 1853, 1854, 1855, 1856};

} // namespace

int CompetitionName(int clType)
{
    if ((clType >= 0 && clType <= 17) || clType == kLeagueCupKind)
        return kFirstCompetitionName + clType;
    return kFirstCompetitionName + 15;
}

int HonourName(int kind)
{
    switch (kind) {
    case 16: return TEXT_TOP_SCORER;
    case 17: return TEXT_TOP_ASSISTANT;
    case 18: return TEXT_BEST_PLAYER;
    case 19: return TEXT_HONOUR_19;
    case 20: return TEXT_RUNNER_UP;
    case 21: return TEXT_THIRD_PLACE;
    default: return CompetitionName(kind);
    }
}

int LeagueCupStage(int stage)
{
    // A club that played no league cup keeps 255 there; a stage past the table has no text.
    return stage >= 0 && stage < 6 ? kFinalStrs[stage] : kNoEntry;
}

int NationalCupStage(int stage)
{
    switch (stage) {
    case 4: return 1853;
    case 5: return 1854;
    case 6: return 1855;
    case 7: return 1856;
    default: return 1852;
    }
}

int ChampionsCupStage(int stage)
{
    if (stage < 0 || stage == 255)
        return kNoEntry;
    if (stage <= 7)
        return 1852;
    if (stage <= 9)
        return 1853;
    if (stage <= 11)
        return 1854;
    if (stage == 12)
        return 1855;
    return 1856;
}

void SeasonLabel(char* out, size_t size, int season, bool spaced)
{
    std::snprintf(out, size, spaced ? "%d - %d" : "%d-%d", 2009 + season, 2010 + season);
}

void WinRate(char* out, size_t size, int rate, bool alwaysDecimals)
{
    if (rate < 0)
        rate = 0;
    const int whole = rate / 100, hundredths = rate % 100;
    if (hundredths > 0 || (alwaysDecimals && rate > 0))
        std::snprintf(out, size, "%d%s%02d%%", whole, StringInGame::GetText(TEXT_DECIMAL), hundredths);
    else
        std::snprintf(out, size, "%d%%", whole);
}

} // namespace CompetitionTexts
