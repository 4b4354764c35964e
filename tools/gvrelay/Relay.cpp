#include "Relay.h"

#include "link/net/MPFrameRecord.h"
#include "link/net/MPM3State.h"
#include "link/net/MPSetupClock.h"
#include "link/net/MultiPlayerManager3.h"
#include "competition/Tournament.h"
#include "engine/Keypad.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/AnimationStore.h"
#include "match/ComputerFriendly.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchHost.h"
#include "match/MatchStates.h"
#include "match/PeriodBreak.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// What the match asks of the program: a single match, no local keypad of its own (the players'
// keys arrive in keypads 1 and 2), no touch screen, no achievements.
class RelayMatchHost final : public IMatchHost {
public:
    int GetGameMode() const override { return 0; }
    void SetGameMode(int) override {}
    bool IsPenaltyMode() const override { return false; }
    bool IsSaveReplayMode() const override { return false; }
    int GetMatchPlayerSwitch() const override { return 0; }
    CMyAchievement* GetAchievement() const override { return nullptr; }
    CKeypad* GetKeypad(int i) const override { return i >= 0 && i < 3 ? keypads[i] : nullptr; }
    CTouchScreen* GetTouchScreen() const override { return nullptr; }
    CTouchpad* GetTouchpad() const override { return touchpad; }

    CKeypad* keypads[3] = {};
    CTouchpad* touchpad = nullptr;
};

// What the sound manager asks of the program: the match is on and runs (unless paused), at the
// multiplayer rate, on the host of a multiplayer link, so the sounds it starts are recorded for
// the snapshots.
class RelaySoundGame final : public ISoundGame {
public:
    int GetFpsModify() const override { return CRelay::kFps; }
    bool IsMatchStateCurrent() const override { return true; }
    bool IsStateRunning() const override { return !ai || !ai->IsPaused(); }
    int GetGameMode() const override { return 0; }
    bool IsFastForwarded() const override { return false; }
    bool IsCallerDrivenReplay() const override { return false; }
    bool IsMultiplayer() const override { return true; }
    bool IsMultiplayerHost() const override { return true; }

    const CAIManager* ai = nullptr;
};

// The manager in the host's part over the relay's front.
class CRelayHost : public CMultiPlayerManager3 {
public:
    CRelayHost(CRelay* relay, CRelayFront* front) : m_pRelay(relay), m_pFront(front)
    {
        m_iNetworkMode = NETWORK_RELAY;
        SetHost(true);
        SetOwnAID(kParentAID);
    }
    // While the teams are agreed each device's datagram carries its index after the message, and
    // the agreement shows each device the other player only once that one's game has spoken as
    // a game: until then its seat may be held by an address that only repeats what a game sent
    // first, which must not pass for an opponent.
    uint32_t SendData(const char* data, int length, int aid) override
    {
        const bool teams = GetState() == MPM3_STATE_SELECTTEAM;
        if (!teams || aid != -1 || length != CMPM3State_SelectTeam::kHostBytes ||
            MPGet16(reinterpret_cast<const uint8_t*>(data)) != unsigned(CMPM3State_SelectTeam::kMessageType))
            return m_pFront->Send(aid, data, length, teams) ? 0 : kFail;
        bool sent = false;
        for (int to = kRelayFirstAID; to <= kRelaySecondAID; ++to) {
            uint8_t copy[CMPM3State_SelectTeam::kHostBytes];
            std::memcpy(copy, data, sizeof copy);
            const int other = kRelayFirstAID + kRelaySecondAID - to;
            if (!m_pFront->IsFirm(other))
                ClearRecord(copy + kRecordsAt + kRecordBytes * (other - 1));
            sent = m_pFront->Send(to, copy, length, true) || sent;
        }
        return sent ? 0 : kFail;
    }
    void OnMsg_RestartMatch() override { m_pRelay->OnRematch(); }
    // A player whose game never confirmed what a step waited for: the other hears why.
    void Unconfirmed(int aid) { ChildGone(aid, MPM3_EXIT_UNCONFIRMED); }
    // A player said he left (slot 0 is AID 1).
    void OnMsg_PlayerLeft(unsigned short slot) override { m_pRelay->OnPlayerLeft(int(slot) + kRelayFirstAID); }
    // Every state the session passes, whether the set-up or the match moved it on.
    void OnMsg_StateEntered(int state) override
    {
        std::printf("[relay] state %d\n", state);
        std::fflush(stdout);
    }
    // Each device numbers the relay's datagrams from its own start: one line per device, keyed
    // by the number its snapshot is about to take.
    void RecordSentFrame(const _MPM3Message_P_Playing& frame) override
    {
        MPFrameRecord* frames = GetFrameRecord();
        for (int aid = kRelayFirstAID; frames && aid <= kRelaySecondAID; ++aid)
            if (m_pFront->IsJoined(aid) && !m_pFront->IsLost(aid))
                frames->Write(char('0' + aid), m_pFront->NextSequence(aid), frame);
    }

private:
    // The team agreement's two player records (valid, name, team, player), from byte 12.
    static constexpr int kRecordsAt = 12;
    static constexpr int kRecordBytes = 35;
    static_assert(kRecordsAt + 2 * kRecordBytes == CMPM3State_SelectTeam::kHostBytes, "the records end the message");
    // A record as an empty slot has it: not valid, no name, no team, no player.
    static void ClearRecord(uint8_t* record)
    {
        std::memset(record, 0, kRecordBytes);
        record[33] = uint8_t(-1);
        record[34] = 255;
    }

