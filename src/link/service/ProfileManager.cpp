/*
 * Requests player profiles, keeps the parsed replies and reports match starts, ends and results. A
 * profile or ranking request records where its reply belongs (m_nSlotIndex, m_nRecordsExpected,
 * m_bOwnProfile), and OnUpdateSuccess later follows these fields, so such a request is refused
 * while another is running. Match reports need no such bookkeeping; they wait in a queue that
 * Update empties as the component becomes free. Profile and signature requests publish their
 * progress through the session's status words.
 */
#include "link/service/ProfileManager.h"

#include "link/service/VXPlayerUser.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "platform/Log.h"

#include <cstdlib>
#include <cstring>


namespace {

// Sent as text in the ranking request; the order must match the period numbers 0 to 4, and the
// last entry is also the fallback.
const char* const kPeriodNames[5] = {"day", "week", "month", "year", "total"};

// Fills the rest with zeros and cuts long text, so dst always ends in a zero: a 16 byte name keeps
// at most 15 bytes. The size must be at least 1, or size - 1 would wrap around.
void CopyText(char* dst, std::size_t size, const std::string& text)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

} // namespace

// Ratings are offsets, so an emptied profile rates 1000 rather than 0.
void CPlayerProfile::ResetProfile()
{
    std::memset(name, 0, sizeof name);
    std::memset(avatar, 0, sizeof avatar);
    std::memset(country, 0, sizeof country);
    number = 0;
    std::memset(code, 0, sizeof code);
    std::memset(signature, 0, sizeof signature);
    other1 = other2 = 0;
    day = week = month = year = total = Period {};
}

int CPlayerProfile::GetTotalDisconnect() const
{
    // Avoids a division by zero for a player without matches. Otherwise the integer division drops
    // the fraction: 3 started and 2 completed give 33.
    if (total.started == 0)
        return 0;
    return (total.started - total.completed) * 100 / total.started;
}

CProfileManager::CProfileManager(COnlineSession& session, CVXPlayerObserver* observer, CVXPlayerComponent* login)
    : CVXPlayerWebComponent(session.Sockets())
    , m_session(session)
{
    // The profile pointers start as null through their member initialisers, so the Release inside
    // Initialize has nothing to delete here.
    Initialize();
    if (observer)
        RegisterObserver(observer);
    m_pLogin = login;
}

CProfileManager::~CProfileManager()
{
    Release();
}

void CProfileManager::Initialize()
{
    // Makes a second call start over without leaking. Pointers obtained earlier from GetProfile or
    // GetOtherProfile are invalid after it.
    Release();
    m_pOwn = new CPlayerProfile();
    m_pOther = new CPlayerProfile();
    for (CPlayerProfile*& slot : m_pRanking)
        slot = new CPlayerProfile();
    m_bOwnProfile = true;
    m_nRecordsExpected = 1;
    m_nSlotIndex = -1;
}

void CProfileManager::Release()
{
    delete m_pOwn;
    delete m_pOther;
    // The pointers are nulled so that a second Release, such as the destructor's, deletes nothing
    // twice, and so that GetProfile returns null.
    m_pOwn = m_pOther = nullptr;
    for (CPlayerProfile*& slot : m_pRanking) {
        delete slot;
        slot = nullptr;
    }
}

CPlayerProfile* CProfileManager::GetProfile(int index)
{
    if (index == -1)
        return m_pOwn;
    return index >= 0 && index < kRankingSlots ? m_pRanking[index] : nullptr;
}

// Called before a request is built, so that UIDText gives the id of the current login. Without a
// login component the id set earlier stays.
void CProfileManager::TakeUID()
{
    if (m_pLogin)
        SetUID(m_pLogin->GetUID());
}

bool CProfileManager::RefuseIfBusy(int function)
{
    if (!IsBusy())
        return false;
    // Refused before the reply bookkeeping changes: the running request's reply still lands
    // where it belongs.
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    Refuse(function, CVL_ERR_BUSY);
    return true;
}

int CProfileManager::SendGetMyProfile()
{
    if (RefuseIfBusy(FN_G_PROFILE))
        return 0;
    TakeUID();
    m_session.OnlineState().m_nState = COnlineState::STATE_OWN_PROFILE;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    m_bOwnProfile = true;
    m_nSlotIndex = -1;
    // Of the four records, the first goes to the own profile; the slot index then runs from -1 to
    // 0, 1 and 2, so the next three replace ranking slots 0 to 2.
    m_nRecordsExpected = 4;
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|", GFN_PROFILE, m_nGameId, UIDText());
    const int sent = SendChecked(FN_G_PROFILE, fits, r);
    // No reply will follow, so the busy state must be ended here for the menus that poll it.
    if (!sent)
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    return sent;
}

