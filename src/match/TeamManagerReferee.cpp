// The referee's decisions: offside, the referee figure of a card scene, and substitutions.
#include "match/TeamManager.h"

#include "competition/BecomeLegend.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "match/MatchLink.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/AnimationStore.h"

#include <cstring>

void CTeamManager::ClearPotentialOffsidePlayerList()
{
    for (CPlayer*& p : m_ShareStatus.pPotentialOffside)
        p = nullptr;
}

// Returns 1 when the player is more than kOffsideMargin beyond the line, which is the furthest
// forward of the halfway line and the opponents in slots 1 to 10. With defenders at converted x
// 3000 and 4200 the line is 4200; a player at exactly 4200 + kOffsideMargin is still onside. A
// corner, a throw-in or a missing reference player gives 0.
int CTeamManager::IsPlayerOffside(CPlayer* player, int storeLine)
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.matchState == MATCH_STATE_CORNERKICK || s.matchState == MATCH_STATE_THROWIN)
        return 0;
    // While nobody holds the ball, the previous owner stands in as the point the player must not
    // be behind.
    CPlayer* reference = s.pBallOwner ? s.pBallOwner : s.pPrevBallOwner;
    CTeam* team = player->m_pTeam;
    CTeam* opponents = player->m_pOpTeam;
    if (!reference || !team || !opponents)
        return 0;
    // Everything in the player's attacking frame: larger x is nearer the goal he attacks.
    const int x = team->ConvertPos(player->m_Status.position.x);
    // A player behind the ball's owner leaves here, before the line is worked out, so offsideLineX
    // keeps its old value even with storeLine set. One level with the owner goes on to the line
    // test.
    if (x < team->ConvertPos(reference->m_Status.position.x))
        return 0;
    int line = 0; // never behind the halfway line; the keeper does not count
    for (int i = 1; i <= 10; ++i) {
        CPlayer* defender = opponents->GetPlayer(i);
        if (defender->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        const int dx = team->ConvertPos(defender->m_Status.position.x);
        if (dx > line)
            line = dx;
    }
    // The line was measured in the attacking frame, so it goes through ConvertPos once more before
    // it is shared.
    if (storeLine)
        s.offsideLineX = team->ConvertPos(line);
    return x - line > kOffsideMargin ? 1 : 0;
}

// Lists the team mates of the previous ball owner who stand offside now, each under his own slot
// number. Entry 0 stays null because the loop starts at slot 1.
void CTeamManager::FindAllOffsidePlayer(CTeam* passingTeam)
{
    _TeamShareStatus& s = m_ShareStatus;
    // Clearing comes before the early return, so a tick that does not qualify leaves an empty list
    // rather than the last one. offsideReplayFrame is not touched on that path.
    ClearPotentialOffsidePlayerList();
    if (!m_pDevice || m_pDevice->GetAIType() != AI_TYPE_NORMAL || s.matchState != MATCH_STATE_OPENPLAY ||
        !s.pPrevBallOwner || !passingTeam)
        return;
    bool any = false;
    // Nobody is offside from a corner or a throw-in taken on the previous tick.
    if (s.prevTickMatchState != MATCH_STATE_CORNERKICK && s.prevTickMatchState != MATCH_STATE_THROWIN) {
        for (int i = 1; i <= 10; ++i) {
            CPlayer* p = passingTeam->GetPlayer(i);
            if (p->m_iControlMode == CONTROL_MODE_OFF || p == s.pPrevBallOwner)
                continue;
            if (IsPlayerOffside(p, 0)) {
                s.pPotentialOffside[i] = p;
                any = true;
            }
        }
    }
    // Remembers where the replay stood when the list was made; -1 means that nobody was listed or
    // there is no animation manager.
    s.offsideReplayFrame = any && m_pAnimationManager ? m_pAnimationManager->GetReplayWritePos() : -1;
}

int CTeamManager::IsInOffsidePlayerList(CPlayer* player)
{
    // Unused entries are null, so without this test a null player would count as listed.
    if (!player)
        return 0;
    for (CPlayer* p : m_ShareStatus.pPotentialOffside)
        if (p == player)
            return 1;
    return 0;
}

