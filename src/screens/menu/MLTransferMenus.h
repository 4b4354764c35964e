#pragma once
// The manager career's four transfer screens and their common base.
//
// CMLTransferBaseMenu holds a list of players (copies of their stored records) and shows, for the
// one under the cursor, the player panel: the walking model in a club's kit, his rating chart and
// three pages (profile, fourteen ratings, eight more). Beside the list a money panel shows the
// budget, the money the pending purchases hold back and what is left.
// - CMasterLeagueReleaseMenu (83): the user's squad; a player is released for half his price.
// - CMasterLeagueTeamValueMenu (100): the squad of the club chosen in the team picker; a player
//   bought goes onto the career's pending list with his price held back.
// - CMasterLeagueTransferInfoMenu (101): the pending purchases, read only.
// - CMasterLeagueTransResultMenu (102): the purchases carried out at the last new day, each with
//   its outcome; next goes on to the day's match or back to the hub.
//
// Money is compared as signed amounts: a budget that went below zero refuses every purchase and
// release. A player is pending at most once: the buy list leaves the pending players out, and the
// career refuses the same player twice.
//
// Keys: up and down move the cursor, left and right turn the panel's pages, Return acts on the
// player, Escape leaves. In a question or a message the keys move the gold focus between its
// buttons. Taps: a row puts the cursor on it, a finger dragged over the list moves it a row each
// 13 pixels, the arrows, the page buttons and the command buttons.

#include "competition/DataBaseRecords.h"
#include "screens/menu/Menu.h"

#include <memory>
#include <vector>

class CMasterLeague;
class CPlayerPreviewPanel;

class CMLTransferBaseMenu : public CMenu {
public:
    static constexpr int kRows = 11;
    static constexpr int kRowH = 19;
    static constexpr int kDragStep = 13;
    // The squad limits of a club.
    static constexpr int kMinSquad = 16;
    static constexpr int kMaxSquad = 26;
    // Messages (m_nMessageKind): not enough money, a squad at its minimum, the user's squad full
    // with the pending players, the player already pending, a starter no substitute can replace.
    enum Message { MSG_NONE = 0, MSG_MONEY = 1, MSG_MIN_SQUAD = 2, MSG_SQUAD_FULL = 3, MSG_PENDING = 4, MSG_NO_SUB = 5 };
    // Touch layouts: the list, the yes/no question, a message.
    enum { VARIANT_LIST = 0, VARIANT_QUESTION = 1, VARIANT_MESSAGE = 2 };
    static int MessageText(int kind);

    explicit CMLTransferBaseMenu(CMenuFactory* factory);
    ~CMLTransferBaseMenu() override;

    int Load() override;
    void OnExit() override;
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void OnKeyBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawCommandBar(CGraphics* g) override;
    void Draw3D() override;
    bool IsAreaFocusable(int area) const override;

