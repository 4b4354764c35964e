/*
 * Turns a team's match record into a block of bytes and back, and checks a stored highlight before
 * it is used. WriteTeamBlock and ReadTeamBlock walk the fields in one order with a moving offset,
 * and CheckTeamBlock follows the same order as far as the squad slots, so a field added or moved
 * in one must change in the others. CheckRecord has to come before TimeStamp, Name, TeamId and
 * Goals, which read at fixed offsets without testing pointer or size. The set-up and the ring are
 * plain memory images, tied to the record's offsets by static assertions.
 */
#include "match/ReplayRecord.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace ReplayRecord {

namespace {

// The offsets are written out as numbers, so this catches one that was not moved with its
// neighbours. The ring, for instance, starts at 750 and takes 150 x 1556 = 233400 bytes, which
// puts the write index at 234150.
static_assert(kRecordBytes == kGoals1 + 2 && kTeamBlock1 == kTeamBlock0 + kTeamBlockBytes &&
                  kWriteIndex == kRingFrames + kFrames * kFrameBytes,
              "the record's fields follow one another without gaps");

constexpr int kSquad = CTeam::kSquadSize;
constexpr int kGoalRecords = CTeam::kMaxGoalRecords;
// The sum of the fields: 40 for the counters, 78 line-up, 450 goals, 11 places, 728 score counters
// and 26 sent-off marks. It is not derived from the code below, so a new field must be added here
// by hand.
constexpr size_t kBlockUsed = 1333;
static_assert(kBlockUsed <= kTeamBlockBytes, "the team block's fields fit its size");

// Little-endian writing and reading at a moving offset.
struct Writer {
    // Moves on with each write and knows no end; the caller's buffer must hold the whole block.
    uint8_t* p = nullptr;
    void U8(int v) { *p++ = static_cast<uint8_t>(v); }
    void I16(int v)
    {
        // The low byte goes first and the sign survives as two's complement: -2 is stored as fe
        // ff.
        U8(v & 0xff);
        U8((v >> 8) & 0xff);
    }
    void I32(int32_t v)
    {
        // Shifted as unsigned, so a negative value is split into its plain bit pattern.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            U8(static_cast<int>((u >> (8 * i)) & 0xff));
    }
};

// The writer's counterpart: each call takes its bytes and moves on, so even a value nobody needs
// must be read to keep the following fields in step.
struct Reader {
    const uint8_t* p = nullptr;
    int U8() { return *p++; }
    int S8() { return static_cast<int8_t>(*p++); }
    int U16()
    {
        // Fetched in a statement of its own, because the order of two U8 calls within one
        // expression is not fixed and the bytes could change places.
        const int lo = U8();
        return lo | (U8() << 8);
    }
    // The cast brings the sign back: ff ff reads as 65535 and becomes -1.
    int S16() { return static_cast<int16_t>(U16()); }
    int32_t I32()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(U8()) << (8 * i);
        return static_cast<int32_t>(u);
    }
};

int32_t ReadI32At(const uint8_t* at)
{
    Reader r{at};
    return r.I32();
}

// Gives false in every case, so a check can record its reason and return in one statement; why may
// be null when the caller wants no text.
bool Fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

// The match-time limit of a stored goal: the end of extra time with a generous margin of added
// time; anything beyond is damage.
constexpr int32_t kLatestGoal = 1440000 + 30 * 12000;

} // namespace

void WriteTeamBlock(const CTeam& t, uint8_t* out)
{
    // Cleared first, so the unused tail does not carry leftovers of the buffer into the record.
    std::memset(out, 0, kTeamBlockBytes);
    Writer w{out};
    w.I16(t.m_iYellowCards);
    w.I32(t.m_iRedCards);
    w.I32(t.m_iGoals);
    w.I32(t.m_iShootOutGoalIndex);
    w.I32(t.m_iSubstitutions);
    w.I32(t.m_iLastCardColour);
    for (int16_t v : {t.m_iPenaltyCount, t.m_iCornerCount, t.m_iFreeKickCount, t.m_iFoulCount,
                      t.m_iOffsideCount, t.m_iShootCount, t.m_iDangerShootCount})
        w.I16(v);
    w.I32(t.m_iPossessionTime);
    for (const _SquadSlot& s : t.m_SquadSlot) {
        w.U8(s.hasPlayed);
        w.U8(s.current);
        w.U8(s.requested);
    }
    // The whole list is written, not just the goals scored, because the fields behind it have
    // fixed offsets.
    for (const _TeamGoalInfo& g : t.m_GoalInfo) {
        w.I32(g.clock);
        w.I16(g.scorerId);
        // A negative side survives the unsigned write: -1 is stored as ff, and the reader takes
        // the byte as signed.
        w.U8(g.scorerTeam);
        w.I16(g.assistId);
    }
    for (uint8_t slot : t.m_LineUpMap)
        w.U8(slot);
    for (const auto& row : t.m_ScoreInfo)
        for (int32_t v : row)
            w.I32(v);
    for (uint8_t off : t.m_bSentOff)
        w.U8(off);
}

