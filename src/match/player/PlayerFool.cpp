// Fouls and reactions: knocked players, wall poses and the shoulder-to-shoulder struggle, and the
// referee's call on a tackle.
#include "match/player/Player.h"

#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

using namespace playerlocal;

namespace {

// Actions of the defensive wall's poses.
constexpr int kActionDefenderWall = 119;
constexpr int kActionDefenderWallJump = 120;
constexpr int kActionGetUp = 84;

} // namespace

// ---- Fool command ----

void CPlayerCmd_Fool::OnCommand(void* param)
{
    // CPlayerCommand::OnCommand runs first; the parameter is then copied by value, so the caller
    // may pass a local struct, as CheckAndReflectBall and DoLoseBallOrStaggerByPullAndResist do.
    CPlayerCommand::OnCommand(param);
    m_Param = param ? *static_cast<_Cmd_Param_Fool*>(param) : _Cmd_Param_Fool{};
    CPlayer* p = m_pPlayer;
    int reaction = m_Param.reaction;
    // Without a given reaction the player works it out himself: tackle kind 0 asks
    // GetTackleReaction, while any other kind asks GetSlideTackleReaction, which also needs the
    // side he was hit from.
    if (!m_Param.reactionGiven)
        reaction = m_Param.tackleKind == 0 ? p->GetTackleReaction() : p->GetSlideTackleReaction(m_Param.hitDirection);
    // The old state must be marked complete before SetState is called, because SetState turns away
    // a switch while a slide tackle is unfinished. Without this step a sliding player who is
    // knocked would go on sliding and the reaction would be dropped.
    if (p->m_pCurrentState && !p->m_pCurrentState->IsComplete())
        p->m_pCurrentState->SetComplete(true);
    _State_Param_Fool fool = {reaction,           m_Param.pOffender,     m_Param.ballWon, m_Param.tackleKind,
                              m_Param.hitDirection, m_Param.reactionGiven, m_Param.forcedRed};
    p->SetState(PLAYER_STATE_FOOL, &fool);
}

void CPlayerCmd_Fool::UpdateCommand()
{
    // The command watches the FOOL state object itself and not the current state. A stumble
    // followed by its get-up is one run of that object, so the command stays active until he is
    // back on his feet.
    if (m_pPlayer->m_StateFool.IsComplete())
        SetComplete(true);
}

// ---- Fool state ----

void CPlayerState_Fool::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    m_iGetUpLength = player->GetActionFrames(kActionGetUp) - 5;
}

// The result is taken off the thresholds of the rolls in GetFoulType, so a higher value makes the
// milder outcome likelier. With 10, a threshold of 100 becomes 90: a roll of 90 is still a foul
// and 91 is not. Without a device it counts as 0.
int CPlayerState_Fool::Leniency() const
{
    const CDevice* device = DeviceOf(m_pPlayer);
    return device ? device->m_NewMatchInfo.refereeLeniency : 0;
}

// GetFoulType and GetInjuryPossibility both split this value into three bands: 0 to 2 is a hit
// from the front, 3 to 6 from the side, and above 6 from behind. Change the bands in both, or
// fouls and injuries will disagree about the side.
int CPlayerState_Fool::HitSide(uint16_t hitDirection) const
{
    return Abs(CVectorHelper::DirDiff(hitDirection, m_pStatus->direction));
}

bool CPlayerState_Fool::IsBallInMyForbiddenZone()
{
    const CFootBall* ball = m_pFootBall;
    if (!ball)
        return false;
    // End 0 is the penalty area at +x.
    const int attackFlag = m_pPlayer->m_pTeam ? m_pPlayer->m_pTeam->m_iAttackFlag : 1;
    // A set attack flag means he attacks +x, so end 0 is asked; otherwise end 1. A player without
    // a team is treated as attacking +x. For a tackle by an opponent this is the area in which the
    // foul would be a penalty.
    return ball->IsBallInForbiddenZone(attackFlag ? 0 : 1) != 0;
}

