#pragma once
// CVLiveStateMessage (screen 8): the user's mailbox on the online service. The inbox and the
// box of sent messages, reading a message (a link in it is underlined, never opened), answering
// or deleting it, adding its sender as a friend, answering a friend request, and writing a
// message to a user typed by name or picked from the friend list. It shows the message client's
// header list and last body; titles and bodies of user messages travel as Base64 text and are
// shown decoded. Given a recipient it opens on the writing page and closes once the message is
// sent (the friends screen writes to a friend this way). The host owns it once pushed.
#include "screens/online/VLiveListDrag.h"
#include "screens/online/VLiveScreen.h"

#include <string>
#include <vector>

class Menu;

class CVLiveStateMessage : public CVLiveScreen {
public:
    enum Page { PAGE_INBOX = 0, PAGE_READ = 1, PAGE_WRITE = 2, PAGE_SENT = 3, PAGE_WAITING = 4, PAGE_MESSAGE = 5 };
    enum {
        ITEM_WRITE = 2048,
        ITEM_DELETE = 2049,
        ITEM_REFRESH = 2052,
        ITEM_SENT_BOX = 2053,
        ITEM_ANSWER = 2304,
        ITEM_DELETE_READ = 2305,
        ITEM_ADD_SENDER = 2306,
        ITEM_PICK = 2817,
        ITEM_DIALOG_LEFT = 1793,
        ITEM_DIALOG_RIGHT = 1792,
    };
    static constexpr int kMaxBody = 179;
    static constexpr int kMaxTitle = 31;
    static constexpr int kRowHeight = 47;
    static constexpr int kListTop = 58;
    static constexpr int kListHeight = 188;

    // recipient: the user to write to (the screen opens on the writing page and closes once the
    // message went); null opens the inbox. Not owned: it must outlive the screen.
    CVLiveStateMessage(CVLiveScreenHandler* host, char* recipient = nullptr);
    ~CVLiveStateMessage() override;

    int State() override { return CVLIVE_STATE_MESSAGE; }
    bool IsProcess() override { return m_nPage == PAGE_WAITING; }
    void SwitchState() override {}
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;
    void UpdateAnimation() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    // Unread rows of the client's list.
    int GetNewMsgCount() const;
    // The first "http://" (any case) followed by at least one more character: its start, and
    // the end at the first carriage return, line feed, tab or space after it (or the text's
    // end); both -1 when there is none.
    static void checkHttpLink(const char* text, int& start, int& end);
    // A message's title: the body's first 31 characters at most, cut at its first line feed.
    static std::string TitleFromBody(const char* body);

    void ChangeOffset(int value);
    void ChangeMsgBoxOffset(int value, int lines, int visible, int area);

    int GetPage() const { return m_nPage; }
    int GetReturnPage() const { return m_nReturnPage; }
    int GetSelected() const { return m_nSelected; }
    int GetOffset() const { return m_nOffset; }
    int GetBarLength() const { return m_nBarLength; }
    int GetBarPosition() const { return m_nBarPos; }
    const char* GetRecipient() const { return m_szRecipient; }
    char* Recipient() { return m_szRecipient; }
    char* Body() { return m_szBody; }
    const char* GetTitle() const { return m_szTitle; }
    // The decoded title of row i ("" outside the list).
    const char* RowTitle(int i) const;
    // The body being read, decoded.
    const char* GetReadBody() const { return m_strBody.c_str(); }
    int GetLinkStart() const { return m_nLinkStart; }
    int GetLinkEnd() const { return m_nLinkEnd; }
    bool IsDialog() const { return m_bDialog; }
    bool IsReadingSent() const { return m_bReadingSent; }
    Menu* GetReadMenu() const { return m_pReadMenu; }
    Menu* GetDialogMenu() const { return m_pDialogMenu; }
    Menu* GetInboxMenu() const { return m_pInboxMenu; }

private:
    void Wait(int returnPage);
    void ShowMessage(const char* title, const char* text, int returnPage);
    void AskDelete();
    void StartWriting(const char* recipient);
    void Send();
    void RefreshInbox(int returnPage);
    void RefreshSent(int returnPage);
    void TapRow(int row);
    void OpenSelected();
    void CloseMessageBox();
    void Back();
    void DecodeTitles();
    void SetSelectionAfterRefresh();
    void LayoutLink();
    int ListCount() const;
    Menu* PageMenu() const;

    void PaintList(bool inbox);
    // The page, its panel, the text field given and the sender's or recipient's label.
    void PaintSheet(int fieldFrame, int labelBase);
    void PaintRead();
    void PaintWrite();
    void PaintUnder(int page);
    void PaintHScoreBar(int trackFrame, int x, int top, int lines, int visible, int area);

    int m_nPage = PAGE_INBOX;
    int m_nReturnPage = PAGE_INBOX;
    int m_nSelected = -1;
    char m_szRecipient[16] = {};
    char* m_pPreset = nullptr;
    char m_szTitle[kMaxTitle + 1] = {};
    char m_szBody[kMaxBody + 1] = {};
    int m_nBarLength = 0, m_nBarPos = 0;
    int m_nOffset = 0;
    VLiveListDrag m_drag;
    int m_nSpeed = 0;
    bool m_bDialog = false;
    Menu* m_pInboxMenu = nullptr;
    Menu* m_pReadMenu = nullptr;
    Menu* m_pWriteMenu = nullptr;
    Menu* m_pDialogMenu = nullptr;
    Menu* m_pSentMenu = nullptr;
    bool m_bDeletePending = false;
    bool m_bSentNotice = false;
    bool m_bReadAfterRefresh = false;
    bool m_bReadingSent = false;
    bool m_bFriendRequest = false;
    int m_nLines = 0;
    int m_nLinkStart = -1, m_nLinkEnd = -1;
    int m_nLinkBox[4] = {};
    std::vector<std::string> m_titles;
    std::string m_strBody;
    std::string m_strSender;
    int m_nLoggedPage = -1;
};