    CRelay* m_pRelay;
    CRelayFront* m_pFront;
};

namespace {

int Row(const uint8_t* block, int row) { return int16_t(MPGet16(block + 12 + 2 * row)); }

// The settings rows as the settings screen numbers them.
enum { ROW_TIME = 0, ROW_DIFFICULTY = 1, ROW_FORM_HOME = 3, ROW_FORM_AWAY = 4, ROW_AUTO_LINEUP = 5,
       ROW_MATCH_TYPE = 7, ROW_PENALTIES = 8, ROW_SUBSTITUTIONS = 9 };
// The stadium list: 13 grounds, the last of them covered, then "random".
constexpr int kStadiums = 13, kCoveredStadium = 12, kRandomStadium = 13;
// The form a setting names (1 best .. 5 worst); "random" (0) plays the middle form here.
int ConditionOfForm(int value) { return value >= 1 && value <= 5 ? 5 - value : 2; }

} // namespace

CRelay::CRelay() = default;

CRelay::~CRelay()
{
    if (m_pAI && m_pAI->GetDevice())
        m_pAI->GetDevice()->SetMatchLink(nullptr);
    delete m_pHost;
    delete m_pAI;
    delete m_pSound;
    delete m_pSoundGame;
    for (CKeypad* k : m_pKeypad)
        delete k;
    delete m_pTouchpad;
    delete m_pMatchHost;
    delete m_pDataBase;
    if (m_pPacks) {
        SetResourceManager(nullptr);
        StringInGame::Free();
    }
    delete m_pPacks;
    delete m_pGamePack;
    delete m_pDataBasePack;
}

bool CRelay::Start(const RelayOptions& options, std::string& why)
{
    m_Options = options;
    m_nSeed = options.seed;
    m_pGamePack = new CResFile();
    m_pDataBasePack = new CResFile();
    const std::string game = options.data + "/res.pak", db = options.data + "/res_db.pak";
    if (!m_pGamePack->Open(game.c_str())) {
        why = "no readable res.pak in " + options.data;
        return false;
    }
    if (!m_pDataBasePack->Open(db.c_str())) {
        why = "no readable res_db.pak in " + options.data;
        return false;
    }
    m_pPacks = new CResourceManager();
    m_pPacks->AddResFile(m_pGamePack, 1);
    m_pPacks->AddResFile(m_pDataBasePack, 2);
    SetResourceManager(m_pPacks);
    StringInGame::Load(LANGUAGE_ENGLISH);
    if (!BuildManagers(why))
        return false;
    if (!m_Front.Open(options.bind.c_str(), options.port, why))
        return false;
    m_Front.SetSeatTimes(options.seatSpeakMs, options.seatIdleMs);
    NewSession();
    return true;
}