// The call depends on the band of the hit, on whether the ball was won and, for some bands, on
// whether the ball is in the area. Reactions other than a stumble or the two staggers are no foul
// at all. The tackle kind is accepted but not used. Most rules are softer in the area, as a foul
// there costs a penalty.
int CPlayerState_Fool::GetFoulType(uint16_t hitDirection, int, int b, int ballWon)
{
    if (b != PLAYER_BEHAVIOR_STUMBLE && b != PLAYER_BEHAVIOR_STAGGER && b != PLAYER_BEHAVIOR_STAGGER_FAST)
        return FOUL_TYPE_NONE;
    const int d = HitSide(hitDirection);
    const int u = Leniency();
    const bool inArea = IsBallInMyForbiddenZone();
    // Every call draws again, so two calls in one branch are two independent rolls. Where one roll
    // must be split between several outcomes its value has to be kept, as the stumble from the
    // side does.
    auto r = [this] { return Random(100); };
    // The cut stays at 9999 while the range grows with leniency: 20000 at leniency 0, 30000 at 50.
    // The larger the range, the more draws land above the cut, and each of those lets the tackle
    // go.
    auto bigDraw = [this, u] { return Random(200 * u + 20000) > 9999; };

    if (b != PLAYER_BEHAVIOR_STUMBLE) {
        if (d <= 2) {
            if (ballWon)
                return FOUL_TYPE_NONE;
            // At leniency 10 a stagger from the front is a foul on rolls up to 90 outside the
            // area, but only up to 40 inside it.
            return r() <= (inArea ? 50 : 100) - u ? FOUL_TYPE_FOUL : FOUL_TYPE_NONE;
        }
        if (d <= 6) {
            if (ballWon)
                return FOUL_TYPE_NONE;
            // Two separate draws: the first decides whether there is a foul, the second whether it
            // earns a card. At leniency 5 outside the area the first passes up to 95 and the
            // second gives a yellow card up to 15.
            if (r() > (inArea ? 60 : 100) - u)
                return FOUL_TYPE_NONE;
            return r() <= 20 - u ? FOUL_TYPE_CAUTION : FOUL_TYPE_FOUL;
        }
        // From behind, winning the ball limits the punishment to a plain foul. Without the ball it
        // is at least a foul: one draw may send the offender off, and only if it does not does a
        // fresh draw decide between yellow card and plain foul.
        if (ballWon)
            return r() <= 60 - u ? FOUL_TYPE_FOUL : FOUL_TYPE_NONE;
        if (r() <= 20 - u)
            return FOUL_TYPE_SENDINGOFF;
        return r() <= 60 - u ? FOUL_TYPE_CAUTION : FOUL_TYPE_FOUL;
    }

    // From here on the player has been brought down. From the front a won ball still clears the
    // tackler, but otherwise a stumble can earn a yellow card, which a stagger from the front
    // cannot.
    if (d <= 2) {
        if (ballWon)
            return FOUL_TYPE_NONE;
        if (inArea && bigDraw())
            return FOUL_TYPE_NONE;
        return r() <= 30 - u ? FOUL_TYPE_CAUTION : FOUL_TYPE_FOUL;
    }
    if (d <= 6) {
        if (ballWon) {
            if (inArea && bigDraw())
                return FOUL_TYPE_NONE;
            return r() <= 50 - u ? FOUL_TYPE_FOUL : FOUL_TYPE_NONE;
        }
        if (inArea && r() > 85 - u)
            return FOUL_TYPE_NONE;
        // One roll is split into three outcomes, so the thresholds must rise. At leniency 5 a roll
        // up to 10 is a red card, 11 to 45 a yellow card and anything higher a plain foul.
        const int one = r();
        if (one <= 15 - u)
            return FOUL_TYPE_SENDINGOFF;
        return one <= 50 - u ? FOUL_TYPE_CAUTION : FOUL_TYPE_FOUL;
    }
    if (ballWon)
        return r() <= 70 - u ? FOUL_TYPE_CAUTION : FOUL_TYPE_FOUL;
    // The test is turned round here: the low rolls are the severe ones. At leniency 10 a roll up
    // to 70 is a red card and a higher one a yellow, so bringing a man down from behind without
    // the ball costs a card either way.
    return r() > 80 - u ? FOUL_TYPE_CAUTION : FOUL_TYPE_SENDINGOFF;
}

