/*
 * Reads the current match and tournament state, without changing it, to tell which side the user
 * plays and which player the pass arrow marks.
 */
#include "screens/match/PassArrow.h"

#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

int OfflineUserSide()
{
    CTournament* tournament = CTournament::GetTournament();
    IMatchRuler* ruler = tournament && tournament->IsInTournament() ? tournament->GetCurTournament() : nullptr;
    return ruler && !ruler->IsHomeTeam() ? 1 : 0;
}

const CPlayer* PassArrowTarget(const _TeamShareStatus& s, int localSide)
{
    const CPlayer* owner = s.pBallOwner;
    const CPlayer* target = s.pPotentialReceiver;
    auto side = [](const CPlayer* p) { return p && p->m_pTeam ? p->m_pTeam->m_iSide : -1; };
    // A missing player or team counts as side -1, which would equal a localSide of -1. The range
    // test rejects that, and it must come before localSide indexes pBallReceiver.
    if (!owner || !target || target == owner || side(owner) != localSide || side(target) != localSide ||
        localSide < 0 || localSide > 1 || s.pBallReceiver[localSide] || target->m_iControlMode == CONTROL_MODE_OFF)
        return nullptr;
    return target;
}
