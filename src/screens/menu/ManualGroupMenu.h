#pragma once
// CManualGroupMenu (menu 17): the groups of a new world cup, champions cup or European nations
// cup filled by hand. The player browses teams (a carousel of flags over a wheel of continents
// or leagues), picks a group and a slot, and places the browsed team there; the first team
// placed is the player's. "Random" fills the empty slots. With every slot filled, "continue"
// creates the competition from the draw, saves it and opens the hub.
//
// Items: 0..3 the slots of the group shown, 4 random, 5 and 6 the previous and next team, 7 and 8
// the previous and next row of the wheel, 9 place the browsed team.

#include "screens/menu/Menu.h"

#include <cstdint>
#include <set>
#include <vector>

class CTeamMatrix;

class CManualGroupMenu : public CMenu {
public:
    static constexpr uint16_t kEmpty = 250;
    enum { ITEM_RANDOM = 4, ITEM_TEAM_PREV = 5, ITEM_TEAM_NEXT = 6, ITEM_ROW_PREV = 7, ITEM_ROW_NEXT = 8, ITEM_PLACE = 9 };
    enum { STATE_DRAWING = 1, STATE_COMPLETE = 2 };

    explicit CManualGroupMenu(CMenuFactory* factory);
    ~CManualGroupMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override {}
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    // The wheel's arrows take the focus only while the wheel shows the rows they stand on.
    bool IsAreaFocusable(int area) const override;

    // The carousel's steps.
    virtual void OnMoveUp();
    virtual void OnMoveDown();

    void RandomAll();
    bool IsAllTeamSelect() const;
    bool IsAllTeamUnSelect() const;

    const std::vector<uint16_t>& GetSlots() const { return m_aSlots; }
    int GetMyTeam() const { return m_nMyTeam; }
    int GetGroup() const { return m_nGroup; }
    int GetGroupCount() const { return m_nGroupCount; }
    int GetSlot() const { return m_nSlot; }
    void SetSlot(int group, int slot) { m_nGroup = group; m_nSlot = slot; }
    int GetDrawState() const { return m_nNextButtonKind; }
    const std::set<uint16_t>& GetPool() const { return m_aPool; }
    CTeamMatrix* GetMatrix() const { return m_pTeamMatrix; }
    // The team the carousel shows, which a placement puts in the slot.
    int GetCurTeam() const;

private:
    std::vector<uint16_t> m_aSlots;
    int m_nMyTeam;
    std::set<uint16_t> m_aChosen;
    std::set<uint16_t> m_aPool;
    int m_nGroupCount;
    int m_nGroup = 0;
    int m_nSlot = 0;
    CTeamMatrix* m_pTeamMatrix = nullptr;
    int m_bClubs = 0;
    int m_nRandomFlash = 0;
};
