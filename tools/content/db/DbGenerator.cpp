#include "DbGenerator.h"

#include "competition/DataBaseFile.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr uint64_t kWorldSeed = 0x474f414c56455801ull;

// Playing roles of the squad template; each has a detail position and an ability profile.
enum Role { GK, FB, CB, DM, CM, WM, AM, WG, CF, ROLE_COUNT };

struct Slot {
    Role role{};
    uint16_t bits = 0;   // main detail position
    uint16_t extra = 0;  // a second position some players of the slot also play
};

// 21 players: slots 0..10 a starting eleven in line-up order (keeper, back four, midfield four,
// two forwards), then the bench and reserves.
const Slot kSquad[kDBPlayersPerTeam] = {
    {GK, 0x0001, 0},      {FB, 0x0004, 0x0020}, {CB, 0x0008, 0x0040}, {CB, 0x0008, 0x0004},
    {FB, 0x0002, 0x0010}, {WM, 0x0100, 0x0800}, {CM, 0x0200, 0x1000}, {DM, 0x0040, 0x0200},
    {WM, 0x0080, 0x0400}, {CF, 0x2000, 0x1000}, {CF, 0x2000, 0x0800}, {GK, 0x0001, 0},
    {CB, 0x0008, 0x0002}, {FB, 0x0020, 0x0004}, {FB, 0x0010, 0x0002}, {DM, 0x0040, 0x0008},
    {AM, 0x1000, 0x0200}, {WG, 0x0800, 0x0100}, {WG, 0x0400, 0x0080}, {CF, 0x2000, 0x0400},
    {GK, 0x0001, 0},
};

// The abilities in the order a player's values are drawn, each with the record byte it goes to
// (the record keeps speed before stamina and strength).
const DB_PLAYER_ABILITY kProfileAbility[DB_ABILITY_COUNT] = {
    DB_ABILITY_ATTACK,       DB_ABILITY_DEFENCE, DB_ABILITY_STAMINA,   DB_ABILITY_STRENGTH, DB_ABILITY_SPEED,
    DB_ABILITY_BALL_CONTROL, DB_ABILITY_AGILITY, DB_ABILITY_COMPOSURE, DB_ABILITY_VISION,
};

// Offsets from the player's quality, in the order of kProfileAbility: attack, defence (keeping for
// a keeper), stamina, strength, speed, ball skill, agility, composure, vision.
const int kProfile[ROLE_COUNT][DB_ABILITY_COUNT] = {
    /* GK */ {-32, 7, -10, 0, -14, -20, 6, 1, -6},
    /* FB */ {-9, 3, 5, -2, 5, -3, 0, -1, -1},
    /* CB */ {-15, 7, 0, 6, -4, -9, -4, 2, -3},
    /* DM */ {-8, 4, 5, 3, -2, 0, -2, 1, 2},
    /* CM */ {-2, -3, 5, -1, 0, 4, 0, 1, 5},
    /* WM */ {0, -8, 3, -5, 6, 4, 2, -1, 1},
    /* AM */ {3, -11, 0, -4, 2, 7, 2, 1, 6},
    /* WG */ {3, -12, 1, -5, 8, 5, 3, -2, 0},
    /* CF */ {8, -15, -1, 4, 3, 2, 1, 0, -3},
};

// Special-skill flag 2, long shots; how far above his team's level a player's attack rating must
// stand for him to have it, and the rating that is always enough (the best teams stand so high
// that the margin would reach past the scale).
constexpr uint8_t kLongShotsFlag = 1 << 2;
constexpr int kLongShotMargin = 9;
constexpr int kLongShotRating = 95;

const int kHeightRange[ROLE_COUNT][2] = {
    {183, 197}, {170, 184}, {180, 195}, {174, 189}, {170, 186}, {165, 182}, {166, 183}, {164, 181}, {172, 193},
};

