#pragma once
// CMLCheatMenu (menu 118): the developers' panel for moving a running competition on without
// playing: it forces the player's match won, lost or drawn, wins the group stage or every match
// up to the final, walks a career's calendar to a date or a stage, sets a few values of the
// player career and shows every achievement through the trophy view. It opens from the hubs only while
// the developer switch is on and returns to the hub it came from. A touched cell acts at once.

#include "screens/menu/Menu.h"

class CComposeMatchRuler;
class IMatchRuler;

class CMLCheatMenu : public CMenu {
public:
    static constexpr int kEntries = 20;

    explicit CMLCheatMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void DrawCommandBar(CGraphics*) override {}

    static const char* GetEntryLabel(int entry);
    // The player's current match forced to a score (his goals first), as a played match hands
    // it over; goals and assists go to players of the two current squads.
    static void SetMatchScore(IMatchRuler* ruler, int myGoals, int theirGoals);
    static void MakeMyTeamWin(IMatchRuler* ruler) { SetMatchScore(ruler, 4, 0); }
    static void MakeMyTeamLose(IMatchRuler* ruler) { SetMatchScore(ruler, 0, 4); }
    static void MakeMyTeamDraw(IMatchRuler* ruler) { SetMatchScore(ruler, 4, 4); }

private:
    // Runs an entry; false when it does not fit the running competition.
    bool Run(int entry);
    // One match day of a career walk: the player's match forced (true), or the other matches of
    // the day played.
    static bool PlayCareerDay(CComposeMatchRuler* career, bool lose);
    // The calendar walks of the career entries.
    static void WalkCareer(CComposeMatchRuler* career, int entry);
    void ReturnToHub();

    IMatchRuler* m_pRuler = nullptr;
    int m_nTourType = 0;
};