// Walks the block without touching a team, so it serves both ReadTeamBlock and the check of a
// whole record.
bool CheckTeamBlock(const uint8_t* in, std::string* why)
{
    Reader r{in};
    const int yellow = r.S16();
    const int32_t red = r.I32();
    const int32_t goals = r.I32();
    const int32_t shootOut = r.I32();
    const int32_t subs = r.I32();
    const int32_t lastCard = r.I32();
    // Allows two yellow cards and one red for each of the 26 squad members, so 52 and 26 are the
    // highest counts accepted.
    if (yellow < 0 || yellow > 2 * kSquad || red < 0 || red > kSquad)
        return Fail(why, "card counts out of range");
    if (goals < 0 || goals > kGoalRecords)
        return Fail(why, "goal count " + std::to_string(goals) + " out of range 0.." + std::to_string(kGoalRecords));
    // An index equal to the goal count is accepted: it is the place the next goal would take, one
    // past the last goal in the list.
    if (shootOut < -1 || shootOut > goals)
        return Fail(why, "shoot-out goal index out of range");
    if (subs < 0 || subs > kSquad || lastCard < 0 || lastCard > 2)
        return Fail(why, "substitutions or last card out of range");
    for (int i = 0; i < 7; ++i)
        if (r.S16() < 0)
            return Fail(why, "a negative match statistic");
    r.I32(); // possession time: any value reads safely
    for (int i = 0; i < kSquad; ++i) {
        r.U8();
        const int current = r.U8();
        const int requested = r.U8();
        // The bytes are read unsigned, so the upper limit is the one test needed; 25 is the last
        // slot accepted.
        if (current >= kSquad || requested >= kSquad)
            return Fail(why, "line-up slot out of range");
    }
    // All the records are read to reach the squad slots behind them, but the values are tested
    // just for the goals counted. With 3 goals, records 3 to 49 may hold anything. The latest time
    // accepted is 1440000 + 360000 = 1800000.
    for (int i = 0; i < kGoalRecords; ++i) {
        const int32_t clock = r.I32();
        r.U16();
        const int side = r.S8();
        r.U16();
        if (i < goals && (clock < 0 || clock > kLatestGoal || side < 0 || side > 1))
            return Fail(why, "goal " + std::to_string(i) + " has its time or side out of range");
    }
    for (int i = 0; i < 11; ++i)
        if (r.U8() >= kSquad)
            return Fail(why, "squad slot of a place out of range");
    return true;
}

bool ReadTeamBlock(const uint8_t* in, CTeam& t, std::string* why)
{
    // The whole check runs before the first assignment, so a refused block cannot leave the team
    // half filled.
    if (!CheckTeamBlock(in, why))
        return false;
    Reader r{in};
    t.m_iYellowCards = static_cast<int16_t>(r.S16());
    t.m_iRedCards = r.I32();
    t.m_iGoals = r.I32();
    t.m_iShootOutGoalIndex = r.I32();
    t.m_iSubstitutions = r.I32();
    t.m_iLastCardColour = r.I32();
    for (int16_t* v : {&t.m_iPenaltyCount, &t.m_iCornerCount, &t.m_iFreeKickCount, &t.m_iFoulCount,
                       &t.m_iOffsideCount, &t.m_iShootCount, &t.m_iDangerShootCount})
        *v = static_cast<int16_t>(r.S16());
    t.m_iPossessionTime = r.I32();
    for (_SquadSlot& s : t.m_SquadSlot) {
        s.hasPlayed = static_cast<uint8_t>(r.U8());
        s.current = static_cast<uint8_t>(r.U8());
        s.requested = static_cast<uint8_t>(r.U8());
    }
    for (_TeamGoalInfo& g : t.m_GoalInfo) {
        g.clock = r.I32();
        // Read unsigned and cast back, so a stored ffff becomes the id -1 again.
        g.scorerId = static_cast<int16_t>(r.U16());
        g.scorerTeam = static_cast<int8_t>(r.S8());
        g.assistId = static_cast<int16_t>(r.U16());
    }
    for (uint8_t& slot : t.m_LineUpMap)
        slot = static_cast<uint8_t>(r.U8());
    for (auto& row : t.m_ScoreInfo)
        for (int32_t& v : row)
            v = r.I32();
    for (uint8_t& off : t.m_bSentOff)
        off = static_cast<uint8_t>(r.U8());
    return true;
}