bool CRelay::BuildManagers(std::string& why)
{
    m_pDataBase = new CTournament();
    if (!m_pDataBase->LoadDBFromPak()) {
        why = "the database pack holds no readable team and player files";
        return false;
    }
    m_pMatchHost = new RelayMatchHost;
    m_pTouchpad = new CTouchpad;
    for (CKeypad*& k : m_pKeypad)
        k = new CKeypad(nullptr);
    std::copy(std::begin(m_pKeypad), std::end(m_pKeypad), m_pMatchHost->keypads);
    m_pMatchHost->touchpad = m_pTouchpad;
    // Without a mixer the sound manager only keeps the record of what started.
    m_pSound = new CSoundManager;
    m_pSound->SetVolume(66);
    m_pSoundGame = new RelaySoundGame;
    m_pSound->SetGame(m_pSoundGame);
    m_pAI = new CAIManager();
    m_pAI->SetHost(m_pMatchHost);
    m_pAI->InitializeSoundManager(m_pSound);
    while (m_pAI->InitializeAIManagerByStep(nullptr) != 0) {
    }
    m_pSoundGame->ai = m_pAI;
    if (m_pAI->IsSetupFailed()) {
        why = "the formation table could not be loaded";
        return false;
    }
    if (m_pAI->GetAnimationManager()->Initialize(nullptr) != 0) {
        why = "the player animations could not be loaded";
        return false;
    }
    m_pAI->GetDevice()->SetTickTimeOffset(1000 / kFps);
    return true;
}

void CRelay::NewSession()
{
    CDevice* device = m_pAI->GetDevice();
    device->SetMatchLink(nullptr);
    delete m_pHost;
    m_pHost = new CRelayHost(this, &m_Front);
    m_pHost->SetFrameRecord(&m_FrameRecord);
    m_pHost->AttachAIManager(m_pAI);
    m_pHost->SetRemoteKeypads(m_pKeypad[1], m_pKeypad[2]);
    device->SetMatchLink(m_pHost);
    device->InitializeNewMatchInfo(nullptr);
    m_Front.Forget();
    m_Front.SetClaiming(true);
    m_bSessionEnding = false;
    m_bMatchBuilt = false;
    m_bRematch = false;
    m_nStep = -1;
    m_nStepSeen = m_nNow;
    // The devices start in the team agreement.
    m_pHost->EnterMPState(MPM3_STATE_SELECTTEAM);
    std::printf("[relay] waiting for players on port %d\n", m_Front.Port());
    std::fflush(stdout);
}

void CRelay::EndSession()
{
    ResetMatch();
    m_pAI->GetDevice()->SetMatchLink(nullptr);
    delete m_pHost;
    m_pHost = nullptr;
    m_Front.Forget();
    std::printf("[relay] session over\n");
    std::fflush(stdout);
    if (!Done())
        NewSession();
}

bool CRelay::Done() const { return m_Options.matches > 0 && m_nMatchesEnded >= m_Options.matches && !m_pHost; }

void CRelay::OnSeated(int aid)
{
    // AID 1 plays side 0, AID 2 side 1; each controls a footballer from the kick-off. Its own
    // game sees its record at once, the other player only once it is firm (CRelayHost).
    m_pHost->SetPlayerInfo("", aid);
    if (MPPlayerInfo* info = m_pHost->GetSlot(aid - 1)) {
        info->team = int8_t(aid - 1);
        info->playerNumber = 9;
    }
    m_Front.Events().Say(CRelayFront::EVENT_SEATED, m_nNow, "seat %d goes to %s, until its game speaks", aid,
                         m_Front.Describe(aid).c_str());
}

