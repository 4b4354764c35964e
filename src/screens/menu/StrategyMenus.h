#pragma once
// The strategy pages of the side the user controls, one tabbed set before a match (from the
// start-of-match screen) and during it (from the pause menu, factory mode 3):
// - CStrategyMenu (menu 6): the formation list, which never ends, and the mentality bar;
// - CStrategyTuningMenu (menu 9, StrategyTuningMenus.h): the players dragged on a mini pitch;
// - CStrategyTacticsMenu (menu 10): a formation and an attack degree in one step.
// The team editor keeps its own copy of the first page, CTransferStrategyMenu (menu 71), which
// stores the formation in the edited database.
//
// Every choice goes straight into the match context (the side's formation and mentality) and the
// side's match team (its formation spots and the players' position offsets), so a change made
// from the pause menu applies to the running match once the player confirms.

#include "screens/menu/Menu.h"

#include <cstdint>

class CTeam;
class CDevice;

// The formation under the strategy list's cursor before and after the last scroll (-1 none); the
// tuning page reads both to tell whether the player has come back to the committed formation.
extern int g_nCurEditFormationID;
extern int g_nLastEditFormationID;

namespace StrategyPages {

constexpr int kFormations = 24;
// The mentality 0..4 as the attack degree the bar shows, in per cent.
extern const int AttackDegree[5];

// Where the strategy and tuning pages stand: 0 entered from the start of match, 22 the strategy
// page handed over to tuning, -1 tuning open, 11 tuning handed back to strategy.
extern int g_nPageMarker;
// The formation and mentality the strategy page hands to the tuning page.
extern int g_nHandOverFormation;
extern int g_nHandOverMentality;

// The eleven players' position offsets (x, y), saved and given back.
struct Offsets {
    int16_t v[11][2] = {};
};

CFont* AppFont(int i);
CDevice* Device(IGameApp* game);
CTeam* SideTeam(IGameApp* game, int side);
// The side whose strategy the user sets: the multiplayer side, else side 1 when a competition
// puts the user's team away from home (not for the player career's offer line-ups, 51..53).
int LocalSide(CMenuFactory* factory);
// The side's committed formation, 0..23.
int CommittedFormation(IGameApp* game, int side);
// A stored mentality outside 0..4 reads as 2.
int ValidMentality(int mentality);
bool InPlayerCareer();
// Whether this device may change its side's strategy (always outside multiplayer).
bool IsTeamLeader(CMultiPlayerManager3* mp);
// Copies the side's formation and mentality into the multiplayer line-up record.
void UpdateDataFromMPManager(CMultiPlayerManager3* mp, IGameApp* game, int side);
// Whether Back leaves a multiplayer session (its match manager paused outside the match); when
// it does, the session is left and the multiplayer group list opens.
bool LeaveMultiPlayerOnBack(CMenu* menu, CMultiPlayerManager3* mp, IScreensApp* game, CMenuFactory* factory);
void SaveOffsets(CTeam* team, Offsets& out);
void RestoreOffsets(CTeam* team, const Offsets& in);
// "4 - 4 - 2" from a formation's label.
void FormationLabel(IGameApp* game, int formation, char* out, int size, bool spaced);

// The mini pitch: grass, lines and the eleven of a formation (with a team's offsets when a
// team is given) in a box, the attack degree as a line across it.
void DrawPitch(CGraphics* g, int x, int y, int w, int h);
void DrawFormationPreview(CGraphics* g, IGameApp* game, int formation, CTeam* team, int x, int y, int w, int h,
                          int attackDegree);
// The position colours of the roles (keeper, defence, midfield, attack).
uint32_t RoleColour(int role);
// The three page tabs (strategy, tuning, tactics) at the areas "tab-strategy", "tab-tuning" and
// "tab-tactics" of the screen, the page shown lit.
void DrawTabs(CMenu* menu, CGraphics* g, int shown);

} // namespace StrategyPages

class CStrategyMenu : public CMenu {
public:
    explicit CStrategyMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void FollowSession() override;
    void DrawItems(CGraphics* g) override;

    int GetRow() const { return m_nRow; }
    int GetListTop() const { return m_nListTop; }
    int GetMentality() const { return m_nMentality; }
    int GetFormation() const { return (m_nRow + m_nListTop) % StrategyPages::kFormations; }
    int GetShownSide() const { return m_nSide; }

    static constexpr int kRows = 4;

private:
    bool Locked() const;
    void MoveList(int step);
    // The side's formation and mentality from the cursor, in the match context and the team.
    void Commit(bool loadFormation);

    int m_nRow;
    int m_nMentality;
    int m_nListTop;
    int m_nSide;
    bool m_bMentalityDrag = false, m_bListDrag = false;
    int m_nDragX = 0, m_nDragY = 0;
    StrategyPages::Offsets m_EntryOffsets{};
};

class CStrategyTacticsMenu : public CMenu {
public:
    explicit CStrategyTacticsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetFormation() const { return m_nFormation; }
    int GetAttackDegreeIndex() const { return m_nAttackDegree; }

private:
    int m_nFormation;
    int m_nAttackDegree;
};

class CTransferStrategyMenu : public CMenu {
public:
    explicit CTransferStrategyMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetRow() const { return m_nRow; }
    int GetListTop() const { return m_nListTop; }
    int GetMentality() const { return m_nMentality; }
    int GetFormation() const { return (m_nRow + m_nListTop) % StrategyPages::kFormations; }

    static constexpr int kRows = 5;

private:
    void MoveList(int step);

    int m_nRow;
    int m_nMentality;
    int m_nListTop;
    bool m_bListDrag;
    int m_nDragY;
};