// The value handed to CheckInjury grows with the side of the hit. A slide that misses the ball
// gives 5 from the front, 10 from the side and 15 from behind. Other tackles give 0 from the front
// and 5 from behind; from the side a standing tackle gives 2 and a slide that won the ball 5. Only
// a stumble can injure.
int CPlayerState_Fool::GetInjuryPossibility(uint16_t hitDirection, int tackleKind, int b, int ballWon)
{
    if (b != PLAYER_BEHAVIOR_STUMBLE)
        return 0;
    const int d = HitSide(hitDirection);
    const bool unwonSlide = tackleKind == 1 && !ballWon;
    if (d <= 2)
        return unwonSlide ? 5 : 0;
    if (d <= 6)
        return tackleKind == 0 ? 2 : unwonSlide ? 10 : 5;
    return unwonSlide ? 15 : 5;
}

void CPlayerState_Fool::RollInjury()
{
    // The stumble behaviour is passed as a constant because Start calls this before SetBehavior
    // has put the player into it. The result is stored even when it is zero, so each roll replaces
    // the previous pending injury.
    const int injured = m_pPlayer->CheckInjury(
        GetInjuryPossibility(m_Param.hitDirection, m_Param.tackleKind, PLAYER_BEHAVIOR_STUMBLE, m_Param.ballWon));
    if (m_pPlayer->m_pShareStatus)
        m_pPlayer->m_pShareStatus->injuryPending = injured;
}

void CPlayerState_Fool::Book(int foulType)
{
    // A reaction without an offender (a ball in the face) is nobody's foul.
    if (foulType != FOUL_TYPE_NONE && m_pOffender)
        m_pOffender->DoFoul(foulType, m_pPlayer);
}

