/*
 * Brings a match to open play with uniform squads, then lets a test move players, ball and time by
 * hand. The constructor writes the player records after NewMatch, recomputes the starters'
 * statistics from them once the ball is loose, and seeds the random sequence last. The helpers
 * change match data directly, and Tick runs the AI manager on what they left.
 */
#include "support/PlayerWorld.h"

#include "engine/Touchpad.h"
#include "match/VectorHelper.h"

#include <cstdlib>

namespace gvtest {

PlayerWorld::PlayerWorld(int difficulty, IMatchCamera* camera)
{
    packs.Add(std::string(GV_GAME_DIR) + "/res.pak");
    touchpad = new CTouchpad;
    host.touchpad = touchpad;
    sound = new CSoundManager;
    ai = new CAIManager;
    ai->SetHost(&host);
    ai->SetCamera(camera);
    ai->InitializeSoundManager(sound);
    while (ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
    // A failed load does not stop the set-up; AnimationsLoaded passes the result on to the test.
    m_animationsLoaded = Animation()->Initialize(nullptr) == 0;

    CDevice* device = Device();
    device->InitializeNewMatchInfo(nullptr);
    device->NewMatch(0, 0);
    device->m_NewMatchInfo.difficulty = difficulty;

    for (int side = 0; side < 2; ++side) {
        CTeam* team = Team(side);
        // The tests give the commands: the team AI stays out of it.
        team->m_bSuspendAI = 1;
        for (int m = 0; m < CTeam::kSquadSize; ++m) {
            _PlayerDataBase& r = team->m_PlayerDataBase[m];
            // Side 0 counts from 1000 and side 1 from 1100, so member 5 of side 1 gets 1105.
            r.playerId = static_cast<uint16_t>(1000 + 100 * side + m);
            for (uint8_t& a : r.ability)
                a = kAbility;
            r.height = 180;
            r.weight = 75;
            r.age = 26;
            r.positionBits = 0xFFFF;
        }
        team->BackupPlayerAbility();
    }
    Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    // The kick-off placement handed its kicker the ball: play starts with it loose on the centre
    // spot, nobody having played it yet.
    if (CPlayer* owner = Status().pBallOwner)
        owner->LoseBall();
    PlaceBall(0, 0);
    Status().pPrevBallOwner = nullptr;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i)
            Player(side, i)->ApplyPlayerStatistics();
    // Every test starts from the same random sequence, however many numbers the set-up drew.
    Device()->SeedRandom(1);
}

PlayerWorld::~PlayerWorld()
{
    delete ai;
    delete sound;
    delete touchpad;
}

void PlayerWorld::Tick(int n)
{
    for (int i = 0; i < n; ++i)
        ai->Update();
}

void PlayerWorld::SetAbility(CPlayer* p, int k, int value)
{
    // Database byte of each working base ability.
    static const int kRecordByte[9] = {0, 3, 4, 5, 6, 1, 2, 7, 8};
    // The record keeps the abilities in another order: k 1 writes byte 3 and k 5 writes byte 1.
    p->m_pDataBase->ability[kRecordByte[k]] = static_cast<uint8_t>(value);
    p->ApplyPlayerStatistics();
}

void PlayerWorld::Place(CPlayer* p, int x, int z, int direction)
{
    _PlayerStatus& st = p->m_Status;
    // Previous position and destination move too, so he neither seems to come from his old place
    // nor has a way to go.
    st.position = st.prevPosition = st.destination = M3DXVector3(x, 0, z);
    // The mask wraps the number into sixteen sectors: 17 becomes 1 and -1 becomes 15.
    st.direction = static_cast<uint16_t>(direction & 15);
    st.facing = static_cast<int16_t>(CVectorHelper::DegreeFromDir(direction & 15));
    st.velocity = M3DXVector3();
    st.targetSpeed = st.speed = 0;
    p->m_pCurrentCommand = nullptr;
    p->m_pCurrentState = nullptr;
}

void PlayerWorld::ClearPitchBut(std::initializer_list<CPlayer*> keep)
{
    // Counts the players sent away, so kept ones leave no gap. Slots go in pairs sharing an x, on
    // opposite sides of the pitch: slot 5 stands at x -120000 + 12000 * 2 = -96000, z 87000.
    int slot = 0;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = Player(side, i);
            bool kept = false;
            for (CPlayer* k : keep)
                kept = kept || k == p;
            if (kept)
                continue;
            // Beyond the touchline, outside the shove grid, and out of play.
            Place(p, -120000 + 12000 * (slot / 2), slot % 2 ? 87000 : -87000, 0);
            p->SetAvailable(0);
            ++slot;
        }
}

void PlayerWorld::PlaceBall(int x, int z)
{
    Ball()->ReleaseCapture();
    Status().pBallOwner = nullptr;
    Ball()->m_Position = M3DXVector3(x, 0, z);
}

void PlayerWorld::GiveBall(CPlayer* p)
{
    Status().pPrevBallOwner = Status().pBallOwner;
    Ball()->SetCapture(p);
    Ball()->m_Position = p->m_Status.position;
    Status().pLastKicker = p;
}

void PlayerWorld::GiveBallAtFeet(CPlayer* p, int ahead)
{
    // Unlike GiveBall, this leaves the ball uncaptured, so the owner and both teams' possession
    // marks are written by hand below.
    Ball()->ReleaseCapture();
    Ball()->PutDownFootball(0, 0);
    const _PlayerStatus& st = p->m_Status;
    Ball()->m_Position = st.position + CVectorHelper::Vec3FromDirAndLen(ahead, st.direction & 15);
    Ball()->m_PrevPosition = Ball()->m_Position;
    Status().pPrevBallOwner = Status().pBallOwner;
    Status().pBallOwner = p;
    Status().pLastKicker = p;
    p->m_pTeam->m_iInPossession = 1;
    p->m_pOpTeam->m_iInPossession = -1;
}

} // namespace gvtest
