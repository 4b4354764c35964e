// The side's geometry over the built formation table: roles, spots moved with the ball, the
// kick-off column, zone and area tests and the sector look-ups.
#include "support/TeamWorld.h"

#include "match/VectorHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gvtest::MatchWorld;

class TeamGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.NewNormalMatch();
        team = world.Team(0);
        other = world.Team(1);
    }
    CPlayer* P(int place) { return team->GetPlayer(place); }
    CPlayer* Op(int place) { return other->GetPlayer(place); }
    void Put(CPlayer* p, int x, int z) { p->m_Status.position = M3DXVector3(x, 0, z); }
    // The stored bearings the team manager refreshes every tick.
    void Refresh() { world.Flow()->UpdateInfo(); }
    // Everyone far from the ball, out of every sector of interest.
    void ClearPitch()
    {
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i <= 10; ++i)
                Put(world.Team(s)->GetPlayer(i), -120000 + 4000 * i, s == 0 ? -80000 : 80000);
    }

    MatchWorld world;
    CTeam* team;
    CTeam* other;
};

TEST_F(TeamGeometry, RolesFollowTheFormationLabel)
{
    CDevice* device = world.Device();
    for (int f = 0; f < 24; ++f) {
        const _TeamFormation* record = device->GetTeamFormationInfo(f);
        const std::string label = record->GetLabel();
        SCOPED_TRACE("formation " + std::to_string(f) + " " + label);
        team->LoadFormationInfo(f);
        EXPECT_EQ(team->m_iFormation, f);
        EXPECT_EQ(P(0)->m_iFormationRole, 0);
        EXPECT_EQ(P(0)->m_BaseSpot.column, -16);
        const int d = label[0] - '0', m = label[1] - '0';
        for (int i = 1; i <= 10; ++i) {
            const _TeamFormation_PlayerInfo& spot = *record->GetSpot(i);
            EXPECT_EQ(P(i)->m_BaseSpot.column, spot.column);
            EXPECT_EQ(P(i)->m_BaseSpot.row, spot.row);
            const int role = i <= d ? 1 : i <= d + m ? 2 : 3;
            EXPECT_EQ(P(i)->m_iFormationRole, role) << "place " << i;
            int sub = 9;
            if (role == 1)
                sub = spot.row < -5 ? 1 : spot.row > 5 ? 3 : 2;
            else if (role == 2)
                sub = spot.row < -5 ? 4 : spot.row > 5 ? 7 : spot.column < -3 ? 5 : spot.column > 3 ? 6 : 8;
            EXPECT_EQ(P(i)->m_iFormationSubRole, sub) << "place " << i;
        }
    }
    // The first formation is a four-four-two with wide midfielders at both sides.
    team->LoadFormationInfo(0);
    EXPECT_EQ(team->GetRolePlayer(1), 1);
    EXPECT_EQ(team->GetRolePlayer(3), 4);
    EXPECT_EQ(team->GetRolePlayer(4), 5);
    EXPECT_EQ(team->GetRolePlayer(7), 8);
    EXPECT_EQ(team->GetRolePlayer(9), 9);
    EXPECT_EQ(team->GetRolePlayer(6), -1);
    // Tuning offsets out of range are reset; good ones stay.
    P(3)->m_iTuneOffset[0] = 34;
    P(3)->m_iTuneOffset[1] = -33;
    team->LoadFormationInfo(0);
    EXPECT_EQ(P(3)->m_iTuneOffset[0], 0);
    EXPECT_EQ(P(3)->m_iTuneOffset[1], -33);
}

