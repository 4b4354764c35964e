/*
 * Builds a match out of its separate parts and scripts the ball, taps and keys for a test. The
 * constructor hands host, camera and sound to the AI manager before running its set-up steps.
 * NewNormalMatch comes next, then KickOff for open play; the ball helpers write both the ball and
 * the shared status.
 */
#include "support/MatchWorld.h"

#include "match/player/Player.h"

namespace gvtest {

MatchWorld::MatchWorld(bool withPack, IMatchCamera* camera)
{
    TickTrace::SetEnabled(true);
    if (withPack)
        packs.Add(std::string(GV_GAME_DIR) + "/res.pak");
    touchpad = new CTouchpad;
    host.touchpad = touchpad;
    // The local input reads the main keypad; outside an application it acts as outside a match.
    keypad = new CKeypad(nullptr);
    host.keypads[0] = keypad;
    sound = new CSoundManager;
    sound->SetVolume(66);
    ai = new CAIManager;
    ai->SetHost(&host);
    ai->SetCamera(camera);
    ai->InitializeSoundManager(sound);
    while (ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
}

MatchWorld::~MatchWorld()
{
    // Deleted in the reverse order of creation, because the AI manager was handed the sound
    // manager and the host's pads.
    delete ai;
    delete sound;
    delete keypad;
    delete touchpad;
    TickTrace::SetEnabled(false);
}

void MatchWorld::NewNormalMatch(int matchLength, int matchType)
{
    Device()->InitializeNewMatchInfo(nullptr);
    Device()->m_NewMatchInfo.matchLength = matchLength;
    Device()->m_NewMatchInfo.matchType = matchType;
    Device()->NewMatch(0, 0);
}

void MatchWorld::KickOff()
{
    Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
    Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
    PlaceBall(0, 0);
    Status().pPrevBallOwner = nullptr;
}

void MatchWorld::Tap(int x, int y)
{
    // Released first, so that the press follows a release even when an earlier tap left the pad
    // down.
    touchpad->Update(float(x), float(y), false);
    touchpad->Update(float(x), float(y), true);
}

void MatchWorld::Untap() { touchpad->Update(0, 0, false), touchpad->Update(0, 0, false); }

void MatchWorld::Keys(unsigned bits)
{
    keypad->OperateKey(int(bits), true);
    keypad->Update();
}

void MatchWorld::GiveBall(CPlayer* p)
{
    // Read before the capture, which may change the owner.
    Status().pPrevBallOwner = Status().pBallOwner;
    Ball()->SetCapture(p);
    Ball()->m_Position = p->m_Status.position;
    Status().pLastKicker = p;
}

void MatchWorld::PlaceBall(int x, int z)
{
    Ball()->ReleaseCapture();
    Status().pBallOwner = nullptr;
    Ball()->m_Position = M3DXVector3(x, 0, z);
}

} // namespace gvtest
