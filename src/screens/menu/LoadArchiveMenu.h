#pragma once
// The two screens every competition flow passes before it starts:
// - CLoadArchiveMenu (menu 13): new or load for the competition kind the previous screen entered.
//   Load shows a summary of the saved competition and goes on into its hub; new goes to the
//   competition settings, through the overwrite question when a save exists. Touch variants: 0 the
//   list, 1 the no-data box, 2 the summary.
// - CLoadConfirmMenu (menu 14): discard the saved competition of that kind and start a new one?

#include "screens/menu/MainMenu.h"

#include <string>

class IMatchRuler;

class CLoadArchiveMenu : public CMainMenu {
public:
    enum { VARIANT_LIST = 0, VARIANT_NO_DATA = 1, VARIANT_SUMMARY = 2 };

    explicit CLoadArchiveMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void OnKeyBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    bool IsSummaryShown() const { return m_bSummary; }
    bool IsNoDataShown() const { return m_bNoData; }
    // The box tells of a damaged save (kept under this file name) rather than of none.
    bool IsDamagedShown() const { return m_bNoData && !m_strDamagedCopy.empty(); }
    const std::string& GetDamagedCopyName() const { return m_strDamagedCopy; }
    bool HasSave() const { return m_bHasSave; }
    // The summary's progress line: a career's season, week and match day; the round of the
    // rounds for any other kind.
    std::string ProgressLine() const;

private:
    void CloseBox();
    void DrawList(CGraphics* g);
    void DrawTournamentInfo(CGraphics* g);
    void DrawNoData(CGraphics* g);

    IMatchRuler* m_pRuler = nullptr;
    std::string m_strDamagedCopy;
    uint16_t m_nMyTeam = 0;
    int m_nKind = 0;
    int m_nItemCounter = 0;
    bool m_bSummary = false;
    bool m_bHasSave = false;
    bool m_bNoData = false;
};

class CLoadConfirmMenu : public CMenu {
public:
    explicit CLoadConfirmMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};