void CRelay::OnJoined(int aid)
{
    std::printf("[relay] player %d joined\n", aid);
    std::fflush(stdout);
}

void CRelay::OnPlayerLeft(int aid)
{
    // His seat is freed at once: nothing more is sent to it or taken from it. The other player
    // hears that he left (the exit info), and the session ends.
    std::printf("[relay] player %d left the match: its seat is freed\n", aid);
    std::fflush(stdout);
    m_Front.Drop(aid);
    BeginSessionEnd(m_nNow);
}

bool CRelay::AnyPlayerStays() const
{
    for (int aid = CMultiPlayerManager3::kRelayFirstAID; aid <= CMultiPlayerManager3::kRelaySecondAID; ++aid)
        if (m_Front.IsJoined(aid) && !m_Front.IsLost(aid))
            return true;
    return false;
}

void CRelay::Step(uint32_t now)
{
    m_nNow = now;
    if (!m_pHost)
        return;
    // A session winds down for a while, so the player still there hears why; once nobody is
    // left the seats are free for the next players at once.
    if (m_bSessionEnding && (now - m_nSessionEndAt >= kSessionEndMs || !AnyPlayerStays())) {
        if (!AnyPlayerStays()) {
            std::printf("[relay] both players have gone\n");
            std::fflush(stdout);
        }
        EndSession();
        return;
    }
    // A provisional seat's game is heard only once it has spoken as a game.
    m_Front.Poll(
        now, [this](int aid) { OnSeated(aid); }, [this](int aid) { OnJoined(aid); },
        [this](int aid, uint8_t* message, int length, bool firm) {
            const bool usable = m_pHost->IsStateMessage(message, length);
            if (firm)
                m_pHost->OnDataReceived(aid, message, length);
            return usable;
        });
    FreeSquattedSeats(now);
    FreeUnconfirmedSeats(now);
    const int lost = m_Front.CheckLost(now);
    for (int aid = 1; aid <= 2; ++aid)
        if (lost & (1 << (aid - 1))) {
            std::printf("[relay] player %d is silent: lost\n", aid);
            std::fflush(stdout);
            m_pHost->OnDisconnected(aid);
            BeginSessionEnd(now);
        }
    if (m_bRematch) {
        m_bRematch = false;
        ResetMatch();
        m_pHost->EnterMPState(MPM3_STATE_SELECTTEAM);
    }
    // The authority's settings are taken while its block is at hand (the state may end now).
    if (m_pHost->GetState() == MPM3_STATE_MATCHSETTING)
        ApplySettings();
    m_pHost->UpdateMPManager();
    if (m_pHost->GetState() == MPM3_STATE_LOADING && !m_bMatchBuilt)
        BuildMatch();
    if (m_bMatchBuilt)
        StepMatch();
    WatchForStall(now);
}

void CRelay::FreeSquattedSeats(uint32_t now)
{
    const int squatted = m_Front.CheckSquatted(now);
    for (int aid = 1; aid <= 2; ++aid) {
        if (!(squatted & (1 << (aid - 1))))
            continue;
        const bool firm = m_Front.IsFirm(aid);
        m_Front.Events().Say(CRelayFront::EVENT_FREED, now, "player %d (%s) %s: its seat is freed", aid,
                             m_Front.Describe(aid).c_str(),
                             firm ? "sent nothing the match could use" : "never spoke as a game");
        if (m_pHost->GetState() != MPM3_STATE_SELECTTEAM) {
            // The match has begun: the other player hears that this one left.
            m_Front.Drop(aid);
            m_pHost->OnDisconnected(aid);
            BeginSessionEnd(now);
            continue;
        }
        // While the teams are agreed the seat simply takes the next player. A seat that was never
        // firm had no say in the agreement; one that was starts it over (a fresh state: entering
        // the current one changes nothing), so that nothing its player chose or confirmed carries
        // on for the next. The other game sends its own choice again every frame.
        m_Front.Free(aid, now);
        m_pHost->ResetPlayerInfo(aid - 1);
        if (firm) {
            m_pHost->EnterMPState(MPM3_STATE_NONE);
            m_pHost->EnterMPState(MPM3_STATE_SELECTTEAM);
        }
    }
}