// Skin tone (0 light, 1 medium, 2 dark) and hair colour (0 black, 1 brown, 2 blond, 3 red) weights per pool.
struct Looks {
    const char* pool = nullptr;
    int skin[3] = {};
    int hair[4] = {};
};
const Looks kLooks[] = {
    {"anglo", {70, 18, 12}, {20, 45, 25, 10}},   {"italic", {60, 38, 2}, {55, 40, 5, 0}},
    {"gallic", {55, 25, 20}, {40, 45, 13, 2}},   {"iberic", {55, 40, 5}, {55, 40, 5, 0}},
    {"germanic", {75, 15, 10}, {15, 45, 35, 5}}, {"lusitan", {50, 40, 10}, {55, 40, 5, 0}},
    {"platense", {60, 38, 2}, {55, 40, 5, 0}},   {"verdemar", {25, 45, 30}, {70, 28, 2, 0}},
    {"nordic", {90, 7, 3}, {5, 30, 55, 10}},     {"slavic", {92, 7, 1}, {20, 50, 28, 2}},
    {"hellenic", {55, 43, 2}, {60, 38, 2, 0}},   {"afwest", {0, 15, 85}, {100, 0, 0, 0}},
    {"afeast", {0, 20, 80}, {100, 0, 0, 0}},     {"afnorth", {10, 80, 10}, {90, 10, 0, 0}},
    {"asianeast", {55, 45, 0}, {95, 5, 0, 0}},   {"asianwest", {25, 70, 5}, {92, 8, 0, 0}},
    {"andean", {10, 80, 10}, {92, 8, 0, 0}},
};