int CProfileManager::SendGetProfileByName(const char* name)
{
    if (RefuseIfBusy(FN_G_PROFILE))
        return 0;
    TakeUID();
    // Sends the first record of the reply to m_pOther, whose rating CalcRatingOffsetByMatchResult
    // later compares with the own one.
    m_bOwnProfile = false;
    m_session.OnlineState().m_nState = COnlineState::STATE_PARTNER_PROFILE;
    m_nSlotIndex = -1;
    m_nRecordsExpected = 4;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|n|%s|", GFN_PROFILE, m_nGameId, UIDText(), name ? name : "");
    const int sent = SendChecked(FN_G_PROFILE, fits, r);
    if (!sent)
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    return sent;
}

int CProfileManager::SendGetRankingProfiles(int start, int count, int period)
{
    if (RefuseIfBusy(FN_G_RANKING))
        return 0;
    TakeUID();
    // The count is held to 0..10 because it indexes m_pRanking below and tells the reply loop how
    // many records to read; 25 becomes 10.
    if (count > kRankingSlots)
        count = kRankingSlots;
    if (count < 0)
        count = 0;
    m_nSlotIndex = 0;
    m_nRecordsExpected = count;
    // Clears the requested slots at once, so an old page is not shown while waiting. Slots from
    // count on keep their contents.
    for (int i = 0; i < count; ++i)
        m_pRanking[i]->ResetProfile();
    const char* name = period >= 0 && period < 5 ? kPeriodNames[period] : kPeriodNames[4];
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|y|%s|s|%d|c|%d|", GFN_RANKING, m_nGameId, UIDText(), name, start, count);
    return SendChecked(FN_G_RANKING, fits, r);
}

// Leaves the reply bookkeeping alone, since its reply brings no profile record: OnUpdateSuccess
// passes it to the base class and then marks the process done.
int CProfileManager::SetSignature(const char* text)
{
    TakeUID();
    m_session.OnlineState().m_nState = COnlineState::STATE_SIGNATURE;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|s|%s|", GFN_SIGNATURE, m_nGameId, UIDText(), text ? text : "");
    const int sent = SendChecked(FN_G_SIGNATURE, fits, r);
    if (!sent)
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    return sent;
}

// Returns 1 for a queued request as well, so a nonzero result means accepted, not yet sent; 0
// means it was refused.
int CProfileManager::SendOrQueue(int function, const std::string& request, bool fits)
{
    if (!fits) {
        Refuse(function);
        return 0;
    }
    // A waiting queue counts even when the component is free, because a new report sent directly
    // would overtake the older ones.
    if (IsBusy() || !m_Queue.empty()) {
        if (m_Queue.size() >= kMaxQueued) {
            GV_LOG_WARN("[CProfileManager] too many match reports waiting; request %d is dropped", function);
            Refuse(function, CVL_ERR_BUSY);
            return 0;
        }
        // The text is already complete, user id included, so a later change of login does not
        // alter a waiting report.
        m_Queue.push_back(request);
        return 1;
    }
    return SendByGet(request.c_str());
}

int CProfileManager::AddStart()
{
    TakeUID();
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|c|%d|", GFN_ADD_START, m_nGameId, UIDText(), 1);
    return SendOrQueue(FN_G_ADD_START, r, fits);
}

int CProfileManager::AddEnd()
{
    TakeUID();
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|c|%d|", GFN_ADD_END, m_nGameId, UIDText(), 1);
    return SendOrQueue(FN_G_ADD_END, r, fits);
}

int CProfileManager::UploadMatchResult(int rating, int own, int opponent)
{
    TakeUID();
    std::string r;
    const bool fits =
        Append(r, "g|%d|i|%u|u|%s|r|%d|o|%d|oc|%d|d|%d", GFN_MATCH_RESULT, m_nGameId, UIDText(), rating, own, opponent, 0);
    return SendOrQueue(FN_G_MATCH_RESULT, r, fits);
}

// The goal difference, widened by 10 away from zero, is scaled by the rating gap. With ratings
// 1200 and 900, a 3:1 win gives 12 * 0.5 = 6 and a 1:3 defeat gives -6. A missing profile counts
// as 1000.
int CProfileManager::CalcRatingOffsetByMatchResult(int own, int opponent) const
{
    if (own == opponent)
        return 0;
    const int d = own - opponent;
    const int m = d > 0 ? d + 10 : d - 10;
    const float ownRating = static_cast<float>(m_pOwn ? m_pOwn->GetTotalRating() : 1000);
    const float otherRating = static_cast<float>(m_pOther ? m_pOther->GetTotalRating() : 1000);
    float f = 1.0f + (ownRating - otherRating) / -600.0f;
    // Reached from a lead of 540 points. Without this floor a lead above 600 would turn the factor
    // negative and make a win cost points.
    if (f < 0.1f)
        f = 0.1f;
    const float x = f * static_cast<float>(m);
    const int whole = static_cast<int>(x);
    // The cast cuts toward zero and the half is tested for positive values alone: 5.5 becomes 6,
    // while -5.7 becomes -5.
    return whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0);
}