int CRelay::AwaitedStep(int& seconds) const
{
    const int state = m_pHost->GetState();
    // The line-up state is the pause once the match runs; the result state waits for the players
    // only between the periods.
    const bool running = state == MPM3_STATE_RESULT ? m_bMatchBuilt && !m_pAI->GetTeamManager()->CanEndMatch()
                                                    : m_pHost->IsMatchRunning();
    seconds = MPSetupClock::StateSeconds(state, running);
    if (seconds == 0)
        return -1;
    // The teams are chosen against the clock once both players have been shown to each other.
    if (state == MPM3_STATE_SELECTTEAM &&
        !(m_Front.IsFirm(CMultiPlayerManager3::kRelayFirstAID) && m_Front.IsFirm(CMultiPlayerManager3::kRelaySecondAID)))
        return -1;
    return state;
}

bool CRelay::IsAwaited(int slot, bool& confirmed) const
{
    confirmed = false;
    CMPM3State* state = m_pHost->GetCurMPState();
    if (!state)
        return false;
    // On the match server each player's side is his slot.
    switch (state->GetState()) {
    case MPM3_STATE_SELECTTEAM:
        confirmed = static_cast<CMPM3State_SelectTeam*>(state)->IsConfirmed(slot) != 0;
        return true;
    case MPM3_STATE_MATCHSETTING:
        // The first player decides the settings; the other's are not waited for.
        confirmed = static_cast<CMPM3State_MatchSetting*>(state)->IsRelayAuthorityConfirmed();
        return slot == 0;
    case MPM3_STATE_SELECTSTRIP:
        confirmed = static_cast<CMPM3State_SelectStrip*>(state)->IsConfirmed(slot) != 0;
        return true;
    case MPM3_STATE_SUBMAIN:
        confirmed = static_cast<CMPM3State_SubMain*>(state)->HostRecord(slot)[0] != 0;
        return true;
    case MPM3_STATE_LOADING:
        confirmed = static_cast<CMPM3State_Loading*>(state)->IsConfirmed(slot + CMultiPlayerManager3::kRelayFirstAID) != 0;
        return true;
    case MPM3_STATE_RESULT:
        confirmed = static_cast<CMPM3State_Result*>(state)->GetVoteA(slot) != 0;
        return true;
    default:
        return false;
    }
}

