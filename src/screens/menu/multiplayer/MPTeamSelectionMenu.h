#pragma once
// CMPTeamSelectionMenu (menu 47): the team screen of a two-device match, on the single match's
// team screen. While the session agrees on the teams each side's leader browses and confirms its
// side's team (the host chooses both, left then right, when both players share a side); the
// browsed panel shows the slot this device drives or watches, the small panel the other slot's
// team as the peer last chose it. Once the host moves on to the match settings, every device fixes
// the two teams in the match context and goes on to the stadium screen.
// On a match server the screen first waits for the server's answer, then (when both seats are
// taken) for a free seat, then for a second player: each wait says what it waits for, has a time
// limit and a way back to the address screen, and ends with the server's word that it has no
// place for this game or gave its place in the line up. Once its clock has run out, the other device's
// choice has a time limit too (MPSession::kConfirmGraceMs).

#include "screens/menu/TeamSelectionMenu.h"
#include "screens/menu/multiplayer/MPSession.h"

#include <cstdint>

class CMPM3State_SelectTeam;

class CMPTeamSelectionMenu : public CTeamSelectionMenu {
public:
    static constexpr int kDefaultTeam = 12;
    static constexpr int kFirstClub = 69;
    // What the screen waits for on a match server.
    enum RelayWait { WAIT_NONE = 0, WAIT_SERVER, WAIT_PLAYER, WAIT_SEAT };
    // A match server silent this long does not answer (its word that the seats are taken counts
    // as an answer); a second player has this long to come; a seat has this long to come free
    // (two players may be in the middle of a match).
    static constexpr uint32_t kServerSilentMs = 5000;
    static constexpr uint32_t kSecondPlayerMs = 120000;
    static constexpr uint32_t kSeatMs = 300000;

    explicit CMPTeamSelectionMenu(CMenuFactory* factory);

    void OnEnter() override;
    void Update() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;
    // While it waits only the way back takes the focus.
    bool IsAreaFocusable(int area) const override;
    void FollowSession() override;

    // The focused slot takes a team (its panel too); a slot takes a team.
    void SetCurTeamID(int id);
    void Set1PTeamID(int id) { SetSlotTeam(0, id); }
    void Set2PTeamID(int id) { SetSlotTeam(1, id); }
    void SetFlagID(int right, int id) { SetSlotTeam(right ? 1 : 0, id); }
    void UpdateDataFromMPManager();

    int GetCurTeamID() const { return m_nTeam[FocusSlot()]; }
    int GetSlotTeam(int slot) const { return m_nTeam[slot & 1]; }
    int FocusSlot() const { return m_bFollowLeft ? 0 : 1; }
    bool IsLocked() const { return m_bLocked != 0; }
    // This device chooses now (leads the focused slot and has not confirmed it).
    bool CanChoose();
    int GetRelayWait() const { return m_nRelayWait; }
    // Milliseconds left of the current wait on the match server (0 when none).
    uint32_t RelayWaitLeft() const;

protected:
    int SideLabelText() const override;

private:
    CMPM3State_SelectTeam* TeamState() const;
    bool Received() const;
    // Whether the screen shows only its waiting box: on the match server, for the other device's
    // teams, or while the session is paused.
    bool Waiting() const;
    bool MovesBlocked();
    // The team kind of a lobby room (0 national teams, 1 clubs), -1 when any kind may be chosen.
    int LobbyTeamKind() const;
    bool PageKindLocked() const;
    void SetSlotTeam(int slot, int id);
    // Puts a team into the browsed panel (area, page kind and record).
    void ShowBrowsed(int id);
    // Puts a team into the small panel.
    void ShowOther(int id);
    void FixTeamsAndGoOn();
    // A panel's value for a team: its area and index, record and chart.
    void LoadValue(TeamValue& v, int id);
    int OwnSlot();
    bool HasOpponent();
    bool OnRelay() const;
    // The match server has told this game that both seats are taken and it waits in its line.
    bool InRelayLine() const;
    // Follows the wait on a match server; true when the screen gave up and left.
    bool FollowRelay();
    void LeaveRelay(int notice);
    // The time limit on the other device's choice; true when the screen gave up and left.
    bool ChoiceTimedOut();

    int m_nTeam[2] = {};
    int m_bFollowLeft = 0;
    int m_bLocked = 0;
    int m_bSecondPhase = 0;
    int m_bSlot1Seen = 0;
    int m_nRelayWait = WAIT_NONE;
    // Both players have been on the match server: the waits are over for this screen.
    bool m_bRelayMet = false;
    uint32_t m_nHeardAt = 0;
    uint32_t m_nAloneSince = 0;
    uint32_t m_nInLineSince = 0;
    // This screen's clock run out while the other player has not chosen.
    MPSession::CRunOut m_runOut;
};