// Rough luminance, 0..255, to pick shirt numbers that stand out from the shirt.
int Luminance(const DbColour& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

int Weighted(DbRandom& rnd, const int* weights, int n)
{
    int total = 0;
    for (int i = 0; i < n; ++i) total += weights[i];
    int r = rnd.Range(0, total - 1);
    for (int i = 0; i < n; ++i) {
        if (r < weights[i]) return i;
        r -= weights[i];
    }
    return n - 1;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

const Looks& LooksOf(const std::string& pool)
{
    for (const Looks& l : kLooks)
        if (pool == l.pool) return l;
    return kLooks[0];
}

int NumberColour(const DbWorld& w, int shirt, int second)
{
    int ls = Luminance(w.colours[shirt]);
    if (std::abs(Luminance(w.colours[second]) - ls) >= 80) return second;
    return ls < 128 ? 0 : 1;  // white on dark shirts, black on light ones
}

struct GenPlayer {
    DBPlayerFields f{};
    std::string name;
    int quality = 0;
};

class TeamGen {
public:
    TeamGen(const DbWorld& w, const DbTeam& t, std::vector<const DbNation*> strong)
        : m_world(w), m_team(t), m_rnd(kWorldSeed ^ (uint64_t(t.id + 1) * 0x9E3779B97F4A7C15ull)),
          m_strong(std::move(strong)) {}

    bool Build(std::vector<GenPlayer>* players, uint8_t ratings[8], std::string* error);

private:
    const DbNation* PickNation(int slot);
    bool PickName(const DbNation* nation, std::string* name);

    const DbWorld& m_world;
    const DbTeam& m_team;
    DbRandom m_rnd;
    std::vector<const DbNation*> m_strong;
    std::set<std::string> m_names;
};

const DbNation* TeamGen::PickNation(int slot)
{
    const DbNation* home = m_world.FindNation(m_team.nation);
    if (!home) return m_strong[size_t(m_rnd.Range(0, int(m_strong.size()) - 1))];
    if (m_team.id < 69) return home;
    // Clubs field mostly home players; the stronger the club, the more foreigners, who come from
    // the stronger football nations.
    int foreign = 10 + (m_team.level - 60) / 2;
    if (slot == 0 || !m_rnd.Chance(foreign)) return home;
    return m_strong[size_t(m_rnd.Range(0, int(m_strong.size()) - 1))];
}

bool TeamGen::PickName(const DbNation* nation, std::string* name)
{
    const DbNamePool* pool = m_world.FindPool(nation->pool);
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::string n;
        if (!pool->single.empty() && m_rnd.Chance(30)) {
            n = pool->single[size_t(m_rnd.Range(0, int(pool->single.size()) - 1))];
        } else {
            const std::string& first = pool->first[size_t(m_rnd.Range(0, int(pool->first.size()) - 1))];
            const std::string& last = pool->last[size_t(m_rnd.Range(0, int(pool->last.size()) - 1))];
            n = first + " " + last;
            if (n.size() > size_t(kDBNameLength)) n = first.substr(0, 1) + ". " + last;
        }
        if (m_names.insert(n).second) {
            *name = n;
            return true;
        }
    }
    return false;
}

bool TeamGen::Build(std::vector<GenPlayer>* players, uint8_t ratings[8], std::string* error)
{
    const int level = m_team.level;
    int stars = level >= 84 ? 3 : level >= 80 ? 2 : level >= 75 ? 1 : level >= 70 ? m_rnd.Range(0, 1) : 0;
    bool isStar[kDBPlayersPerTeam] = {};
    while (stars > 0) {
        int s = m_rnd.Chance(12) ? 0 : m_rnd.Range(1, 10);
        if (!isStar[s]) {
            isStar[s] = true;
            --stars;
        }
    }

    players->clear();
    for (int slot = 0; slot < kDBPlayersPerTeam; ++slot) {
        const Slot& sq = kSquad[slot];
        GenPlayer p;
        const DbNation* nation = PickNation(slot);
        if (!PickName(nation, &p.name)) {
            *error = "team " + std::to_string(m_team.id) + ": cannot find 21 different names";
            return false;
        }
        std::memcpy(p.f.shortCode, nation->code.c_str(), 3);

        int age = isStar[slot] ? m_rnd.Range(23, 31) : slot <= 10 ? m_rnd.Range(21, 33) : m_rnd.Range(18, 34);
        int q;
        if (slot <= 10) q = level + m_rnd.Range(-3, 3);
        else if (slot == 20) q = level - m_rnd.Range(8, 12);
        else q = level - m_rnd.Range(3, 8);
        if (isStar[slot]) q += m_rnd.Range(6, 10);
        if (age <= 20) q -= 3;
        if (age >= 33) q -= 2;
        q = Clamp(q, 35, 96);
        p.quality = q;

        int best = 0;
        for (int i = 0; i < DB_ABILITY_COUNT; ++i) {
            int v = q + kProfile[sq.role][i] + m_rnd.Range(-4, 4) + m_rnd.Range(-2, 2);
            if (kProfileAbility[i] == DB_ABILITY_COMPOSURE) v += (age - 26) / 2;
            p.f.ability[kProfileAbility[i]] = uint8_t(Clamp(v, 10, 99));
            if (kProfile[sq.role][i] > kProfile[sq.role][best]) best = i;
        }
        if (isStar[slot]) {
            uint8_t& a = p.f.ability[kProfileAbility[best]];
            a = uint8_t(Clamp(a + 3, 10, 99));
        }

        p.f.positionBits = sq.bits;
        if (sq.extra && m_rnd.Chance(30)) p.f.positionBits |= sq.extra;

        int month = m_rnd.Range(1, 12);
        p.f.birthMonth = uint8_t(month);
        p.f.birthDay = uint8_t(m_rnd.Range(1, 28));
        p.f.birthYear7 = uint8_t(kDBBaseYear - age - (month > 9 ? 1 : 0) - 1960);

        bool leftSide = (sq.bits & (0x0004 | 0x0020 | 0x0100 | 0x0800)) != 0;
        static const int kFootLeft[3] = {30, 60, 10}, kFootRight[3] = {75, 17, 8};
        p.f.kickingSide = uint8_t(Weighted(m_rnd, leftSide ? kFootLeft : kFootRight, 3));
        static const int kStyle[ROLE_COUNT][2] = {{0, 0}, {1, 2}, {1, 1}, {1, 2}, {2, 3}, {2, 3}, {3, 3}, {3, 4}, {4, 4}};
        p.f.playStyle = uint8_t(m_rnd.Chance(50) ? kStyle[sq.role][0] : kStyle[sq.role][1]);

        const Looks& looks = LooksOf(nation->pool);
        p.f.skinTone = uint8_t(Weighted(m_rnd, looks.skin, 3));
        p.f.hairColour = uint8_t(Weighted(m_rnd, looks.hair, 4));
        static const int kHairStyle[4] = {60, 15, 10, 15};  // 2 is a shaven head
        p.f.hairStyle = uint8_t(Weighted(m_rnd, kHairStyle, 4));
        p.f.height = uint8_t(m_rnd.Range(kHeightRange[sq.role][0], kHeightRange[sq.role][1]));
        p.f.weight = uint8_t(Clamp(p.f.height - 105 + m_rnd.Range(-6, 6), 55, 99));

        // Special skills are rare: stars have a few, good players now and then one.
        int skills = isStar[slot] ? m_rnd.Range(2, 3) : q >= level + 2 ? (m_rnd.Chance(30) ? 1 : 0) : (m_rnd.Chance(8) ? 1 : 0);
        for (int k = 0; k < skills; ++k) p.f.specialSkills |= uint8_t(1 << m_rnd.Range(0, 6));
        if (age >= 29 && m_rnd.Chance(isStar[slot] ? 40 : 10)) p.f.specialSkills |= 0x80;
        // Flags 0..6 are skills with the ball at the feet (free kicks, shooting, runs, passes,
        // tricks): a keeper with one would be sent upfield to take the side's free kicks. A
        // keeper keeps only the last flag, his experience at penalties.
        if (sq.role == GK) p.f.specialSkills &= 0x80;
        // Long shots (flag 2) are the mark of a forward or attacking midfielder who finishes well:
        // the computer lets only such a player try his luck from outside the box, so a side
        // without one would shoot from close range only. Decided by his attack rating, with no
        // draw, so the rest of the database keeps its values.
        const bool attacking = sq.role == CF || sq.role == WG || sq.role == AM || sq.role == CM || sq.role == WM;
        if (attacking && p.f.ability[DB_ABILITY_ATTACK] >= std::min(level + kLongShotMargin, kLongShotRating))
            p.f.specialSkills |= kLongShotsFlag;
        if (p.f.ability[DB_ABILITY_STAMINA] >= 80 && m_rnd.Chance(8)) p.f.furtherFlag = 1;

        // Transfer value against a career budget of 500: a top star costs a few hundred.
        int price = q > 55 ? (q - 55) * (q - 55) / 6 : 1;
        if (age <= 23) price = price * 6 / 5;
        else if (age >= 33) price /= 2;
        else if (age >= 31) price = price * 7 / 10;
        p.f.price = uint16_t(Clamp(price, 1, 999));
        p.f.nameLength = uint8_t(p.name.size());
        players->push_back(p);
    }

    // The keepers are listed best first: a side picks its keeper by the sum of his abilities but
    // the last, the earlier one on a tie, so the first keeper of the roster starts whenever he is
    // fit and the second stands in for him.
    auto lineUpValue = [](const GenPlayer& p) {
        int sum = 0;
        for (int i = 0; i < DB_ABILITY_COUNT; ++i)
            if (i != DB_ABILITY_VISION) sum += p.f.ability[i];
        return sum;
    };
    std::vector<int> keepers;
    for (int slot = 0; slot < kDBPlayersPerTeam; ++slot)
        if (kSquad[slot].role == GK) keepers.push_back(slot);
    std::vector<GenPlayer> ordered;
    for (int slot : keepers) ordered.push_back((*players)[size_t(slot)]);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const GenPlayer& a, const GenPlayer& b) { return lineUpValue(a) > lineUpValue(b); });
    for (size_t k = 0; k < keepers.size(); ++k) (*players)[size_t(keepers[k])] = ordered[k];

    // The team's ratings: the overall ability as written, then its starting eleven's averages, one
    // for each axis of the team chart (ratings 1..7: attack, defence, speed, passing, shooting,
    // technique, stamina).
    auto mean = [&](int from, int to, auto value) {
        int sum = 0;
        for (int s = from; s <= to; ++s) sum += value((*players)[size_t(s)].f);
        return Clamp((sum + (to - from + 1) / 2) / (to - from + 1), 0, 99);
    };
    ratings[0] = uint8_t(level);
    ratings[1] = uint8_t(mean(5, 10, [](const DBPlayerFields& f) { return int(f.ability[DB_ABILITY_ATTACK]); }));
    ratings[2] = uint8_t(mean(1, 4, [](const DBPlayerFields& f) { return int(f.ability[DB_ABILITY_DEFENCE]); }));
    ratings[3] = uint8_t(mean(1, 10, [](const DBPlayerFields& f) { return int(f.ability[DB_ABILITY_SPEED]); }));
    ratings[4] = uint8_t(mean(5, 8, [](const DBPlayerFields& f) {
        return (f.ability[DB_ABILITY_BALL_CONTROL] + f.ability[DB_ABILITY_VISION]) / 2;
    }));
    // The forwards' shooting as the player panel rates it.
    ratings[5] = uint8_t(mean(9, 10, [](const DBPlayerFields& f) {
        return (3 * f.ability[DB_ABILITY_ATTACK] + 2 * f.ability[DB_ABILITY_BALL_CONTROL] + f.ability[DB_ABILITY_STRENGTH] + 3) / 6;
    }));
    ratings[6] = uint8_t(mean(1, 10, [](const DBPlayerFields& f) { return int(f.ability[DB_ABILITY_BALL_CONTROL]); }));
    ratings[7] = uint8_t(mean(1, 10, [](const DBPlayerFields& f) { return int(f.ability[DB_ABILITY_STAMINA]); }));
    return true;
}

}  // namespace