    // The selected player's index in the list (-1 for an empty list).
    int GetSelectedIndex() const;
    int GetFirstRow() const { return m_nFirstRow; }
    int GetSelRow() const { return m_nSelRow; }
    int GetInfoPage() const { return m_nInfoPage; }
    int GetTeamId() const { return m_nTeamId; }
    bool IsConfirmShown() const { return m_bConfirmShown; }
    bool IsMessageShown() const { return m_bMessageShown; }
    int GetMessageKind() const { return m_nMessageKind; }
    int GetBudget() const { return m_nBudget; }
    int GetUsedMoney() const { return m_nUsedMoney; }
    int GetLeftMoney() const { return m_nLeftMoney; }
    const std::vector<CPlayerInfo>& GetPlayers() const { return m_aPlayers; }
    CPlayerPreviewPanel* GetPanel() const { return m_pPanel.get(); }
    // The record the panel shows (the selected player's).
    const _PlayerDataBase& GetShownRecord() const { return m_Shown; }

protected:
    // The common entry: no dialog, page 1, list at the top, the club's kits, the money read, the
    // panel on the first player. The derived screen fills m_aPlayers and m_nTeamId first.
    void EnterList();
    void ReadMoney();
    // Rebuilds the panel (chart and texture) for the selected player.
    void BuildPlayer();
    // After the list shrank: no empty row selected, no empty rows shown while scrolled.
    void CorrectScroll();
    void ShowMessage(int kind);
    void ShowConfirm();
    void CloseDialog();
    // Next on an open dialog closes it: DIALOG_YES when it was the question answered yes, else
    // DIALOG_CLOSED; DIALOG_NONE when none was open.
    enum { DIALOG_NONE = 0, DIALOG_CLOSED = 1, DIALOG_YES = 2 };
    int NextInDialog();
    // Back on an open dialog: a message waits for its own button, the question closes; true when
    // a dialog was open.
    bool BackInDialog();
    // Whether only the selected row moves (the short lists of 101 and 102).
    virtual bool ShortList() const { return false; }
    // The name shown in the list for a record (out holds kDBNameLength + 1 characters).
    virtual void ListName(const CPlayerInfo& p, char* out) const;
    virtual int DialogHeading() const = 0;
    virtual int DialogText() const;
    // The amount a yes to the question costs (shown in the question).
    virtual int DialogCost() const { return 0; }
    // Draws a row's outcome ending at x instead of its price; false when the screen has none.
    virtual bool DrawOutcome(CGraphics*, int, int, int) { return false; }
    // The width of a row's outcome tag (0 without one); the name ends before it.
    virtual int OutcomeWidth(int) const { return 0; }
    void DrawPlayerList(CGraphics* g);
    void DrawMoney(CGraphics* g);
    void DrawInfoPanel(CGraphics* g);
    void DrawDialog(CGraphics* g);
    // The row of the list under a point, -1 none.
    int RowAt(int px, int py) const;
    CMasterLeague* League() const;

    std::vector<CPlayerInfo> m_aPlayers;
    int m_nInfoPage;
    int m_nFirstRow;
    int m_nSelRow;
    int m_nTeamId;
    bool m_bConfirmShown;
    int m_nFrameCount;
    bool m_bMessageShown;
    int m_nMessageKind;
    int m_nNameScroll;
    int m_nBudget, m_nUsedMoney, m_nLeftMoney;
    bool m_bDragging;
    bool m_bDragMoved;
    int m_nDragY;
    _PlayerDataBase m_Shown;
    std::unique_ptr<CPlayerPreviewPanel> m_pPanel;
};

class CMasterLeagueReleaseMenu : public CMLTransferBaseMenu {
public:
    explicit CMasterLeagueReleaseMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory) {}
    void OnEnter() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;

protected:
    void ListName(const CPlayerInfo& p, char* out) const override;
    int DialogHeading() const override;
    int DialogCost() const override;

private:
    void FillList();
};

class CMasterLeagueTeamValueMenu : public CMLTransferBaseMenu {
public:
    explicit CMasterLeagueTeamValueMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory) {}
    void OnEnter() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;

protected:
    int DialogHeading() const override;
    int DialogCost() const override;
};

class CMasterLeagueTransferInfoMenu : public CMLTransferBaseMenu {
public:
    explicit CMasterLeagueTransferInfoMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory) {}
    void OnEnter() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;

protected:
    bool ShortList() const override { return true; }
    int DialogHeading() const override;
};

class CMasterLeagueTransResultMenu : public CMLTransferBaseMenu {
public:
    explicit CMasterLeagueTransResultMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory), m_pLeague(nullptr) {}
    void OnEnter() override;
    void GoNext() override;
    void GoBack() override {}
    void OnKeyBack() override {}
    void DrawTitle(CGraphics* g) override;
    // The day's match set up as the hub sets it up: both clubs, the home club's stadium, weather,
    // day or night, ball, and a condition for each of the user's squad slots.
    void InitNewMatchInfo();
    const std::vector<bool>& GetResults() const { return m_aResults; }

protected:
    bool ShortList() const override { return true; }
    int DialogHeading() const override;
    bool DrawOutcome(CGraphics* g, int index, int x, int y) override;
    int OutcomeWidth(int index) const override;

private:
    CMasterLeague* m_pLeague;
    std::vector<bool> m_aResults;
};
