#pragma once
// CVLiveStateFriends (screen 2): the user's friends on the online service. The list (avatars,
// countries, reputation, trophy score, state), a friend's card with its actions (reputation
// vote, play, invite, message, compare, delete), adding a friend by name, and the comparison of
// the games and trophies the user and the friend have in common. Given a name buffer it is a
// friend picker instead: a tap on a friend writes the name there and closes the screen (the
// messages screen picks a recipient this way). The friend list is the friends client's; the main
// menu fetches it before pushing the screen. The host owns it once pushed.
#include "screens/online/VLiveListDrag.h"
#include "screens/online/VLiveScreen.h"
#include "screens/online/VLiveStateTrophy.h"

#include <string>
#include <vector>

class CGLImage;
class Menu;
struct TrophyInfo;

class CVLiveStateFriends : public CVLiveScreen {
public:
    enum Page {
        PAGE_LIST = 1,
        PAGE_CARD = 2,
        PAGE_WAITING = 3,
        PAGE_DELETE = 4,
        PAGE_VOTE = 5,
        PAGE_COMPARE = 6,
        PAGE_TROPHIES = 7,
        PAGE_PLAY = 8,
        PAGE_MESSAGE = 9,
    };
    // The three scrolled lists.
    enum FriendScroll { LIST_FRIENDS = 0, LIST_GAMES = 1, LIST_TROPHIES = 2 };
    enum {
        ITEM_ADD = 1280,
        ITEM_DELETE = 1536,
        ITEM_PLAY = 1537,
        ITEM_INVITE = 1538,
        ITEM_MESSAGE = 1539,
        ITEM_COMPARE = 1540,
        ITEM_MODE_1 = 1541,
        ITEM_MODE_3 = 1542,
        // The card's avatar area as a button, so the keyboard reaches the reputation vote too.
        ITEM_REPUTATION = 1543,
        ITEM_DELETE_YES = 1792,
        ITEM_DELETE_NO = 1793,
    };
    static constexpr int kVoteGood = 5;
    static constexpr int kVoteBad = 1;
    // A timed-out avatar download is asked again this many times, this many frames apart, before
    // the friend keeps the default avatar.
    static constexpr int kAvatarRetries = 3;
    static constexpr int kAvatarRetryFrames = 30;
    // The service's time-out error code.
    static constexpr int kErrTimeout = 41;

    // pickTarget: picker mode, the buffer (16 bytes) that receives the picked name; null for the
    // friends screen itself.
    CVLiveStateFriends(CVLiveScreenHandler* host, char* pickTarget = nullptr);
    ~CVLiveStateFriends() override;

    int State() override { return CVLIVE_STATE_FRIENDS; }
    bool IsProcess() override { return m_nPage == PAGE_WAITING; }
    void SwitchState() override;
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;
    void UpdateAnimation() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void OnRequestTimeout(int function) override;
    void OnNetworkError() override;

    // The friend count changed: pictures emptied and reloaded, list 0 and its bar sized.
    void ChangeFriendCount(int count);
    // Fetches the first missing avatar (from the cache, else the service).
    void UpdateFriendAvatar();
    void ChangeOffset(int offset, FriendScroll list);
    // The vote a point of the vote panel gives.
    static int Evaluate(int x) { return x < 240 ? kVoteGood : kVoteBad; }

    // The comparison's helpers.
    static CVLiveGameInfo* GetCommonGameInfo(CVLiveGameInfo* list, int count, int gameId);
    void SortCommonGameList();
    // The Base64 text of a game-icon reply: from the third character, as long as the data less
    // its fourth field and five; false when that length is not positive or runs past the data.
    static bool GameIconText(const char* data, int length, std::string& out);