TEST_F(TeamGeometry, SpotsFollowTheBallsZoneAndPossession)
{
    CDevice* device = world.Device();
    _NewMatchInfo& r = device->m_NewMatchInfo;
    r.formation[0] = 5;
    r.formation[1] = 5;
    const _TeamFormation* record = device->GetTeamFormationInfo(5);
    const int c0 = device->GetColumnGridLine(0), c3 = device->GetColumnGridLine(3);
    const int r1 = device->GetRowGridLine(1);
    struct Case {
        int x, z, possession, mentality, set, column, row;
    } cases[] = {
        {c0 - 1, r1, 1, 2, 0, 0, 2},          // just inside the first column zone
        {c0, r1 - 1, 1, 2, 0, 1, 1},          // on a line: the next zone
        {c3, 0, -1, 2, 1, 4, 2},              // the last zone, defending
        {528 + 40, -400, 1, 3, 0, 4, 0},      // beyond the last line: zone 4
        {-600, 400, -1, 0, 1, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ball " + std::to_string(c.x) + "," + std::to_string(c.z));
        team->m_iInPossession = int16_t(c.possession);
        r.mentality[0] = c.mentality;
        P(6)->m_iTuneOffset[0] = 5;
        P(6)->m_iTuneOffset[1] = -3;
        team->SetDefaultPosition(c.x, c.z);
        for (int i = 1; i <= 10; ++i) {
            const _TeamFormation_PlayerInfo& spot = *record->GetZoneSpot(c.set, c.column, c.row, i);
            const int dx = i == 6 ? 2 : 0, dz = i == 6 ? -1 : 0;
            EXPECT_EQ(P(i)->m_CurrentSpot.column, spot.column - 2 + c.mentality + dx) << "place " << i;
            EXPECT_EQ(P(i)->m_CurrentSpot.row, spot.row + dz) << "place " << i;
            EXPECT_EQ(P(i)->m_CurrentSpot.forward, spot.forward);
            EXPECT_EQ(P(i)->m_CurrentSpot.negRow, spot.negRow);
        }
    }
    // The other side sees the same ball from the other end.
    other->m_iInPossession = 1;
    r.mentality[1] = 2;
    other->SetDefaultPosition(c0 - 1, r1);
    team->m_iInPossession = 1;
    r.mentality[0] = 2;
    team->SetDefaultPosition(-(c0 - 1), -r1);
    for (int i = 1; i <= 10; ++i) {
        if (i == 6)
            continue;
        EXPECT_EQ(other->GetPlayer(i)->m_CurrentSpot.column, P(i)->m_CurrentSpot.column) << i;
    }
}

TEST_F(TeamGeometry, KickOffColumn)
{
    world.Status().pRestartTeam = team;
    struct Case {
        CTeam* side;
        int column, row, keepDeep, expected;
    } cases[] = {
        {team, 11, 2, 0, -3},    // a kicking striker in the middle waits outside the circle
        {team, 11, 5, 0, -1},    // a wide one stays in his own half
        {team, -11, 0, 0, -10},  // 5 x 4 / 5 - 16 = -12, kept at -10
        {team, -11, 0, 1, -12},  // a deep player may stay deep
        {team, -3, 4, 0, -6},    // 13 x 4 / 5 = 10
        {other, -3, 4, 0, -8},   // 13 x 2 / 3 = 8
        {other, 11, -2, 0, -3},  // 18 - 16 = 2: outside the circle
        {other, 6, 8, 0, -2},    // 14 - 16 = -2, wide
    };
    for (const Case& c : cases) {
        const int expected = c.side->GridToPos(c.expected);
        EXPECT_EQ(c.side->GetPlayerInitalPosX(c.column, c.row, c.keepDeep), expected)
            << "column " << c.column << " row " << c.row << " side " << c.side->m_iSide;
    }
}

TEST_F(TeamGeometry, ZonesAroundTheSpot)
{
    _TeamFormation_PlayerInfo spot = {2, -3, 2, 3, 1, 4};
    P(5)->m_CurrentSpot = spot;
    // Columns 0..5 and rows -4..1 in the side's frame, bounds included.
    EXPECT_TRUE(team->IsInActiveZoom(5, 0, -4 * 8192));
    EXPECT_TRUE(team->IsInActiveZoom(5, 5 * 8192, 8192));
    EXPECT_FALSE(team->IsInActiveZoom(5, 5 * 8192 + 1, 0));
    EXPECT_FALSE(team->IsInActiveZoom(5, 0, 8193));
    Put(P(5), 3 * 8192, -2 * 8192);
    EXPECT_TRUE(team->isPlayerInActiveZone(5));

    // The other side's frame is turned half round.
    other->GetPlayer(5)->m_CurrentSpot = spot;
    EXPECT_TRUE(other->IsInActiveZoom(5, -5 * 8192, -8192));
    EXPECT_FALSE(other->IsInActiveZoom(5, 5 * 8192, 8192));

    // The next zone counts whole cells and the place's tuning offsets.
    P(5)->m_iTuneOffset[0] = 4; // two columns further up
    Put(P(5), 7 * 8192 + 4095, -4 * 8192 - 4096);
    EXPECT_EQ(team->isPlayerInNextActiveZone(5, &spot), -1);
    Put(P(5), 7 * 8192 + 4096, -4 * 8192);
    EXPECT_EQ(team->isPlayerInNextActiveZone(5, &spot), CVectorHelper::Distance(4 * 8192 - 7 * 8192 - 4096, 8192));
    // Another player measured against the place's spot.
    Put(P(2), 4 * 8192, -3 * 8192);
    EXPECT_EQ(team->isPlayerInNextActiveZone(5, &spot, P(2)), -1);
}

TEST_F(TeamGeometry, AreasInBothFrames)
{
    struct Case {
        int attackFlag, x, z;
        bool defence, attack, forbidden, corner, myBox;
    } cases[] = {
        {1, -1, 0, true, false, false, false, false},
        {1, 0, 0, false, false, false, false, false},
        {1, 6 * 8192 - 4096, 0, false, true, false, false, false},
        {1, 10 * 8192, 6 * 8192, false, true, true, false, false},
        {1, 13 * 8192, 6 * 8192, false, true, true, true, false},
        {1, 13 * 8192, 7 * 8192, false, true, false, true, false},
        {1, -100000, 50431, true, false, false, false, true},
        {1, -100000, 50432, true, false, false, false, false},
        {0, 0, 0, true, false, false, false, false},
        {0, -13 * 8192, -6 * 8192, false, true, true, true, false},
        {0, 100000, -50431, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        team->m_iAttackFlag = c.attackFlag;
        Put(P(4), c.x, c.z);
        SCOPED_TRACE("flag " + std::to_string(c.attackFlag) + " at " + std::to_string(c.x) + "," + std::to_string(c.z));
        EXPECT_EQ(team->IsPlayerInDefenceSide(P(4)), c.defence);
        EXPECT_EQ(team->IsPlayerInAttackArea(P(4)), c.attack);
        EXPECT_EQ(team->IsInOpForbidden(P(4)), c.forbidden);
        EXPECT_EQ(team->IsInOpCorner(P(4)), c.corner);
        EXPECT_EQ(team->IsPointInMyFBZ(c.x, c.z), c.myBox);
    }
}

TEST_F(TeamGeometry, SectorTest)
{
    M3DXVector3 from(0, 0, 0);
    int angle = -1, distance = -1;
    // A sector across the zero angle.
    Put(P(3), 0x50 * 5, -30000);
    const int a = CVectorHelper::DegreeFromCoordinate(P(3)->m_Status.position.x, P(3)->m_Status.position.z);
    ASSERT_LT(a, 0x200);
    EXPECT_TRUE(team->IsPlayerInSector(0xFF00, 0x200, 40000, P(3), &angle, &distance, 0, &from));
    EXPECT_EQ(angle, a);
    EXPECT_EQ(distance, CVectorHelper::Distance(0x50 * 5, -30000));
    EXPECT_FALSE(team->IsPlayerInSector(0xFF00, 0x200, 29000, P(3), &angle, &distance, 0, &from))
        << "inside the angle but out of range";
    // 0xFC00 lies outside it; the distance is then not written.
    Put(P(3), -3000, -30000);
    distance = -1;
    EXPECT_FALSE(team->IsPlayerInSector(0xFF00, 0x200, 40000, P(3), &angle, &distance, 0, &from));
    EXPECT_EQ(distance, -1);
    // The stored bearing is seen from the ball.
    world.Ball()->m_Position = M3DXVector3(10000, 0, 0);
    Put(P(3), 20000, 0);
    Refresh();
    EXPECT_TRUE(team->IsPlayerInSector(0x4000, 0x800, 10000, P(3), &angle, &distance, 1, nullptr));
    EXPECT_EQ(angle, 0x4000);
    EXPECT_EQ(distance, 10000);
}

TEST_F(TeamGeometry, NearestAndBlockingPlayers)
{
    ClearPitch();
    world.Ball()->m_Position = M3DXVector3(0, 0, 0);
    M3DXVector3 ball(0, 0, 0);
    // Opponents ahead along +x: one too close to count as a blocker, two further on.
    Put(Op(4), 2000, 0);
    Put(Op(5), 9000, 1500);
    Put(Op(6), 7000, -1000);
    Put(Op(7), 0, 9000); // beside the lane
    Refresh();
    int count = -1;
    EXPECT_EQ(team->GetBlockPlayerInSectorByDis(0x4000, 0x1000, 20000, &count, 0, &ball), 6);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(team->GetBlockPlayerInSectorByDis(0x4000, 0x1000, 20000, nullptr, 1, nullptr), 6);
    // A player sent off stands beside the pitch and blocks nothing.
    Op(6)->SetAvailable(0);
    EXPECT_EQ(team->GetBlockPlayerInSectorByDis(0x4000, 0x1000, 20000, &count, 0, &ball), 5);
    EXPECT_EQ(count, 2);
    Op(6)->SetAvailable(1);

    // The closest to the lane's centre within the turn allowed; near the ball the lane widens.
    EXPECT_EQ(team->GetBlockPlayerInSector(0x4000, 0x800, 20000, 0x800, 1, nullptr), 4);
    EXPECT_EQ(team->GetBlockPlayerInSector(0x4000, 0x100, 20000, 0x100, 1, nullptr), 4);
    Op(4)->SetAvailable(0);
    EXPECT_EQ(team->GetBlockPlayerInSector(0x4000, 0x800, 20000, 0x800, 1, nullptr), 6);
    // Op 7 at 9000 from the ball is outside a narrow lane but inside the widened one.
    EXPECT_EQ(team->GetBlockPlayerInSector(0x7000, 0x100, 20000, 0x2000, 1, nullptr), -1);
    EXPECT_EQ(team->GetBlockPlayerInSector(0x7000, 0x1000, 20000, 0x1000, 1, nullptr), 7);

    // Own players by distance from a point.
    Put(P(9), 3000, 3000);
    Put(P(8), 2000, -2000);
    Refresh();
    EXPECT_EQ(team->GetPlayerByDis(&ball, -1, -1, 268435455, 0x8000, 0x8000), 8);
    EXPECT_EQ(team->GetPlayerByDis(&ball, -1, 8, 268435455, 0x8000, 0x8000), 9);
    EXPECT_EQ(team->GetPlayerByDis(&ball, -1, 8, 4000, 0x8000, 0x8000), -1);
    EXPECT_EQ(team->GetNearestPlayerToBall(), P(8));
    P(8)->SetAvailable(0);
    EXPECT_EQ(team->GetNearestPlayerToBall(), P(9));
}

} // namespace

// The cover pass's arc test decides most spots with cross products: it must give what the
// measured angles give everywhere, near the arc's ends and with the ball on or beyond the lines.
TEST(TeamGeometryArc, SpotBeforeGoalLineAgreesWithTheMeasuredAngles)
{
    constexpr int kGoal = 135168, kTouch = 86016;
    auto measured = [](int bx, int bz, int gx, int sx, int sz) {
        const int a1 = CVectorHelper::DegreeFromCoordinate(gx - bx, -kTouch - bz);
        const int a2 = CVectorHelper::DegreeFromCoordinate(gx - bx, kTouch - bz);
        return CVectorHelper::DegreeBetween(CVectorHelper::DegreeFromCoordinate(sx - bx, sz - bz), a1, a2, false);
    };
    uint32_t seed = 12345;
    auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    int cases = 0, inside = 0;
    for (int n = 0; n < 4000; ++n) {
        const int gx = n % 2 ? kGoal : -kGoal;
        const int bx = next(-140000, 140000), bz = next(-90000, 90000);
        // Spots on the grid, and spots a few units either side of the rays to the corners.
        for (int k = 0; k < 12; ++k) {
            const int sx = next(-16, 16) * 8192, sz = next(-10, 10) * 8192;
            inside += measured(bx, bz, gx, sx, sz);
            ASSERT_EQ(CTeam::SpotBeforeGoalLine(bx, bz, gx, sx, sz), measured(bx, bz, gx, sx, sz))
                << bx << "," << bz << " goal " << gx << " spot " << sx << "," << sz;
            ++cases;
        }
        for (int end = -1; end <= 1; end += 2) {
            const double t = next(1, 1000) / 1000.0;
            const int sx = bx + int((gx - bx) * t) + next(-40, 40);
            const int sz = bz + int((end * kTouch - bz) * t) + next(-40, 40);
            ASSERT_EQ(CTeam::SpotBeforeGoalLine(bx, bz, gx, sx, sz), measured(bx, bz, gx, sx, sz))
                << bx << "," << bz << " goal " << gx << " spot " << sx << "," << sz;
            ++cases;
        }
    }
    // Both answers were met in numbers.
    EXPECT_GT(inside, cases / 20);
    EXPECT_LT(inside, cases - cases / 20);
}