void CTeamManager::InitializeReferee()
{
    m_Referee.Initialize(&m_ShareStatus, m_pAnimationManager);
    m_Referee.m_iIndex = -1;
    m_Referee.m_iControlMode = CONTROL_MODE_COMPUTER;
    m_Referee.m_pInput = nullptr;
    M3DXVector3 centre;
    m_Referee.SetPosition(&centre);
    EnableReferee(0, nullptr, 0, nullptr);
}

// Whichever way the switch goes, the running command and state are marked complete before the new
// command is set: raising a card when on, waiting when off.
void CTeamManager::EnableReferee(int on, CPlayer* carded, int cardFlag, CPlayer* victim)
{
    m_iRefereeOn = on;
    if (m_Referee.m_pCurrentCommand)
        m_Referee.m_pCurrentCommand->SetComplete(true);
    if (m_Referee.m_pCurrentState)
        m_Referee.m_pCurrentState->SetComplete(true);
    if (on) {
        if (m_pAnimationManager)
            m_pAnimationManager->SetRefereeCardType(cardFlag);
        // The command copies the record.
        _PlayerCmdParam_RaiseCard param = {carded, cardFlag == 0 ? 1 : 0, victim};
        // The second field turns cardFlag round, 0 becoming 1 and any other value 0, while the
        // animation manager gets cardFlag unchanged.
        m_Referee.SetCommand(PLAYER_COMMAND_REFEREE_RAISECARD, &param);
    } else {
        m_Referee.SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    }
}

// Searches the current members of the pitch slots only, so -1 also covers a member who sits on the
// bench.
int CTeamManager::FindPlayerByTeamIDAndStIndex(int side, int member)
{
    const CTeam& team = m_Team[side & 1];
    for (int slot = 0; slot <= 10; ++slot)
        if (team.m_SquadSlot[slot].current == member)
            return slot;
    return -1;
}

// Keeps the hero's mode, slot and input in step with one changed slot. In participationMode 1 the
// player controls the hero, in 2 he watches. DoSubstitution calls this for each change it carries
// out, while current still holds the old line-up.
void CTeamManager::ChangeHeroAfterSubstitution(int side, int slot, int leavingMember, int requestedMember)
{
    if (!m_pDevice)
        return;
    _NewMatchInfo& r = m_pDevice->m_NewMatchInfo;
    CTournament* tournament = CTournament::GetTournament();
    const bool inCompetition = tournament && tournament->IsInTournament();
    IMatchRuler* ruler = inCompetition ? tournament->GetCurTournament() : nullptr;
    // The player has side 1 only in a competition match whose ruler says he is away; in all other
    // cases he has side 0.
    const int playerSide = ruler && !ruler->IsHomeTeam() ? 1 : 0;
    // Only the change that puts the hero into a slot matters; the change for the slot he leaves
    // names another requested member and ends here.
    if (side != playerSide || r.participationMode <= 0 || requestedMember != r.heroLineUpIndex)
        return;

    CTeam& team = m_Team[side];
    CBecomeLegend* legend = tournament ? tournament->GetBecomeLegend() : nullptr;
    if (r.participationMode == 2) {
        if (leavingMember != 0) {
            // The hero comes on: the player plays him from now on.
            r.participationMode = 1;
            if (legend) {
                legend->IncMatchCount();
                if (team.m_iTeamID == legend->GetMyTeamId())
                    legend->GetYearHeroRecrodsClub(legend->GetSeasonIndex()).Add(BaLHeroStatistic::MATCHES, 1);
                else if (team.m_iTeamID == legend->GetMyNationalTeamId())
                    legend->GetYearHeroRecrodsNational(legend->GetSeasonIndex()).Add(BaLHeroStatistic::MATCHES, 1);
            }
            // The input goes to the player who now is the hero: the slot he comes into.
            if (slot >= 1 && slot <= 10)
                r.heroIndex = static_cast<int16_t>(slot);
        }
    } else if (r.participationMode == 1) {
        bool onPitch = false;
        for (int i = 1; i <= 10; ++i)
            if (team.m_SquadSlot[i].current == requestedMember)
                onPitch = true;
        if (!onPitch) {
            // The hero is gone: the player watches.
            r.participationMode = 2;
            // The handle must be taken away while heroIndex still names the player, so this comes
            // before the reset to -1.
            if (r.heroIndex >= 0 && r.heroIndex <= 10)
                team.GetPlayer(r.heroIndex)->SetInputHandle(nullptr);
            r.heroIndex = -1;
            if (m_pAIManager)
                m_pAIManager->ResetCvCUpdateRatio();
        } else if (slot >= 1 && slot <= 10) {
            // The hero changes position: the input follows him to his new slot.
            r.heroIndex = static_cast<int16_t>(slot);
        }
    }

    CInput* input = m_pInputManager ? m_pInputManager->GetInput(0) : nullptr;
    // Input 0 is detached from its old player before it is given to the hero's slot; the other way
    // round, a hero who kept his slot would lose it again. In mode 2 it stays without a player.
    if (r.participationMode > 0 && input) {
        if (CPlayer* controlled = input->GetAssociatePlayer())
            controlled->SetInputHandle(nullptr);
        input->SetAssociatePlayer(nullptr);
        if (r.participationMode == 1 && r.heroIndex >= 0 && r.heroIndex <= 10)
            team.GetPlayer(r.heroIndex)->SetInputHandle(input);
    }
}