    // For tests and the drawing.
    struct Scroll {
        int count = 0, visible = 0, rowHeight = 0, top = 0, barX = 0;
        int barLength = 0, barPos = 0;
        int offset = 0;
        VLiveListDrag drag;
        int speed = 0;
    };
    int GetPage() const { return m_nPage; }
    int GetReturnPage() const { return m_nReturnPage; }
    int GetFriend() const { return m_nFriend; }
    int GetTouchedRow() const { return m_nTouched; }
    int GetVote() const { return m_nVote; }
    int GetPlayMode() const { return m_nPlayMode; }
    const Scroll& GetScroll(FriendScroll list) const { return m_scroll[list]; }
    char* NewFriendName() { return m_szNewFriend; }
    CGLImage* GetPicture(int i) const;
    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    bool AvatarsComplete() const { return m_bAvatarsComplete; }
    int GetDownloadPosition() const { return m_nDownloadPos; }
    int GetCommonCount() const { return m_nCommonCount; }
    const CVLiveGameInfo* GetCommonGame(int i) const;
    int GetEitherCount(int i) const;
    int GetTotal(int i) const;
    // The trophies of the shown common game that either player has, in list order.
    std::vector<const TrophyInfo*> ShownTrophies() const;
    Menu* GetCardMenu() const { return m_pCardMenu; }
    Menu* GetListMenu() const { return m_pListMenu; }

private:
    void LoadAllFriendAvatar();
    void AvatarFailed(bool retry);
    void ShowMessage(const char* title, const char* text, int returnPage);
    void Wait(int returnPage);
    void HandleEventList(const _event& e, FriendScroll list);
    void TapRow(FriendScroll list, int row);
    void Flick(FriendScroll list);
    void CheckNewFriend();
    void OpenCard(int row);
    void SetBar(FriendScroll list, int count);
    void FriendListArrived();
    void StartInvitation(int index);

    // The comparison.
    void StartCompare();
    void GameListArrived();
    void UserTrophiesArrived(char* data, int length);
    void GameTrophiesArrived(char* data, int length);
    void LoadGameIcon();
    void LoadTrophyIcon();
    void IconArrived(bool gameIcon, const char* data, int length);
    void OpenCommonGame(int row);
    void ClearFriendGames();

    // Drawing.
    void PaintList();
    void PaintCard();
    void PaintVote();
    void PaintPlay();
    void PaintCompare();
    void PaintCompareDetail();
    void PaintScrollBar(FriendScroll list);
    // The end of a list page: empty rows (rowFrame and the next for odd rows), the list's frame,
    // its scroll bar and the button bar.
    void FinishList(FriendScroll list, int rows, int rowFrame, int frame);
    void PaintStateLine(int state, const char* game, int iconX, int iconY, int textX, int textY, int width);
    void PaintPageUnder();
    void Dim();

    Menu* m_pListMenu = nullptr;
    Menu* m_pCardMenu = nullptr;
    Menu* m_pDeleteMenu = nullptr;
    Menu* m_pModeMenu = nullptr;
    bool m_bDownloading = false;
    int m_nDownloadPos = -1;
    bool m_bAvatarsComplete = false;
    int m_nAvatarRetries = 0;
    int m_nRetryAtFrame = -1;
    _TouchRect m_avatarArea{145, 42, 138, 72};
    int m_nVote = 0;
    bool m_bVoting = false;
    char m_szNewFriend[16] = {};
    Scroll m_scroll[3];
    int m_nPage = PAGE_LIST;
    int m_nReturnPage = PAGE_LIST;
    int m_nTouched = -1;
    int m_nFriend = -1;
    char* m_pPickTarget = nullptr;
    std::vector<CGLImage*> m_pictures;

    // The comparison's data.
    std::vector<CVLiveGameInfo*> m_ownGames;
    bool m_bOwnGamesFetched = false;
    std::vector<CVLiveGameInfo*> m_friendGames;
    std::vector<int> m_commonIds;
    std::vector<CVLiveGameInfo*> m_commonGames;
    int m_nCommonCount = 0;
    std::vector<int> m_totals;
    std::vector<int> m_eitherCounts;
    int m_nLoadingPos = 0;
    int m_nIconPos = 0;
    bool m_bTrophySideUser = true;
    bool m_bLoadingGameIcons = false;
    bool m_bLoadingTrophyIcons = false;
    char m_szCompareFriend[16] = {};

    bool m_bPlayPending = false;
    bool m_bInvitePending = false;
    bool m_bVoteSent = false;
    int m_nPlayMode = 1;
    char m_szTargetFriend[16] = {};
    int m_nLoggedPage = -1;
};
