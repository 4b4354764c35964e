#pragma once
// A match world for the team tests: the match managers of MatchWorld with the built database
// pack loaded as the current database, so that teams load the real squads and formations, and
// helpers that script positions: players and the ball placed by hand, the bearings the team
// manager refreshes every tick brought up to date, possession given to a side.
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "support/MatchWorld.h"
#include "match/VectorHelper.h"

#include <initializer_list>

namespace gvtest {

class TeamWorld {
public:
    TeamWorld()
    {
        world.packs.Add(std::string(GV_GAME_DIR) + "/res_db.pak");
        loaded = db.LoadDBFromPak() != 0;
        // A first start would turn the first match into the tutorial.
        db.SetFirstPlay(false);
    }

    _NewMatchInfo& Record() { return world.Device()->m_NewMatchInfo; }
    _TeamShareStatus& S() { return world.Status(); }
    CTeam* Team(int side) { return world.Team(side); }
    CPlayer* P(int side, int place) { return world.Team(side)->GetPlayer(place); }
    CFootBall* Ball() { return world.Ball(); }
    CInputManager* Inputs() { return world.ai->GetInputManager(); }

    // A normal single match of two teams at a difficulty, in its walk-on.
    void NewMatch(int home, int away, int difficulty = 2)
    {
        world.Device()->InitializeNewMatchInfo(nullptr);
        Record().teamId[0] = int16_t(home);
        Record().teamId[1] = int16_t(away);
        Record().difficulty = difficulty;
        world.Device()->NewMatch(0, 0);
    }
    // A match in open play between two computer sides, everyone standing far apart along the
    // touchlines (side 0 at z -80000, side 1 at +80000) and the ball dead on the centre spot.
    void OpenPlay(int difficulty = 2)
    {
        NewMatch(3, 55, difficulty);
        world.KickOff();
        ComputerOnly();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i <= 10; ++i) {
                Put(P(side, i), -120000 + 20000 * i, side == 0 ? -80000 : 80000);
                P(side, i)->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            }
        PlaceBall(0, 0);
        // Well into open play: the kick-off's first moments have their own rules.
        S().ticksInState = 100;
        Settle();
    }
    // No human input plays for either side.
    void ComputerOnly()
    {
        for (int i = 0; i < Inputs()->GetInputCount(); ++i) {
            CInput* input = Inputs()->GetInput(i);
            if (CPlayer* p = input->GetAssociatePlayer())
                p->SetInputHandle(nullptr);
            input->SetAssociatePlayer(nullptr);
            input->m_iTeamID = -1;
        }
        Inputs()->CalculateInputCountOfTeam();
    }
    void Put(CPlayer* p, int x, int z, int direction = -1)
    {
        p->m_Status.position = p->m_Status.prevPosition = p->m_Status.destination = M3DXVector3(x, 0, z);
        if (direction >= 0) {
            p->m_Status.direction = uint16_t(direction & 15);
            p->m_Status.facing = int16_t(CVectorHelper::DegreeFromDir(direction & 15));
        }
    }
    void PlaceBall(int x, int z)
    {
        world.PlaceBall(x, z);
        Ball()->m_eState = FOOTBALLSTATE_NONE;
    }
    // The ball at a player's feet, his side in possession.
    void GiveBall(CPlayer* p)
    {
        Ball()->ReleaseCapture();
        Ball()->m_Position = p->m_Status.position;
        Ball()->m_eState = FOOTBALLSTATE_NONE;
        S().pBallOwner = p;
        p->m_pTeam->m_iInPossession = 1;
        p->m_pTeam->m_pOpTeam->m_iInPossession = -1;
    }
    // The grid cells and bearings to the ball, as the match tick refreshes them.
    void Settle()
    {
        for (int side = 0; side < 2; ++side)
            Team(side)->CalGridCoordinates();
        const M3DXVector3 ball = Ball()->m_Position;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i <= 10; ++i) {
                _PlayerStatus& st = P(side, i)->m_Status;
                st.ballBearing.SetOffset(ball.x - st.position.x, ball.z - st.position.z);
            }
        for (int side = 0; side < 2; ++side) {
            Team(side)->SetDefaultPosition(ball.x / 256, ball.z / 256);
            Team(side)->ComputeOffsidePos();
        }
    }
    // Members of a pool by place, in member order.
    static std::vector<int> Members(CAIPool* pool)
    {
        std::vector<int> out;
        for (int i = 0; i < pool->m_iCount; ++i)
            out.push_back(pool->m_pMembers[i]->m_iIndex);
        return out;
    }

    MatchWorld world;
    CTournament db;
    bool loaded;
};

} // namespace gvtest