void CRelay::FreeUnconfirmedSeats(uint32_t now)
{
    const uint32_t elapsed = now - m_nStepSeen;
    m_nStepSeen = now;
    // A pause holds the step as it is (a pause in the set-up may pass through another state and
    // back, whose confirmations start again), and its clock stands still, for as long as a pause
    // is shown counting down at most: a pause that never ends does not hold a seat for ever.
    if (m_pAI->IsPaused()) {
        m_nStepPaused = std::min(m_nStepPaused + elapsed, kStepPauseMs);
        return;
    }
    int seconds = 0;
    const int step = AwaitedStep(seconds);
    if (step != m_nStep) {
        m_nStep = step;
        m_nStepSince = now;
        m_nStepPaused = 0;
        m_bStepConfirmed[0] = m_bStepConfirmed[1] = false;
    }
    if (step < 0 || m_bSessionEnding)
        return;
    // A confirmation seen once in the step counts (a state entered again after a pause has its
    // confirmations anew from the players' next messages).
    for (int slot = 0; slot < 2; ++slot) {
        bool confirmed = false;
        if (IsAwaited(slot, confirmed) && confirmed)
            m_bStepConfirmed[slot] = true;
    }
    const uint32_t limit =
        (m_Options.stepLimitMs ? m_Options.stepLimitMs : uint32_t(seconds + MPSetupClock::kGraceSeconds) * 1000) +
        m_nStepPaused;
    if (now - m_nStepSince < limit)
        return;
    bool freed = false;
    for (int aid = CMultiPlayerManager3::kRelayFirstAID; aid <= CMultiPlayerManager3::kRelaySecondAID; ++aid) {
        bool confirmed = false;
        if (!m_Front.IsFirm(aid) || m_Front.IsLost(aid) || !IsAwaited(aid - 1, confirmed) || m_bStepConfirmed[aid - 1])
            continue;
        m_Front.Events().Say(CRelayFront::EVENT_FREED, now,
                             "player %d (%s) did not confirm in state %d within %u ms: its seat is freed", aid,
                             m_Front.Describe(aid).c_str(), step, unsigned(limit));
        // Its host waits before it may queue again; the other player hears why, and the session
        // ends.
        m_Front.Bar(aid, now);
        m_Front.Drop(aid);
        m_pHost->Unconfirmed(aid);
        freed = true;
    }
    if (freed)
        BeginSessionEnd(now);
}

void CRelay::BeginSessionEnd(uint32_t now)
{
    if (m_bSessionEnding)
        return;
    m_bSessionEnding = true;
    m_nSessionEndAt = now;
    m_Front.SetClaiming(false);
}

void CRelay::WatchForStall(uint32_t now)
{
    // A restart normally lasts seconds; a human taker may take his time, but not this long.
    constexpr uint32_t kStallMs = 60000;
    const int state = m_pHost->GetState();
    if (state != m_nWatchedState) {
        m_nWatchedState = state;
        m_nWatchedSince = now;
        m_bStallTold = false;
        return;
    }
    const bool restart = state == MPM3_STATE_KICKOFF || state == MPM3_STATE_PLACEMENT || state == MPM3_STATE_PENALTY;
    if (!restart || m_bStallTold || !m_bMatchBuilt || m_pAI->IsPaused() || now - m_nWatchedSince < kStallMs)
        return;
    m_bStallTold = true;
    const _TeamShareStatus& s = m_pAI->GetTeamManager()->m_ShareStatus;
    const CPlayer* taker = s.pRestartTaker;
    const CPlayer* owner = s.pBallOwner;
    std::printf("[relay] state %d for %u s: match state %d, placement %d, %d ticks; taker %d/%d (command %d, state %d, "
                "%s); ball owner %d/%d, ball state %d",
                state, unsigned((now - m_nWatchedSince) / 1000), s.matchState, s.placementState, s.ticksInState,
                taker && taker->m_pTeam ? taker->m_pTeam->m_iSide : -1, taker ? taker->m_iIndex : -1,
                taker ? taker->m_Status.command : -1, taker ? taker->m_Status.state : -1,
                taker && taker->m_pInput ? "a player's" : "the computer's", owner && owner->m_pTeam ? owner->m_pTeam->m_iSide : -1,
                owner ? owner->m_iIndex : -1, s.pFootBall ? int(s.pFootBall->m_eState) : -1);
    CInputManager* inputs = m_pAI->GetInputManager();
    for (int i = 0; inputs && i < inputs->GetInputCount(); ++i) {
        const CInput* in = inputs->GetInput(i);
        const CPlayer* p = in ? in->GetAssociatePlayer() : nullptr;
        std::printf("; input %d: side %d, player %d, keys %x", i, in ? in->m_iTeamID : -1, p ? p->m_iIndex : -1,
                    in && in->GetKeypad() ? in->GetKeypad()->GetCurrentKeys() : 0u);
    }
    std::printf("\n");
    std::fflush(stdout);
}

