#pragma once
// The database editor's four small hubs. None edits anything itself: an editing function sets
// the factory mode of its step and opens the team picker, which hands the chosen team to the
// screen that does the work. Two entries lead elsewhere: the database update and the reset of
// all edits.
// - CEditorMenu (menu 109): team functions, player renaming, database update, reset;
// - CEditorTeamMenu (menu 110): the five team functions;
// - CEditorPlayerMenu (menu 111): player renaming;
// - CEditorTeamEditMenu (menu 112): four team functions (no screen opens it);
// - CTransferEditorMenu (menu 68): the older hub of all the editing functions, to which the
//   formation editor returns.

#include "screens/menu/MainMenu.h"

class CEditorHubMenu : public CMainMenu {
public:
    CEditorHubMenu(CMenuFactory* factory, const int* texts, int count, int title, bool animated);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // Back from an editing step, the focus is on the function that opened it.
    bool KeepsFocusOnReturn() const override { return true; }

    int GetItemText(int item) const { return item >= 0 && item < m_nCount ? m_pTexts[item] : -1; }
    int GetEnterFrame() const { return m_nEnterFrame; }

protected:
    // Sets the factory mode of an editing step and opens the team picker.
    void PickTeam(int mode);

    const int* m_pTexts;
    int m_nCount;
    int m_nTitle;
    bool m_bAnimated;
    int m_nEnterFrame;
};

class CEditorMenu : public CEditorHubMenu {
public:
    explicit CEditorMenu(CMenuFactory* factory);
    void GoBack() override;
    void GoNext() override;
};

class CEditorTeamMenu : public CEditorHubMenu {
public:
    explicit CEditorTeamMenu(CMenuFactory* factory);
    void GoBack() override;
    void GoNext() override;
};

class CEditorPlayerMenu : public CEditorHubMenu {
public:
    explicit CEditorPlayerMenu(CMenuFactory* factory);
    void GoBack() override;
    void GoNext() override;
};

class CEditorTeamEditMenu : public CEditorHubMenu {
public:
    explicit CEditorTeamEditMenu(CMenuFactory* factory);
    void GoBack() override;
    void GoNext() override;
};

class CTransferEditorMenu : public CEditorHubMenu {
public:
    explicit CTransferEditorMenu(CMenuFactory* factory);
    void GoBack() override;
    void GoNext() override;
};
