#pragma once
// CVLiveStateTrophy: the online service's trophy screen (screen 9). It shows the trophies the user
// has won in each game the account has played: a carousel of game covers, each holding the game's
// trophy grid (trophies won with their icons, the others locked), and a card for one trophy. The
// main menu pushes it once the user's game list has arrived; it then fetches, one request at a
// time, the game icons, the user's trophies per game, each game's full list and the icons of the
// trophies won, keeping the pictures in the online data folder. The trophy lists are read by the
// service's parser (link/service/TrophyList.h).
#include "link/service/TrophyList.h"
#include "screens/online/VLiveScreen.h"

#include <vector>

class CGLImage;

// One game of a player, or one common game: its name, id, the player's trophy score from the
// game list, its icon and a trophy list (the player's won trophies, or a game's complete list).
// Owns its icon and list.
class CVLiveGameInfo {
public:
    CVLiveGameInfo() = default;
    ~CVLiveGameInfo();
    CVLiveGameInfo(const CVLiveGameInfo&) = delete;
    CVLiveGameInfo& operator=(const CVLiveGameInfo&) = delete;

    // Replaces the trophy list (taking the new one).
    void SetTrophies(TrophyInfo* list, int count);
    // Replaces the icon (taking the new one).
    void SetIcon(CGLImage* icon);

    char name[64] = {};
    int gameId = 0;
    int score = 0;
    CGLImage* icon = nullptr;
    TrophyInfo* trophies = nullptr;
    int trophyCount = 0;    // entries of the trophy list
};

class CVLiveStateTrophy : public CVLiveScreen {
public:
    // Covers lie this far apart in the carousel.
    static constexpr int kCoverStep = 120;
    enum View { VIEW_CAROUSEL = 1, VIEW_DETAIL = 2 };
    // The loading chain's stages.
    enum Stage { STAGE_GAME_ICONS, STAGE_OWN_LISTS, STAGE_FULL_LISTS, STAGE_TROPHY_ICONS, STAGE_DONE };

    explicit CVLiveStateTrophy(CVLiveScreenHandler* host);
    ~CVLiveStateTrophy() override;

    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_TROPHY; }
    bool IsProcess() override { return false; }
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;
    void UpdateAnimation() override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    // Whether id is among the first count entries of a list.
    static bool HasTheTrophy(const TrophyInfo* list, int count, int id);
    // The trophy rows of a game: its full list's count / 3, rounded up.
    int GetPageLines(int game) const;
    // The game shown in the middle for a carousel position (a multiple of kCoverStep).
    static int GameAt(int position);
    // The trophy index a tap on the middle cover chooses (-1 none), with the game's scroll offset.
    static int TrophyAt(int x, int y, int scroll);

    int GetView() const { return m_nView; }
    int GetGameCount() const { return static_cast<int>(m_games.size()); }
    const CVLiveGameInfo& GetGame(int i) const { return *m_games[std::size_t(i)]; }
    const CVLiveGameInfo& GetFullList(int i) const { return *m_full[std::size_t(i)]; }
    int GetCurrentGame() const { return m_nCurGame; }
    int GetChosenTrophy() const { return m_nChosen; }
    int GetPosition() const { return m_nPosition; }
    int GetScroll(int game) const { return m_scroll[std::size_t(game)]; }
    Stage GetStage() const { return m_nStage; }
    int GetCursor() const { return m_nCursor; }

private:
    // Sends the next request of the chain, or takes what the cache holds and goes on; stops
    // once a request is on its way.
    void Advance();
    void Next();
    bool Owns(int game, int trophyId) const;
    void Choose(int trophy);
    void SetPosition(int position);
    void ClampScroll(int game);
    void FollowCursor();
    void PaintCover(int game, int e, bool middle);
    void PaintDetail();
    void PaintWaiting(int x, int y);

    int m_nView = VIEW_CAROUSEL;
    std::vector<int> m_scroll;
    int m_nCurGame = 0;
    int m_nChosen = -1;
    // The user's games with their own trophies, and each game's full list.
    std::vector<CVLiveGameInfo*> m_games;
    std::vector<CVLiveGameInfo*> m_full;
    Stage m_nStage = STAGE_GAME_ICONS;
    int m_nGameCursor = 0;
    int m_nTrophyCursor = 0;
    bool m_bWaiting = false;
    bool m_bStarted = false;
    // Touch.
    int m_nDownX = 0, m_nDownY = 0, m_nLastY = 0;
    bool m_bTouch = false;
    bool m_bTap = false;
    bool m_bHDrag = false;
    int m_nDrag = 0;
    bool m_bVDrag = false;
    int m_nPosition = 0;
    // The keyboard's trophy (-1 none).
    int m_nCursor = -1;
    // What the log last said.
    int m_nLoggedView = 0;
    bool m_bLoggedDone = false;
};
