#pragma once
// CRelay: a headless host of the game's own match for two players who both join it over UDP.
// It runs the multiplayer manager and its states in the host's part (link type 3: the players
// are AIDs 1 and 2, slots 0 and 1), answers both devices through one CRelayFront, builds the
// match from what the set-up states gathered when loading begins, and steps it one tick per
// 40 ms of wall clock. AID 1 plays side 0 and decides the match settings; AID 2 plays side 1.
// Nothing draws or plays sound: the animation store keeps the frame record the snapshots are
// made of, and the sound manager (without a mixer) the record of the sounds started.
//
// A session lasts while its players stay: when one falls silent or says he left, the other hears
// of it (exit info, with which of the two it was), the session ends 10 s later, or as soon as the
// other has gone too, and the relay waits for two new players. A seat held
// by an endpoint that does not play is freed: while the teams are agreed it simply takes the next
// player, later it ends the session as a player who left. Every set-up step that waits for the
// players' confirmations has a time limit, its screens' clocks and a grace (MPSetupClock): a seat
// whose game has not confirmed by then is freed, its host barred for a while, and the other
// player is told why (the exit info's reason) as the session ends.

#include "RelayFront.h"

#include "link/net/MPFrameRecord.h"

#include <cstdint>
#include <string>

class CAIManager;
class CKeypad;
class CRelayHost;
class CResFile;
class CResourceManager;
class CSoundManager;
class CTournament;
class CTouchpad;
class RelayMatchHost;
class RelaySoundGame;

struct RelayOptions {
    std::string data;          // the game folder (res.pak, res_db.pak)
    std::string bind = "127.0.0.1";
    int port = 7800;
    int matches = 0;           // stop once this many matches have ended and their session too; 0 never
    uint32_t seed = 0;         // the first match's seed; 0 takes one from the clock
    int shortPeriods = 0;      // test setting: each period starts this many seconds of play before
                               // its end, and the walk-on is skipped
    // A new seat's game must speak within seatSpeakMs, and every seat's game must send what its
    // state can use within seatIdleMs (tests shorten them).
    uint32_t seatSpeakMs = CRelayFront::kSpeakMs;
    uint32_t seatIdleMs = CRelayFront::kIdleMs;
    // Test setting: the time limit of every step that waits for the players' confirmations (0:
    // its screens' clocks and the grace).
    uint32_t stepLimitMs = 0;
};

class CRelay {
public:
    static constexpr int kStepMs = 40;
    static constexpr int kFps = 25;
    static constexpr uint32_t kSessionEndMs = 10000;
    // A step's clock stands still while the session is paused, for a pause's countdown at most.
    static constexpr uint32_t kStepPauseMs = CMultiPlayerManager3::kOtherPauseSeconds * 1000u;

    CRelay();
    ~CRelay();
    CRelay(const CRelay&) = delete;
    CRelay& operator=(const CRelay&) = delete;

    // Opens the packs and the socket; false with the reason.
    bool Start(const RelayOptions& options, std::string& why);
    // One 40 ms step at the given clock (milliseconds).
    void Step(uint32_t now);
    // Whether the relay has served the matches it was asked for.
    bool Done() const;
    int Port() const { return m_Front.Port(); }
    int MatchesEnded() const { return m_nMatchesEnded; }

    // Called by the host when both players voted to play again.
    void OnRematch() { m_bRematch = true; }
    // Called by the host when a player said he left: his seat is freed and the session ends.
    void OnPlayerLeft(int aid);

private:
    bool BuildManagers(std::string& why);
    void NewSession();
    void EndSession();
    // A seat has gone to an endpoint of the line; its game has spoken as a game (joined).
    void OnSeated(int aid);
    void OnJoined(int aid);
    // Frees the seats of endpoints that hold them without playing (see CRelayFront).
    void FreeSquattedSeats(uint32_t now);
    // Frees the seats whose games have not confirmed what the current step waits for within its
    // time limit.
    void FreeUnconfirmedSeats(uint32_t now);
    // The step whose confirmations are awaited now (its state; -1 none) and its screens' seconds:
    // the teams only once both players have been shown to each other, the line-up only before the
    // match, the result only between the periods.
    int AwaitedStep(int& seconds) const;
    // Whether the step awaits this slot's confirmation, and whether it has come.
    bool IsAwaited(int slot, bool& confirmed) const;
    // A player has left: the session ends after kSessionEndMs, or as soon as no player stays.
    void BeginSessionEnd(uint32_t now);
    // Whether a seated player is still there (neither lost nor gone).
    bool AnyPlayerStays() const;
    void BuildMatch();
    void ResetMatch();
    void StepMatch();
    void ApplySettings();
    void ShortenPeriod();
    // A restart state the session has not left for a long time is told once, with what the
    // match waits on, so that a match standing still can be read from the relay's record.
    void WatchForStall(uint32_t now);

    RelayOptions m_Options;
    CRelayFront m_Front;
    CResFile* m_pGamePack = nullptr;
    CResFile* m_pDataBasePack = nullptr;
    CResourceManager* m_pPacks = nullptr;
    CTournament* m_pDataBase = nullptr;
    RelayMatchHost* m_pMatchHost = nullptr;
    CKeypad* m_pKeypad[3] = {};
    CTouchpad* m_pTouchpad = nullptr;
    CSoundManager* m_pSound = nullptr;
    RelaySoundGame* m_pSoundGame = nullptr;
    CAIManager* m_pAI = nullptr;
    CRelayHost* m_pHost = nullptr;
    // One record for the whole run, whichever session writes it.
    MPFrameRecord m_FrameRecord;

    bool m_bSessionEnding = false;
    uint32_t m_nSessionEndAt = 0;
    bool m_bMatchBuilt = false;
    bool m_bMatchCounted = false;
    bool m_bRematch = false;
    bool m_bTap = false;
    int m_nMatchesEnded = 0;
    int m_nShortenedPeriod = 0;
    uint32_t m_nSeed = 1;
    uint32_t m_nNow = 0;
    // The step with a time limit under way: when its clock started, when it was last looked at,
    // how long the session was paused in it, and which players' confirmations it has seen.
    int m_nStep = -1;
    uint32_t m_nStepSince = 0;
    uint32_t m_nStepSeen = 0;
    uint32_t m_nStepPaused = 0;
    bool m_bStepConfirmed[2] = {};
    int m_nWatchedState = -1;
    uint32_t m_nWatchedSince = 0;
    bool m_bStallTold = false;
};