void CPlayerState_Fool::Start(void* param)
{
    if (!param)
        return;
    CPlayerState::Start(param);
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    m_Param = *static_cast<_State_Param_Fool*>(param);
    m_pOffender = m_Param.pOffender;
    m_bEndsBySelf = 1;
    const int reaction = m_Param.reaction;

    // A forced red card is booked before the reaction is chosen. A stumbling victim who is not yet
    // injured gets his injury roll first, so that DoFoul sees his condition when it books.
    if (m_Param.forcedRed) {
        if (!p->m_iInjured && reaction == FOOLACTION_STUMBLE)
            RollInjury();
        Book(FOUL_TYPE_SENDINGOFF);
    }

    // The dodge jump is the fallback for a reaction that the switch does not list.
    int behavior = PLAYER_BEHAVIOR_DODGE_JUMP;
    switch (reaction) {
    case FOOLACTION_STUMBLE: {
        behavior = PLAYER_BEHAVIOR_STUMBLE;
        const int type = GetFoulType(m_Param.hitDirection, m_Param.tackleKind, behavior, m_Param.ballWon);
        if (type != FOUL_TYPE_NONE) {
            const bool card = type == FOUL_TYPE_CAUTION || type == FOUL_TYPE_SENDINGOFF;
            // Outside multiplayer each foul that brings him down rolls for an injury; in
            // multiplayer only a card offence on a player who is not yet injured does. The roll
            // must precede Book, because DoFoul reads the victim's m_iInjured to choose the scene
            // that follows.
            if ((!p->m_iInjured && card) || !IsMultiPlayer(p))
                RollInjury();
            Book(type);
        }
        break;
    }
    case FOOLACTION_STAGGER:
        behavior = PLAYER_BEHAVIOR_STAGGER;
        // With a forced red the card has been booked above, so the stagger does not ask for
        // another decision.
        if (!m_Param.forcedRed)
            Book(GetFoulType(m_Param.hitDirection, m_Param.tackleKind, behavior, m_Param.ballWon));
        break;
    case FOOLACTION_STAGGER_FAST:
        behavior = PLAYER_BEHAVIOR_STAGGER_FAST;
        Book(GetFoulType(m_Param.hitDirection, m_Param.tackleKind, behavior, m_Param.ballWon));
        break;
    case FOOLACTION_STAGGER_BACK: behavior = PLAYER_BEHAVIOR_STAGGER_BACK_M; break;
    case FOOLACTION_DODGE_JUMP: behavior = PLAYER_BEHAVIOR_DODGE_JUMP; break;
    case FOOLACTION_PULLED:
    case FOOLACTION_PUSHED: behavior = PLAYER_BEHAVIOR_STAGGER_FAST; break;
    case FOOLACTION_HIT_STANDING: behavior = PLAYER_BEHAVIOR_WAIT; break;
    case FOOLACTION_HIT_RUNNING: behavior = PLAYER_BEHAVIOR_DECSPEED; break;
    case FOOLACTION_WALL_READY:
    case FOOLACTION_WALL_STAND: behavior = PLAYER_BEHAVIOR_DEFENDER_WALL; break;
    case FOOLACTION_WALL_READY_M:
    case FOOLACTION_WALL_STAND_M: behavior = PLAYER_BEHAVIOR_DEFENDER_WALL_M; break;
    case FOOLACTION_WALL_JUMP: behavior = PLAYER_BEHAVIOR_DEFENDER_WALL_JUMP; break;
    case FOOLACTION_WALL_JUMP_M: behavior = PLAYER_BEHAVIOR_DEFENDER_WALL_JUMP_M; break;
    default: break;
    }
    p->SetBehavior(behavior);
    if (reaction == FOOLACTION_WALL_READY || reaction == FOOLACTION_WALL_READY_M) {
        // The wall does not sway in step.
        p->m_Animation.time = static_cast<uint16_t>((Random(65536) >> 12) * 512);
    }

    // By default the reaction lasts as long as its action. The switch below replaces this end for
    // some reactions, so it must come after this line.
    m_iEndFrame = p->GetActionFrames(GetPlayerActionFromBehavior(behavior)) - 1;
    // Used by the reactions without a speed rule of their own. A man who was standing is moved at
    // walking speed and a sprinter is cut down to a jog, so the fall or stagger travels a
    // plausible distance.
    auto walkToJog = [&st] {
        if (st.targetSpeed < st.walkSpeed)
            st.targetSpeed = st.walkSpeed;
        if (st.targetSpeed > st.jogSpeed)
            st.targetSpeed = st.jogSpeed;
    };
    switch (reaction) {
    // For this reaction hitDirection is read as an amount and not as a sector: a value of 600
    // gives a speed of 100.
    case FOOLACTION_STAGGER_BACK: st.targetSpeed = m_Param.hitDirection / 6; break;
    case FOOLACTION_PULLED:
    case FOOLACTION_PUSHED: {
        // Pulled or pushed, he goes on at seven tenths of his run or sprint speed and is turned
        // one sector, the way depending on the contact side. The mask wraps the sector: 0 less 1
        // becomes 15.
        st.targetSpeed = (reaction == FOOLACTION_PULLED ? st.runSpeed : st.sprintSpeed) * 7 / 10;
        st.direction = static_cast<uint16_t>((st.direction + (st.contactSide ? 1 : -1)) & 15);
        break;
    }
    case FOOLACTION_HIT_STANDING:
        st.targetSpeed = 0;
        // The nimbler he is, the sooner he recovers: agility 100 gives 10 frames, agility 40 gives
        // 60 / 2 + 10 = 40.
        m_iEndFrame = (100 - p->GetAbility(ABILITY_AGILITY)) / 2 + 10;
        break;
    case FOOLACTION_HIT_RUNNING: st.targetSpeed = st.jogSpeed; break;
    case FOOLACTION_WALL_READY:
    case FOOLACTION_WALL_READY_M:
        st.targetSpeed = 0;
        // The ready pose has no end of its own; Update keeps it until another order replaces the
        // state.
        m_bEndsBySelf = 0;
        break;
    case FOOLACTION_WALL_STAND:
    case FOOLACTION_WALL_STAND_M:
        st.targetSpeed = 0;
        m_iEndFrame = 18;
        break;
    case FOOLACTION_WALL_JUMP:
    case FOOLACTION_WALL_JUMP_M: st.targetSpeed = 0; break;
    default: walkToJog(); break;
    }
    // The velocity is built last because the switch above may have changed both the speed and the
    // direction.
    st.velocity = CVectorHelper::Vec3FromDirAndLen(st.targetSpeed, st.direction & 15);
    m_StartVelocity = st.velocity;
    m_iTicks = m_iFrame = m_iPrevFrame = 0;
}

