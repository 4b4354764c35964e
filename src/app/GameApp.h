#pragma once
// IGameApp: the application object as the screens see it. Every game state, menu, online screen
// and the multiplayer code reach the program's long-lived services through it (GameApp()), and
// ask it to switch game states; the application shell implements it with CGame, which registers
// itself at construction. Only the shell knows the concrete class.
//
// It answers the match's questions too (IMatchHost), so the application hands itself to the AI
// manager as the match's host.

#include "app/GameState.h"
#include "match/MatchHost.h"

#include <string>

class CAIManager;
class GL3DCamera;
class CFont;
class CGraphics;
class CM3DDevice2;
class CProfile;
class CReplaySave;
class CResourceManager;
class CSoundManager;
class CMatchHistorySave;
class CTournament;
struct _TouchList;

class IGameApp : public IMatchHost {
public:
    // The folder every data and save file is opened in, ending in "/".
    virtual const char* GetApplicationPath() const = 0;

    // Game states: a request takes effect at the start of the next frame.
    virtual void SetGameState(CGameState::GameState id) = 0;
    virtual CGameState* GetCurrenState() const = 0;
    virtual CGameState::GameState GetCurrenGameState() const = 0;

    // Long-lived services; null where the program runs without one.
    virtual CResourceManager* GetResourceManager() const = 0;
    virtual CGraphics* GetGraphics() const = 0;
    virtual CFont* GetFont(int i) const = 0;
    virtual CM3DDevice2* GetM3DDevice2() const = 0;
    virtual CAIManager* GetAIManager() const = 0;
    virtual CSoundManager* GetSoundManager() const = 0;
    virtual CTournament* GetTournament() const = 0;
    virtual CProfile* GetProfile() const = 0;
    // The current screen's touch list of a layout (the touch table's, or the replay controls').
    virtual _TouchList* GetTouchList(int layout) const = 0;

    virtual int GetLanguageIndex() const = 0;
    // The language of the texts (the caller loads its text pack and fonts).
    virtual void SetLanguageIndex(int language) = 0;
    // The fonts of the current language, made again.
    virtual void InitFont() = 0;
    // Plays a film full screen until a touch, key or focus change.
    virtual void PlayCinema(const char* name) = 0;
    // Whether the next match's sides are drawn at random (the menus' flag).
    virtual bool RandomMatch() const = 0;
    virtual void SetRandomMatch(bool on) = 0;
    // The news-feed option.
    virtual bool IsNewsFeedOn() const = 0;
    // The online service's user id kept from the last login; null when there is none.
    virtual const char* GetCVLiveUID() const = 0;
    // The frame-rate factor that sets the simulation tick (20 normally; a multiplayer match
    // agrees on a shared one).
    virtual void SetFpsModify(int fps) = 0;
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    // A hidden cheat slot (0..3) is switched on.
    virtual bool IsCheatOn(int slot) const = 0;
    // One key (a list position chosen by a lifted finger) for the hidden cheat sequences.
    virtual void CheatInput(int key) = 0;
    // The developer panels' debug mode, which freezes a match under them.
    virtual bool IsDebugMode() const = 0;
    virtual void SetDebugMode(bool on) = 0;
    // The nominal frame rate (20 unless a multiplayer peer agreed on another).
    virtual int GetFpsModify() const = 0;
    // The camera-adjust option: a match under a full-screen menu keeps drawing its scene.
    virtual bool IsCameraAdjustOn() const = 0;

    // What the menus read and set.
    // The menus' 3D camera (screens that draw a model over the menu aim it).
    virtual GL3DCamera* GetGLCamera() = 0;
    // The match options the options screen edits, each applied at once: the match length 0..3,
    // the difficulty 0..4, the player switch 0..1 and the news feed.
    virtual int GetMatchTime() const = 0;
    virtual void SetMatchTime(int t) = 0;
    virtual int GetMatchLevel() const = 0;
    virtual void SetMatchLevel(int level) = 0;
    virtual void SetMatchPlayerSwitch(int v) = 0;
    virtual void SetNewsFeed(bool on) = 0;
    virtual void SetPenaltyMode(bool on) = 0;
    // The new-team unlock the save remembers (the title screen hands it to the tournament).
    virtual int GetNewTeamUnlock() const = 0;
    virtual void SetNewTeamUnlock(int value) = 0;
    // Installs a downloaded database pack as "res_new_db.pak" and reloads the database from it;
    // the pack is checked before it replaces the old one. false leaves the old pack in use.
    virtual bool InstallDatabasePack(const char* data, int length) = 0;
    // Leaves the online service (keep 1: stays logged in for an online match).
    virtual void UnInitializeCorvaneLive(int keep) = 0;
    // Opens the online login in the game's look for the GV league; once logged in the league's
    // online ranking follows.
    virtual void EnterCorvaneLiveLoginForGVLeague() = 0;
    // Opens the online service from the front end (its login, then its hub).
    virtual void EnterCorvaneLiveActive() = 0;
    // Opens the online login in the game's look for the online multiplayer hub, which takes the
    // screen back once the user is logged in.
    virtual void EnterCorvaneLiveLogin() = 0;
    // The online service as its screens reach the application. The status: 0 not in it, 1 a
    // login for the multiplayer menus, 2 entered from the front end, 3 a login for the GV league.
    virtual int GetCorvaneLiveStatus() const = 0;
    // The status back to 0: the service's screens stop running (the session's requests go on).
    virtual void ClearCorvaneLiveStatus() = 0;
    // While the online screens are shown they have the frame (input and painting).
    virtual bool IsCVLiveShown() const = 0;
    virtual void SetCVLiveShown(bool shown) = 0;
    // Leaves the online service: the game is back on the screen it was entered from.
    virtual void ExitCorvaneLive() = 0;
    // The login is done: the online multiplayer hub (menu 57) or the GV league's online ranking
    // (menu 37) takes the screen back.
    virtual void SwitchToOnlineMainMenu() = 0;
    virtual void SwitchToGVLeagueRankingMenu() = 0;
    // Keeps the online user id of the login (a copy; null forgets it).
    virtual void SetCVLiveUID(const char* uid) = 0;
    // The pointer of this frame as the screens see it (a tap shorter than a frame included).
    virtual void GetFramePointer(int& x, int& y, bool& pressed) = 0;
    // The developer panels' other switches: the player-speed option and the frame-rate display.
    virtual bool AdjustPlayerSpeed() const = 0;
    virtual void SetAdjustPlayerSpeed(bool on) = 0;
    virtual void ShowFps() = 0;
    virtual bool IsFpsShown() const = 0;
    // The online matches' history file (gvb_matchhistory.rec); null before it is opened.
    virtual CMatchHistorySave* GetMatchHistorySave() const = 0;

    // The replay controls in a match: the action of the replay touch area under the finger (-1
    // none), the stored-replay mode with its slot in the replay store, and the store itself.
    virtual int UpdateReplayTouchpad() = 0;
    virtual int GetSaveReplayValue() const = 0;
    virtual void SetSaveReplayMode(bool on, int value) = 0;
    virtual CReplaySave* GetReplaySave() const = 0;
    // Where the start kept a damaged edited database before making it again; empty when it kept
    // none.
    virtual const std::string& GetDataBaseSetAsidePath() const
    {
        static const std::string none;
        return none;
    }

protected:
    ~IGameApp() = default;
};

// The running application; null before it is made and after it is gone.
IGameApp* GameApp();
void SetGameApp(IGameApp* app);