void CRelay::ApplySettings()
{
    auto* state = static_cast<CMPM3State_MatchSetting*>(m_pHost->GetCurMPState());
    const uint8_t* b = state ? state->GetRelayBlock(0) : nullptr;
    if (!b)
        return;
    CDevice* device = m_pAI->GetDevice();
    _NewMatchInfo& r = device->m_NewMatchInfo;
    // Every value is taken only within its range; anything else keeps what the match had.
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (within(Row(b, ROW_TIME), 0, 3))
        r.matchLength = Row(b, ROW_TIME);
    if (within(Row(b, ROW_DIFFICULTY), 0, 4))
        r.difficulty = Row(b, ROW_DIFFICULTY);
    if (within(Row(b, ROW_MATCH_TYPE), 0, 1))
        r.matchType = Row(b, ROW_MATCH_TYPE);
    if (within(Row(b, ROW_SUBSTITUTIONS), 0, 2))
        r.substitutions = int16_t(Row(b, ROW_SUBSTITUTIONS) + 3);
    if (within(Row(b, ROW_AUTO_LINEUP), 0, 3)) {
        r.autoLineUp[0] = (Row(b, ROW_AUTO_LINEUP) & 1) ? 1 : 0;
        r.autoLineUp[1] = (Row(b, ROW_AUTO_LINEUP) & 2) ? 1 : 0;
    }
    for (int side = 0; side < 2; ++side) {
        const int form = Row(b, side == 0 ? ROW_FORM_HOME : ROW_FORM_AWAY);
        if (within(form, 0, 5))
            for (int k = 0; k < CTeam::kSquadSize; ++k)
                r.lineUp[side][k][0] = uint8_t(ConditionOfForm(form));
    }
    if (within(Row(b, ROW_PENALTIES), 0, 1))
        m_pAI->GetTeamManager()->m_ShareStatus.penaltiesAfterNormalTime = Row(b, ROW_PENALTIES);
    const int ball = MPGet16(b + 52);
    if (within(ball, 0, 5))
        r.ballType = int16_t(ball);
    // The ground: the one chosen, or the one drawn for "random"; the covered one keeps the
    // weather out.
    const int entry = MPGet16(b + 6), time = MPGet16(b + 8), weather = MPGet16(b + 10);
    const int drawnStadium = MPGet16(b + 40) % kStadiums, drawnWeather = MPGet16(b + 42) % 3,
              drawnTime = MPGet16(b + 44) % 2;
    if (within(entry, 0, kRandomStadium) && within(time, 0, 2) && within(weather, 0, 3)) {
        const int stadium = entry == kRandomStadium ? drawnStadium : entry;
        r.stadium = int16_t(stadium);
        r.weather = stadium == kCoveredStadium ? 0 : (weather == 0 ? drawnWeather : weather - 1);
        r.night = time == 0 ? drawnTime : time - 1;
    }
    if (within(b[46], 2, 50) && within(b[47], 2, 50)) {
        int wind = 0, temperature = 0;
        WindAndTemperatureFromSeeds(r.weather, b[47], b[46], &wind, &temperature);
        r.wind = uint16_t(wind);
        r.temperature = int16_t(temperature);
    }
}

void CRelay::BuildMatch()
{
    CDevice* device = m_pAI->GetDevice();
    CTeamManager* tm = m_pAI->GetTeamManager();
    if (m_nSeed == 0)
        m_nSeed = m_nNow | 1u;
    device->SeedRandom(m_nSeed++);
    _NewMatchInfo& r = device->m_NewMatchInfo;
    r.participationMode = 0;
    m_pHost->SetMatchRunning(true);
    // The match game state's loading steps, less what draws.
    tm->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
    tm->m_ShareStatus.ticksInState = 0;
    m_pAI->SetPaused(0, 0);
    m_pAI->GetInputManager()->AllocInputManagerByUserCount();
    device->NewMatch(0, 0);
    PickUnchosenHomeLineUp(m_pAI);
    device->SetTickTimeOffset(1000 / kFps);
    m_bMatchBuilt = true;
    m_bMatchCounted = false;
    m_nShortenedPeriod = 0;
    std::printf("[relay] match built: team %d v team %d, length %d\n", r.teamId[0], r.teamId[1], r.matchLength);
    std::fflush(stdout);
}

