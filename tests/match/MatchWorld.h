#pragma once
// A match world for the match core's tests: the application object with its camera, a sound
// manager, the built game pack (for "form.bin") and an AI manager taken through its ten set-up
// steps. Nothing is ever kicked by a real ball or moved by a real team: tests script the ball
// and advance set pieces themselves, as the set-piece pools would.
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/InputManager.h"
#include "match/TickTrace.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "shell/Game.h"
#include "shell/Global.h"
#include "support/TestPacks.h"

#include <cstdlib>

namespace gvtest {

class MatchWorld {
public:
    explicit MatchWorld(bool withPack = true)
    {
        TickTrace::SetEnabled(true);
        if (withPack)
            packs.Add(std::string(GV_GAME_DIR) + "/res.pak");
        game = new CGame;
        global = new CGlobal(game);
        SetGlobal(global);
        camera = new CGVCamera;
        game->SetGVCamera(camera);
        touchpad = new CTouchpad;
        game->SetTouchpad(touchpad);
        // The local input reads the main keypad.
        keypad = new CKeypad(game);
        game->SetKeypad(0, keypad);
        sound = new CSoundManager;
        sound->SetVolume(66);
        ai = new CAIManager;
        ai->SetHost(game);
        ai->SetCamera(camera);
        ai->InitializeSoundManager(sound);
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
    }
    // The application object owns the camera, the touchpad and the keypad handed to it.
    ~MatchWorld()
    {
        delete ai;
        delete sound;
        delete game;
        SetGlobal(nullptr);
        delete global;
        TickTrace::SetEnabled(false);
    }
    MatchWorld(const MatchWorld&) = delete;
    MatchWorld& operator=(const MatchWorld&) = delete;

    CDevice* Device() { return ai->GetDevice(); }
    CTeamManager* Flow() { return ai->GetTeamManager(); }
    _TeamShareStatus& Status() { return ai->GetTeamManager()->m_ShareStatus; }
    CTeam* Team(int side) { return ai->GetTeamManager()->GetTeam(side); }
    CFootBall* Ball() { return ai->GetFootBall(); }

    // A normal single match: walk-on, first half, ball on the centre spot.
    void NewNormalMatch(int matchLength = 0, int matchType = 0)
    {
        Device()->InitializeNewMatchInfo(nullptr);
        Device()->m_NewMatchInfo.matchLength = matchLength;
        Device()->m_NewMatchInfo.matchType = matchType;
        Device()->NewMatch(0, 0);
    }
    // From the walk-on to open play: the entrance pool ends its scene, the kick-off is taken and
    // the ball lies loose on the centre spot, nobody having played it yet.
    void KickOff()
    {
        Flow()->SetPlacementState(PLACEMENT_STATE_RESTART);
        Flow()->SetMatchState(MATCH_STATE_OPENPLAY, nullptr, -1, -1);
        PlaceBall(0, 0);
        Status().pPrevBallOwner = nullptr;
    }
    // One tap of the touch pad, seen by the next update.
    void Tap(int x, int y)
    {
        touchpad->Update(float(x), float(y), false);
        touchpad->Update(float(x), float(y), true);
    }
    void Untap() { touchpad->Update(0, 0, false), touchpad->Update(0, 0, false); }
    // One frame of held key bits on the main keypad, as the touch screen leaves them.
    void Keys(unsigned bits)
    {
        keypad->OperateKey(int(bits), true);
        keypad->Update();
    }
    // The ball held by a player, as the ball's capture leaves it.
    void GiveBall(CPlayer* p)
    {
        Status().pPrevBallOwner = Status().pBallOwner;
        Ball()->SetCapture(p);
        Ball()->m_Position = p->m_Status.position;
        Status().pLastKicker = p;
    }
    void PlaceBall(int x, int z)
    {
        Ball()->ReleaseCapture();
        Status().pBallOwner = nullptr;
        Ball()->m_Position = M3DXVector3(x, 0, z);
    }

    GamePacks packs;
    CGame* game;
    CGlobal* global;
    CGVCamera* camera;
    CTouchpad* touchpad;
    CKeypad* keypad;
    CSoundManager* sound;
    CAIManager* ai;
};

} // namespace gvtest