bool CheckRecord(const uint8_t* record, size_t size, std::string* why)
{
    // The exact size is required before the first read, since the offsets below reach to the
    // record's last bytes.
    if (!record || size != kRecordBytes)
        return Fail(why, "a replay record is " + std::to_string(kRecordBytes) + " bytes, not " + std::to_string(size));
    const int32_t write = ReadI32At(record + kWriteIndex);
    const int32_t count = ReadI32At(record + kFrameCount);
    const int32_t pos = ReadI32At(record + kReplayPos);
    const int32_t cursor = ReadI32At(record + kCursor);
    if (write < 0 || write >= kFrames)
        return Fail(why, "ring write index " + std::to_string(write) + " out of range");
    // The count may reach 150, a full ring, while the write index and the replay position are
    // places in the ring and stop at 149.
    if (count < 0 || count > kFrames)
        return Fail(why, "ring frame count " + std::to_string(count) + " out of range");
    if (pos < 0 || pos >= kFrames)
        return Fail(why, "replay position " + std::to_string(pos) + " out of range");
    // The cursor must name a recorded frame: with 40 frames it may be 0..39, and with an empty
    // ring 0 is the one value allowed.
    if (cursor < 0 || (count > 0 ? cursor >= count : cursor != 0))
        return Fail(why, "replay cursor " + std::to_string(cursor) + " out of range");
    for (int side = 0; side < 2; ++side) {
        const uint8_t* block = record + (side ? kTeamBlock1 : kTeamBlock0);
        // Collected apart, so the message can say which side it concerns, as in "team 1 block:
        // card counts out of range".
        std::string reason;
        if (!CheckTeamBlock(block, &reason))
            return Fail(why, "team " + std::to_string(side) + " block: " + reason);
        Reader r{record + (side ? kGoals1 : kGoals0)};
        const int goals = r.S16();
        if (goals < 0 || goals > kGoalRecords)
            return Fail(why, "team " + std::to_string(side) + " goal count " + std::to_string(goals) + " out of range");
    }
    return true;
}

static_assert(std::endian::native == std::endian::little,
              "the ring's frames are copied as they lie in memory, which is the little-endian record");
// A change to this structure's size stops the build here, because it would shift each field stored
// after the set-up.
static_assert(sizeof(_NewMatchInfo) == kSetUpBytes, "the set-up is stored whole");
// The span is 234166 - 750 = 233416 bytes: 233400 of frames and four values of 4 bytes each.
static_assert(sizeof(_ReplayInfoRing) == kTeamBlock0 - kRingFrames, "the ring and its values are stored whole");

int32_t TimeStamp(const uint8_t* record) { return ReadI32At(record + kTimeStamp); }

std::string Name(const uint8_t* record, int which)
{
    const uint8_t* at = record + (which ? kAssistName : kScorerName);
    size_t n = 0;
    // Stops at the first zero or after 15 characters, so a field with no terminator in its 16
    // bytes is not read past its end.
    while (n + 1 < kNameBytes && at[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(at), n);
}

int TeamId(const uint8_t* record, int side)
{
    // The set-up lies at the very start of the record, so the member's offset in the structure is
    // also its offset here. The ids are two bytes apart, and the mask turns other side numbers
    // into 0 or 1.
    Reader r{record + offsetof(_NewMatchInfo, teamId) + 2 * size_t(side & 1)};
    return r.S16();
}

int Goals(const uint8_t* record, int side)
{
    // Takes the count stored behind the team blocks, not the one inside them; an odd side means
    // the second team.
    Reader r{record + ((side & 1) ? kGoals1 : kGoals0)};
    return r.S16();
}

} // namespace ReplayRecord
