#pragma once
// The two screens of the database update, entered from the editor hub (menu 109):
// - CEditorDBCheckingMenu (115) fetches the version record "db_ver" and either says the installed
//   database is the latest or offers the update;
// - CEditorDBUpdatingMenu (116) downloads the pack "res_db" with a progress bar and installs it.
// Both own a download client and hear its results as its observer; the request is pumped from the
// screen's Update. While a request is in flight the factory is busy: the screens are left only
// through their own cancel button. The install checks the downloaded pack before it replaces the
// old one (Online/DBUpdate.h); a refused pack keeps the old database and version and the screen
// says so.

#include "link/service/VXPlayerObserver.h"
#include "screens/menu/MainMenu.h"

class CVXPlayerDownload;

class CEditorDBCheckingMenu : public CMainMenu, private CVXPlayerObserver {
public:
    enum EditorDBCheckingMenuState { DBCHECK_REQUESTING = 0, DBCHECK_LATEST = 1, DBCHECK_NEWER = 2, DBCHECK_ERROR = 3 };

    explicit CEditorDBCheckingMenu(CMenuFactory* factory);
    ~CEditorDBCheckingMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void OnKeyBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetSubState() const { return m_nSubState; }
    void SetOnlineSubState(int state);
    CVXPlayerDownload* GetDownload() const { return m_pDownload; }

private:
    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void Leave(int id);

    int m_nSubState;
    CVXPlayerDownload* m_pDownload;
};

class CEditorDBUpdatingMenu : public CMainMenu, private CVXPlayerObserver {
public:
    enum EditorDBUpdatingMenuState { DBUPDATE_DOWNLOADING = 0, DBUPDATE_DONE = 1, DBUPDATE_ERROR = 2 };

    explicit CEditorDBUpdatingMenu(CMenuFactory* factory);
    ~CEditorDBUpdatingMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void OnKeyBack() override { GoNext(); }
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetSubState() const { return m_nSubState; }
    void SetOnlineSubState(int state);
    // The bar's share in percent: received bytes against the size the version record announced.
    int GetProgress() const;
    CVXPlayerDownload* GetDownload() const { return m_pDownload; }

private:
    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    int m_nSubState;
    CVXPlayerDownload* m_pDownload;
};
