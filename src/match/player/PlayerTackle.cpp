// Stand and slide tackles, and how a tackled player reacts.
#include "match/player/Player.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "shell/Game.h"

bool CPlayer::CanSlideTackle() const
{
    const _TeamShareStatus* s = m_pShareStatus;
    return s && s->matchState == MATCH_STATE_OPENPLAY && s->pBallOwner && s->pBallOwner->m_pTeam != m_pTeam;
}

bool CPlayer::CanTackle() const
{
    if (!CanSlideTackle())
        return false;
    // A keeper's ball in his hands cannot be tackled.
    const CFootBall* ball = m_pShareStatus->pFootBall;
    return !(ball && ball->GetCapture() && m_pShareStatus->pBallOwner->IsGK());
}

// Interim: no tackle starts until the tackles are built here.
bool CPlayer::CheckForTackleAction() { return false; }

// Interim: no stand tackle meets the ball until the tackles are built here.
bool CPlayer::CheckCanTackleBallInFuture(_PlayerGetBallParam*) { return false; }

int CPlayer::GetTackleReaction()
{
    const int a3 = GetAbility(3), a4 = GetAbility(4);
    if (m_Status.targetSpeed > m_Status.runSpeed) {
        if (CGame::Random(100) > (a3 + a4 - 100) / 2)
            return FOOLACTION_STUMBLE;
        return CGame::Random(25) > (a3 + a4) / 2 - 75 ? FOOLACTION_STAGGER : FOOLACTION_STAGGER_FAST;
    }
    return CGame::Random(100) > (a3 + a4 - 100) / 2 ? FOOLACTION_STAGGER : FOOLACTION_STAGGER_FAST;
}

int CPlayer::GetSlideTackleReaction(int sector)
{
    const int a1 = GetAbility(1), a3 = GetAbility(3), a4 = GetAbility(4);
    const int A = m_Status.targetSpeed > m_Status.runSpeed ? a3 + a4 - 100 : a3 + a4 - 80;
    if (CGame::Random(100) > A / 2)
        return CGame::Random(100) > (a1 + a4 - 100) / 2 ? FOOLACTION_STUMBLE : FOOLACTION_STAGGER;
    int k = CVectorHelper::DirDiff(sector, m_Status.direction);
    if (k < 0)
        k = -k;
    if (k < 3 && CGame::Random(25) > (a3 + a4) / 2 - 75)
        return FOOLACTION_DODGE_JUMP;
    return FOOLACTION_STAGGER_FAST;
}

void CPlayerCmd_SlideTackle::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_SlideTackle::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_Tackle::OnCommand(void* param) { CPlayerCommand::OnCommand(param); }

void CPlayerCmd_Tackle::UpdateCommand() { SetComplete(true); }

void CPlayerCmd_Tackle::SetComplete(bool complete) { CPlayerCommand::SetComplete(complete); }

void CPlayerState_SlideTackle::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_SlideTackle::Update() {}

void CPlayerState_Tackle::Start(void* param)
{
    CPlayerState::Start(param);
    SetComplete(true);
}

void CPlayerState_Tackle::Update() {}
