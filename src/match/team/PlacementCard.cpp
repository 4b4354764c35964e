/*
 * Plays one side's part in the card scene. CardedPlayer names the man concerned,
 * OnInitializeAction sends him walking and places his team-mates, and Update turns players to the
 * referee and counts frames until it asks for the next placement state. The count runs only in the
 * referee-action state, and leaving the card match state empties the pool.
 */
#include "match/team/PlacementCard.h"

#include "engine/SoundManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/Team.h"

using namespace PlacementSteps;

namespace {

// The commentary lines on a sending-off.
constexpr int kRedCardSpeech = 101;

} // namespace

// The side taking the restart gets null, since the carded man is looked for on the other side; an
// index outside 0 to 10 also gives null.
CPlayer* CPlacementCard::CardedPlayer() const
{
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    if (!s->pRestartTeam || s->pRestartTeam == m_pTeam)
        return nullptr;
    const int place = m_pTeam->m_iCardPlayerIndex;
    return place >= 0 && place <= 10 ? m_pTeam->GetPlayer(place) : nullptr;
}

void CPlacementCard::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    InitializePositionGrid();
    team->SetGridValue(team->PosToGrid(s->restartX), team->PosToGrid(s->restartZ), 3, team->m_iSide + 1, -1, false);

    CPlayer* carded = CardedPlayer();
    if (carded) {
        ResetPlayer(carded);
        // A few steps away from the spot, then he stands.
        const M3DXVector3 ahead = CVectorHelper::Vec3FromDirAndLen(kStepAway, carded->m_Status.direction & 15);
        // A reference, so the end of the walk is stored in the player's status as well as passed
        // to EmotionTo.
        M3DXVector3& target = carded->m_Status.destination;
        target = M3DXVector3(carded->m_Status.position.x + ahead.x, 0, carded->m_Status.position.z + ahead.z);
        EmotionTo(carded, EMOTION_WALK, target);
    }
    // Starting at 1 leaves the goalkeeper where he is, unless he is the carded man handled above.
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p) || p == carded)
            continue;
        ResetPlayer(p);
        PlaceAt(p, p->m_Status.position);
        SelectPosition(p, 1);
    }
}

void CPlacementCard::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (s->matchState != MATCH_STATE_CARD) {
        Clean();
        return;
    }
    if (s->placementState != PLACEMENT_STATE_REFEREEACTION)
        return;
    CTeamManager* manager = s->pTeamManager;
    CPlayer* carded = CardedPlayer();
    if (manager && manager->CanRenderReferee()) {
        const M3DXVector3 referee = manager->m_Referee.m_Status.position;
        for (int i = 0; i <= 10; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (p->m_iControlMode == CONTROL_MODE_COMPUTER && p != carded)
                FacePoint(p, referee);
        }
    }
    // Testing for equality makes the ending fire once, when the count reaches 181; later counts
    // return here.
    if (++m_iActionCounter != kSceneFrames + 1)
        return;
    CTeam* cardedSide = s->pRestartTeam ? s->pRestartTeam->m_pOpTeam : nullptr;
    if (cardedSide && cardedSide->m_iLastCardColour == 1) {
        const int speech = kRedCardSpeech + Random(1);
        // Without a device or sound manager the speech is skipped, but the scene still ends.
        CDevice* device = team->Device();
        if (CSoundManager* sound = device ? device->GetSoundManager() : nullptr)
            sound->PlayStream(speech, 0);
    }
    SetPlacementState(PLACEMENT_STATE_SCENEOVER);
}