void CPlayerState_Fool::Update()
{
    CPlayer* p = m_pPlayer;
    _PlayerStatus& st = *m_pStatus;
    const int action = p->m_Animation.action;
    // A wall man blocks the ball only while nobody owns it. The test goes by the action being
    // shown, and the sector -1 makes the ball leave in the direction he faces.
    if (!OwnerOf(p) && (action == kActionDefenderWall || action == kActionDefenderWallJump))
        p->CheckAndReflectBall(0, -1);

    m_iPrevFrame = m_iFrame;
    m_iTicks += p->GetTickTimeOffset();
    // Time is summed in ticks and only then divided into frames of 50, so no remainder is lost.
    // Ticks of 33 give sums of 33, 66, 99 and 132, hence frames 0, 1, 1 and 2.
    m_iFrame = m_iTicks / 50;

    // After frame 6 he stays in the stagger only while the offender is within 3500 and within
    // 10000 of his facing, about 55 degrees on a circle of 65536. This is asked again at each
    // update; as soon as it fails he goes to WAIT, and the return keeps the code below from
    // touching the new state.
    if (st.behavior == PLAYER_BEHAVIOR_STAGGER_BACK_M && m_iFrame > 6) {
        const CPlayer* o = m_pOffender;
        if (o && GroundDistance(st.position, o->m_Status.position) <= 3500 &&
            Abs(CVectorHelper::DegreeDiff(FacingOf(p), AngleTo(st.position, o->m_Status.position))) <= 10000) {
            Stop(st);
        } else {
            SetComplete(true);
            p->SetState(PLAYER_STATE_WAIT, nullptr);
            return;
        }
    }

    if (m_bEndsBySelf && m_iFrame >= m_iEndFrame) {
        Stop(st);
        // A stumble passes this point twice. The first time the behaviour is changed to getting
        // up, or to lying injured, and the counters start again; the second time the behaviour is
        // no longer a stumble, so the state completes.
        if (st.behavior == PLAYER_BEHAVIOR_STUMBLE) {
            // He lands facing back along his fall and gets up from there.
            FaceSector(st, st.direction - 4);
            p->SetBehavior(p->m_iInjured ? PLAYER_BEHAVIOR_INJURE : PLAYER_BEHAVIOR_GET_UP);
            m_iEndFrame = m_iGetUpLength;
            m_iTicks = m_iFrame = m_iPrevFrame = 0;
        } else {
            SetComplete(true);
        }
    }
}

// ---- booking ----

void CPlayer::DoFoul(int type, CPlayer* victim)
{
    _TeamShareStatus* s = m_pShareStatus;
    CTeamManager* flow = FlowOf(this);
    // A foul counts only in open play of a normal match. Once the match state has left open play,
    // further calls return here, so one stoppage is not replaced by the next collision.
    if (!s || !flow || !victim || AITypeOf(this) != AI_TYPE_NORMAL || s->matchState != MATCH_STATE_OPENPLAY)
        return;
    // The victim is recorded before the team test, so a clash between team mates still sets him
    // but has no other effect.
    s->pFoulVictim = victim;
    if (victim->m_pTeam == m_pTeam || !m_pTeam)
        return;
    CTeam* team = m_pTeam;
    team->m_iOffenderIndex = m_iIndex;
    // The type is softened before anything is booked: a keeper's offence is always a plain foul,
    // and a caution for a player who already has a yellow card also becomes one.
    if (IsGK())
        type = FOUL_TYPE_FOUL;
    if (type == FOUL_TYPE_CAUTION && team->GetYellowCard(m_iIndex) > 0)
        type = FOUL_TYPE_FOUL;

    const int x = victim->m_Status.position.x, z = victim->m_Status.position.z;
    const bool ownArea = team->IsPointInMyFBZ(x, z);
    CTeam* victims = victim->m_pTeam;
    auto markInjury = [&] {
        if (victim->m_iInjured && victims)
            victims->SetInjury(victim->m_iIndex);
    };
    // The order of the branches is a ranking: a card comes before an injury, an injury before a
    // penalty, and a free kick is what remains. The injury is entered for the victim's team before
    // the match state changes, in the card branch too.
    if (type == FOUL_TYPE_CAUTION || type == FOUL_TYPE_SENDINGOFF) {
        // The card scene reads who is booked and which card.
        team->m_iCardPlayerIndex = m_iIndex;
        if (type == FOUL_TYPE_CAUTION) {
            team->m_iCardKind = 0;
            team->SetYellowCard(m_iIndex);
            s->commentId = ownArea ? 11 : 10;
        } else {
            team->m_iCardKind = 1;
            team->SetRedCard(m_iIndex);
            s->commentId = ownArea ? 13 : 12;
        }
        markInjury();
        flow->SetMatchState(MATCH_STATE_CARD, victims, x, z);
    } else if (victim->m_iInjured) {
        markInjury();
        flow->SetMatchState(MATCH_STATE_INJURY, victims, x, z);
    } else if (ownArea) {
        flow->SetMatchState(MATCH_STATE_PENALTY, victims, -1, -1);
    } else {
        flow->SetMatchState(MATCH_STATE_FREEKICK, victims, x, z);
    }
    ++team->m_iFoulCount;
    PlayStream(this, 87);
}