void CRelay::ResetMatch()
{
    if (!m_bMatchBuilt)
        return;
    ClearCardAndInjuryInfo(m_pAI->GetDevice());
    if (m_pAI->IsReplaying())
        m_pAI->EndReplay();
    m_pAI->SetPaused(0, 0);
    if (m_pHost)
        m_pHost->SetMatchRunning(false);
    m_pAI->GetDevice()->InitializeNewMatchInfo(nullptr);
    m_bMatchBuilt = false;
}

void CRelay::StepMatch()
{
    CAIManager* ai = m_pAI;
    CTeamManager* tm = ai->GetTeamManager();
    _TeamShareStatus& s = tm->m_ShareStatus;
    if (ai->IsPaused() || m_pHost->GetState() == MPM3_STATE_LOADING)
        return;
    if (s.matchState == MATCH_STATE_HANDOVER && s.ticksInState >= 2) {
        // The break: both devices show the statistics. The match goes on once every player still
        // there has gone on; after the final whistle the rematch vote decides (OnRematch).
        if (!m_pHost->IsCurrentMPState(MPM3_STATE_RESULT))
            return;
        auto* result = static_cast<CMPM3State_Result*>(m_pHost->GetCurMPState());
        if (tm->CanEndMatch()) {
            if (!m_bMatchCounted) {
                m_bMatchCounted = true;
                ++m_nMatchesEnded;
                std::printf("[relay] full time: %d-%d\n", tm->GetTeam(0)->m_iGoals, tm->GetTeam(1)->m_iGoals);
                std::fflush(stdout);
            }
            return;
        }
        bool all = true;
        for (int slot = 0; slot < 2; ++slot)
            if (m_pHost->GetSlot(slot)->valid && !result->GetVoteA(slot))
                all = false;
        if (all)
            StartNextPeriod(ai);
        return;
    }
    // The test setting skips the walk-on as a tap on the host would (a tap, then a release).
    if (m_Options.shortPeriods > 0 && s.matchState == MATCH_STATE_WALKON) {
        m_bTap = !m_bTap;
        m_pTouchpad->Update(160.0f, 240.0f, false);
        if (m_bTap)
            m_pTouchpad->Update(160.0f, 240.0f, true);
    }
    // Nothing shows the highlights reel or a replay here: the match goes on at once.
    if (s.matchState == MATCH_STATE_HIGHLIGHTS)
        tm->SetMatchState(MATCH_STATE_HANDOVER, nullptr, -1, -1);
    if (ai->IsReplaying()) {
        PlayOutAutomaticReplay(ai);
        return;
    }
    ai->Update();
    ShortenPeriod();
}

void CRelay::ShortenPeriod()
{
    if (m_Options.shortPeriods <= 0)
        return;
    _TeamShareStatus& s = m_pAI->GetTeamManager()->m_ShareStatus;
    static const int kPeriodEnd[5] = {0, CTeamManager::kFirstHalfEnd, CTeamManager::kSecondHalfEnd,
                                      CTeamManager::kExtraFirstEnd, CTeamManager::kExtraSecondEnd};
    if (s.matchState != MATCH_STATE_OPENPLAY || s.period < 1 || s.period > 4 || s.period == m_nShortenedPeriod ||
        s.addedTimeFlag)
        return;
    m_nShortenedPeriod = s.period;
    const int step = m_pAI->GetDevice()->GetClockStep();
    const int start = kPeriodEnd[s.period] - m_Options.shortPeriods * kFps * step;
    if (s.clock < start)
        s.clock = start;
}