int CProfileManager::SendSetMatchResult(int ownGoals, int opponentGoals)
{
    // Uses the two profiles as they stand, so the opponent's should have been fetched by name
    // before the match is reported. The local ratings are not changed.
    const int change = CalcRatingOffsetByMatchResult(ownGoals, opponentGoals);
    UploadMatchResult(change, ownGoals, opponentGoals);
    return change;
}

void CProfileManager::Update()
{
    // Runs first because it may finish the current request, which lets a waiting report go out in
    // the same call. At most one is taken per call.
    CVXPlayerWebComponent::Update();
    if (!IsBusy() && !m_Queue.empty()) {
        // Copied before the pop, which destroys the queued string that c_str would point into.
        const std::string next = m_Queue.front();
        m_Queue.pop_front();
        SendByGet(next.c_str());
    }
}

void CProfileManager::ParseProfile(const char* record, CPlayerProfile& p)
{
    // The 43 fields are six descriptive ones, five period blocks of seven, and two numbers at 41
    // and 42.
    const std::vector<std::string> f = SplitReply(record, '^', 255, 43);
    auto number = [&](std::size_t i) { return std::atoi(ReplyField(f, i).c_str()); };
    p.number = number(0);
    CopyText(p.name, sizeof p.name, ReplyField(f, 1));
    CopyText(p.country, sizeof p.country, ReplyField(f, 2));
    std::memset(p.code, 0, sizeof p.code);
    // The code fills both bytes and has no terminating zero, so it must not be used as a C string.
    std::memcpy(p.code, ReplyField(f, 3).data(), ReplyField(f, 3).size() < 2 ? ReplyField(f, 3).size() : 2);
    CopyText(p.avatar, sizeof p.avatar, ReplyField(f, 4));
    CopyText(p.signature, sizeof p.signature, ReplyField(f, 5));
    // The order of the blocks in the reply, longest period first. The month block, index 2, starts
    // at field 6 + 7 * 2 = 20, so its wins are field 22.
    CPlayerProfile::Period* blocks[5] = {&p.total, &p.year, &p.month, &p.week, &p.day};
    for (std::size_t b = 0; b < 5; ++b) {
        const std::size_t first = 6 + 7 * b;
        CPlayerProfile::Period& block = *blocks[b];
        // The reply gives wins, draws, losses; the block keeps wins, losses, draws.
        block.rating = number(first);
        block.rank = number(first + 1);
        block.wins = number(first + 2);
        block.draws = number(first + 3);
        block.losses = number(first + 4);
        block.started = number(first + 5);
        block.completed = number(first + 6);
    }
    p.other1 = number(41);
    p.other2 = number(42);
}

void CProfileManager::OnUpdateSuccess(int id)
{
    if (id == FN_G_PROFILE || id == FN_G_RANKING) {
        // Reads at least one record, even if none was asked for.
        const int repeats = m_nRecordsExpected > 0 ? m_nRecordsExpected : 1;
        char record[2048];
        for (int k = 0; k < repeats; ++k) {
            CPlayerProfile* target = nullptr;
            if (m_nSlotIndex == -1)
                target = m_bOwnProfile ? m_pOwn : m_pOther;
            else if (m_nSlotIndex >= 0 && m_nSlotIndex < kRankingSlots)
                target = m_pRanking[m_nSlotIndex];
            if (!target)
                break;
            // Emptied before the record is read, so an empty record leaves a blank profile instead
            // of the previous player's data.
            target->ResetProfile();
            GetNextResponseToken(record, sizeof record);
            if (record[0])
                ParseProfile(record, *target);
            // Moves on to the next slot and stops after the last one; from -1 it steps to slot 0.
            if (m_nSlotIndex < kRankingSlots - 1)
                ++m_nSlotIndex;
            else
                break;
        }
    } else {
        CVXPlayerWebComponent::OnUpdateSuccess(id);
    }
    // Ranking and match report replies do not touch the process state, which may belong to another
    // operation of the session by then.
    if (id == FN_G_PROFILE || id == FN_G_SIGNATURE)
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
}

void CProfileManager::OnUpdateFailure(int id)
{
    // Applies to any function id, so a failed ranking request or match report shows as failed too.
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    CVXPlayerWebComponent::OnUpdateFailure(id);
}
