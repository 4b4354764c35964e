#pragma once
// CMatchRunner: plays whole computer-against-computer matches without a window and without the
// application. On a game folder's packs it builds what a match needs and nothing else (the
// database, the English texts for names, the AI manager with its match managers and a plain
// animation store), sets up each match as the match game state does, steps the AI manager with
// a fixed tick and no frame pacing, and does itself what the screens do between periods and at
// the end: ends automatic replays, skips the highlights reel, continues after the statistics
// screen and hands the result over. Nothing is written to the game folder. The tool's main and
// the tests own one runner for all their matches; every tick goes into the caller's
// CMatchRecording.

#include "MatchRecording.h"
#include "match/ComputerFriendly.h"

#include <cstdint>
#include <memory>
#include <string>

class CAIManager;
class CPlayerActionSets;
class CResFile;
class CResourceManager;
class CTournament;

// The runner plays computer-against-computer friendlies as the game sets them up.
struct MatchSettings : ComputerFriendlySettings {};

class CMatchRunner {
public:
    // The match logic's step per tick.
    static constexpr int kTickOffset = 50;
    // Both computer sides play at this difficulty.
    static constexpr int kDifficulty = kComputerFriendlyDifficulty;

    CMatchRunner() = default;
    ~CMatchRunner();
    CMatchRunner(const CMatchRunner&) = delete;
    CMatchRunner& operator=(const CMatchRunner&) = delete;

    // Opens the packs of dataDir and builds the match; false (see Error) when it cannot.
    bool Start(const std::string& dataDir);
    const std::string& Error() const { return m_error; }
    // The match's AI manager; null before a successful Start.
    CAIManager* AIManager() const { return m_pAIManager; }

    // Builds the match afresh when a match has been played on it; Play does this itself, a caller
    // timing matches can do it beforehand. False (see Error) when it cannot.
    bool PrepareNextMatch();
    // Whether a team id can play (a team of the database).
    static bool IsValidTeam(int id);
    // Plays one match to its end into the recording; false (see Error) when the settings are
    // refused or the match stalled.
    bool Play(const MatchSettings& settings, CMatchRecording& recording);

private:
    // Builds the database and the match managers on the open packs.
    bool Launch();
    // Deletes the match managers and the database (the packs stay open).
    void Shutdown();
    void ClosePacks();
    void SetUpMatch(const MatchSettings& settings);
    // One frame of the match game state; false once the match is over.
    bool RunFrame(CMatchRecording& recording);
    // The statistics screen's continue: the next period, or the hand-over at the end.
    bool ContinueAfterPeriod(CMatchRecording& recording);
    static int TickLimit(const MatchSettings& settings);

    std::string m_error;
    // The match is built; a match has been played on it.
    bool m_bReady = false;
    bool m_bUsed = false;
    CResFile* m_pGamePack = nullptr;
    CResFile* m_pDataBasePack = nullptr;
    CResourceManager* m_pPacks = nullptr;
    CResourceManager* m_pPreviousPacks = nullptr;
    CTournament* m_pDataBase = nullptr;
    CAIManager* m_pAIManager = nullptr;
    // The player actions of the open packs, parsed for the first match and taken by every
    // match's store: nothing a match does writes into them.
    std::shared_ptr<const CPlayerActionSets> m_pActions;
};