// ---- the struggle ----

void CPlayer::UpdateStrugglePullAndResist()
{
    _PlayerStatus& st = m_Status;
    // Both the struggle and the pull need an opponent touching him, which is rare.
    if (!st.inContact || GetMatchState() != MATCH_STATE_OPENPLAY)
        return;
    CPlayer* partner = st.pContactPartner;
    const CPlayer* owner = OwnerOf(this);
    // He must be in a running behaviour and still show the action that belongs to it, so a run
    // that is already showing another action is left alone.
    const bool running = (st.behavior == PLAYER_BEHAVIOR_RUN && m_Animation.action == 2) ||
                         (st.behavior == PLAYER_BEHAVIOR_RUN_FAST && m_Animation.action == 3);
    // One of the two in contact must own the ball, and their facings may differ by at most 0x2000,
    // which is 45 degrees. Players who meet head on or crosswise do not struggle.
    if (running && st.command != PLAYER_COMMAND_FOOL && st.command != PLAYER_COMMAND_LOSEBALLINERTIA &&
        partner && owner && (owner == this || owner == partner) &&
        Abs(CVectorHelper::DegreeDiff(static_cast<uint16_t>(st.facing), static_cast<uint16_t>(partner->m_Status.facing))) <=
            0x2000) {
        // The owner, or the designated receiver of his team, plays action 6 and the other man
        // action 5. The side is mirrored between them so that the two poses lean against each
        // other.
        const bool resist = owner == this || (m_pShareStatus->pBallReceiver[GetTeamID() & 1] == this && m_iIndex >= 0);
        const int side = st.contactSide ? 1 : 0;
        SetCurrentAction(resist ? 6 : 5, resist ? 1 - side : side, 0);
    }

    const CFootBall* ball = BallOf(this);
    if (owner == this && ball && st.keepRunning && partner) {
        // The pull needs an opponent who stands beside the line from the owner to the ball: the
        // foot of his position must fall between the two. The owner is then the victim and the
        // opponent the offender.
        const M3DXVector3 me = Ground(st.position), at = Ground(ball->m_Position), them = Ground(partner->m_Status.position);
        if (ShadowSide(me, at, them) == 0 && CVectorHelper::DegreeDiff(AngleTo(me, at), AngleTo(me, them)) <= 0x2000)
            DoLoseBallOrStaggerByPullAndResist(this, partner, FOOLACTION_PULLED);
    }
}

void CPlayer::DoLoseBallOrStaggerByPullAndResist(CPlayer* victim, CPlayer* offender, int reaction)
{
    // A player already reacting is left alone; otherwise continued contact would restart his
    // reaction at each update.
    if (!victim || victim->m_Status.command == PLAYER_COMMAND_FOOL)
        return;
    // The ball is released and the old command cancelled before the new order is given. The
    // reaction is passed as given, so the Fool command does not compute one from a tackle that
    // never took place.
    if (victim->IsBallOwner())
        victim->LoseBall();
    victim->m_Status.keepRunning = 0;
    victim->CancelCurrentCommand();
    _Cmd_Param_Fool fool = {};
    fool.tackleKind = 0;
    fool.pOffender = offender;
    fool.reactionGiven = 1;
    fool.reaction = reaction;
    victim->SetCommand(PLAYER_COMMAND_FOOL, &fool);
}