// Loads the requested members into the pitch players but does not set current itself;
// RealDoSubstitution does that afterwards and resets substitutionDone, which is the value returned
// here.
int CTeamManager::DoSubstitution()
{
    _TeamShareStatus& s = m_ShareStatus;
    CInput* movedInput = nullptr;
    for (int side = 0; side < 2; ++side) {
        CTeam& team = m_Team[side];
        for (int j = 0; j < CTeam::kSquadSize; ++j) {
            _SquadSlot& slot = team.m_SquadSlot[j];
            if (slot.requested == slot.current)
                continue;
            // Members come from the formation screen; one outside the squad is no change.
            if (slot.requested >= CTeam::kSquadSize || slot.current >= CTeam::kSquadSize) {
                slot.requested = slot.current;
                continue;
            }
            const int requested = slot.requested;
            const int current = slot.current;
            // k is the pitch slot the incoming member holds now, or -1 if he comes from the bench.
            const int k = FindPlayerByTeamIDAndStIndex(side, requested);
            const bool requestedOff = team.IsMemberSentOff(requested);
            const bool currentOff = team.IsMemberSentOff(current);

            if (requestedOff || currentOff) {
                // Finds the other half of the exchange: the slot a sent-off current member is
                // going to, or else the slot a sent-off requested member comes from. If slot 4
                // asks for member 13 and slot 13 for the sent-off member 4, other is 13; one slot
                // is on the pitch and one is not, so both requests are undone.
                int other = -1;
                for (int o = 0; o < CTeam::kSquadSize && other < 0; ++o) {
                    if (o == j)
                        continue;
                    if (currentOff ? team.m_SquadSlot[o].requested == current : team.m_SquadSlot[o].current == requested)
                        other = o;
                }
                const bool hereOnPitch = j <= 10;
                const bool otherOnPitch = other >= 0 && other <= 10;
                // A sent-off member never changes between the pitch and the bench.
                if (hereOnPitch != otherOnPitch) {
                    slot.requested = slot.current;
                    if (other >= 0)
                        team.m_SquadSlot[other].requested = team.m_SquadSlot[other].current;
                    continue;
                }
                if (hereOnPitch && otherOnPitch && requestedOff && !currentOff)
                    team.GetPlayer(other)->SetAvailable(1);
            }

            if (j <= 10) {
                CPlayer* p = team.GetPlayer(j);
                if (requestedOff) {
                    p->SetAvailable(0);
                    M3DXVector3 off(0, 0, CTeam::kOffPitchZ);
                    p->SetPosition(&off);
                } else {
                    p->SetAvailable(1);
                }
                // Remembered for the new choice of player after the loop; if several controlled
                // players change, the last one found counts.
                if (p->m_pInput)
                    movedInput = p->m_pInput;
                // Injuries are kept by squad member, not by slot, so the value follows the member
                // into his new slot.
                p->m_iInjured = team.m_iInjury[requested];
                team.LoadOnePlayerData(j, requested);
                if (m_pAnimationManager)
                    m_pAnimationManager->BuildPlayerTexture();
                if (k == -1) {
                    s.benchPlayerCameOn = 1;
                } else {
                    // A swap of positions on the pitch: the other slot's player takes part as
                    // the member he receives allows, so a sent-off member never comes back.
                    CPlayer* q = team.GetPlayer(k);
                    if (currentOff) {
                        q->SetAvailable(0);
                        M3DXVector3 off(0, 0, CTeam::kOffPitchZ);
                        q->SetPosition(&off);
                    } else {
                        q->SetAvailable(1);
                    }
                    q->m_iInjured = team.m_iInjury[current];
                    team.LoadOnePlayerData(k, current);
                    if (m_pAnimationManager)
                        m_pAnimationManager->BuildPlayerTexture();
                }
            } else {
                // A bench slot has no player of its own, so the pitch slot that asks for its old
                // member is loaded instead. When slot 12 gives member 12 to slot 5, player 5
                // receives member 12.
                for (int i = 0; i <= 10; ++i) {
                    if (team.m_SquadSlot[i].requested != current)
                        continue;
                    CPlayer* p = team.GetPlayer(i);
                    p->m_iInjured = team.m_iInjury[current];
                    team.LoadOnePlayerData(i, current);
                    if (m_pAnimationManager)
                        m_pAnimationManager->BuildPlayerTexture();
                    s.benchPlayerCameOn = 1;
                    break;
                }
            }

            ChangeHeroAfterSubstitution(side, j, current, requested);
            s.substitutionDone = 1;
            // One bit for each side: 1 for side 0, 2 for side 1, 3 when both have changed.
            s.substitutedSides |= 1 << side;
        }
    }

    // A human who controlled a player that changed chooses his player again.
    if (s.substitutionDone && movedInput) {
        const int side = movedInput->m_iTeamID;
        if (side == 0 || side == 1) {
            CTeam& team = m_Team[side];
            // The mask names the inputs that choose again and is set only around the setup call.
            // In a hero mode that call is skipped, as ChangeHeroAfterSubstitution has already
            // placed the input.
            team.m_iSwitchMask |= 1 << movedInput->m_iIndex;
            if (m_pDevice && m_pDevice->GetParticipationMode() == 0)
                team.SetupPlayerInputHandle_Manuel();
            team.m_iSwitchMask = 0;
            IMatchLink* mp = MatchLink();
            if (mp && mp->IsHost()) {
                CTeam& other = m_Team[1 - side];
                // The host repeats the choice for the other team with the opposite input: index 0
                // here sets bit 1 there.
                other.m_iSwitchMask |= 1 << (1 - movedInput->m_iIndex);
                other.SetupPlayerInputHandle_Manuel();
                other.m_iSwitchMask = 0;
            }
        }
    }
    return s.substitutionDone;
}

// Makes the requested line-up the current one. The log and the hasPlayed marks need the old
// members, so both are written before current is overwritten.
void CTeamManager::RealDoSubstitution()
{
    std::memset(m_SubstitutionLog, 0, sizeof(m_SubstitutionLog));
    for (int side = 0; side < 2; ++side) {
        CTeam& team = m_Team[side];
        for (int slot = 0; slot <= 10; ++slot) {
            const _SquadSlot& s = team.m_SquadSlot[slot];
            m_SubstitutionLog[side][slot][0] = s.current;
            m_SubstitutionLog[side][slot][1] = s.requested;
            if (s.current == s.requested)
                continue;
            // A substituted player cannot come back.
            for (int b = 11; b < CTeam::kSquadSize; ++b)
                if (team.m_SquadSlot[b].requested == s.current)
                    team.m_SquadSlot[b].hasPlayed = 1;
        }
        for (_SquadSlot& s : team.m_SquadSlot)
            s.current = s.requested;
    }
    if (m_pInputManager)
        m_pInputManager->CalculateInputCountOfTeam();
    // Lets the next DoSubstitution report afresh; benchPlayerCameOn and substitutedSides are not
    // reset here.
    m_ShareStatus.substitutionDone = 0;
}