uint32_t DbRandom::Next()
{
    // splitmix64: integer only, the same sequence on every build.
    m_state += 0x9E3779B97F4A7C15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int DbRandom::Range(int lo, int hi)
{
    if (hi <= lo) return lo;
    return lo + int(Next() % uint32_t(hi - lo + 1));
}

bool GenerateDb(const DbWorld& world, DbOutput* out, std::string* error)
{
    *out = DbOutput();
    if (world.teams.size() != size_t(kDBAllTeamCount)) {
        *error = "the world needs 249 teams";
        return false;
    }
    // Foreign players and the unlockable teams' players come from the stronger football nations.
    std::vector<const DbNation*> strong;
    for (const DbTeam& t : world.teams)
        if (t.id < 69 && t.level >= 75) strong.push_back(world.FindNation(t.nation));

    std::vector<uint8_t> teamRecords(size_t(kDBAllTeamCount) * kDBTeamRecordSize);
    out->playerFile.assign(size_t(kDBAllPlayerCount) * kDBPlayerRecordSize, 0);
    out->playerNumber.assign(3 + kDBAllTeamCount + 1, 0);
    for (const DbTeam& t : world.teams) {
        std::vector<GenPlayer> players;
        DBTeamFields tf;
        TeamGen gen(world, t, strong);
        if (!gen.Build(&players, tf.ratings, error)) return false;
        tf.kitAColour = uint8_t(t.kitA);
        tf.kitASecond = uint8_t(t.kitASecond);
        tf.kitBColour = uint8_t(t.kitB);
        tf.kitBSecond = uint8_t(t.kitBSecond);
        tf.formation = uint8_t(t.formation);
        tf.passStyle = uint8_t(t.passStyle);
        tf.playingRegion = uint8_t(t.region);
        CDataBaseFile::PackTeam(tf, &teamRecords[size_t(t.id) * kDBTeamRecordSize]);

        for (int k = 0; k < kDBPlayersPerTeam; ++k) {
            GenPlayer& p = players[size_t(k)];
            p.f.nameOffset = uint32_t(out->nameFile.size());
            out->nameFile.insert(out->nameFile.end(), p.name.begin(), p.name.end());
            out->nameFile.push_back(0);
            size_t id = size_t(t.id) * kDBPlayersPerTeam + size_t(k);
            CDataBaseFile::PackPlayer(p.f, &out->playerFile[id * kDBPlayerRecordSize]);
        }

        // Shirt numbers: kit A in the low nibble, the change kit in the high nibble.
        out->playerNumber[size_t(3 + t.id + 1)] = uint8_t(NumberColour(world, t.kitA, t.kitASecond) |
                                                          NumberColour(world, t.kitB, t.kitBSecond) << 4);
        for (int l = 0; l < 3; ++l) {
            out->texts[l].push_back({kDbTeamNameText + t.id, t.names[l]});
            out->texts[l].push_back({kDbTeamAbbrText + t.id, t.abbr});
        }
    }
    // The table holds where each team group ends; its last entry is the number of team records.
    const std::vector<int32_t> table = {32, 40, 50, 60, 69, 89, 109, 129, 149, 167, 183, 203, 223, 246, 249};
    CDataBaseFile::WriteTeamFile(&out->teamFile, table, teamRecords.data(), kDBAllTeamCount);
    return true;
}
