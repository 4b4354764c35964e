/*
 * Shows one player model over black, with a line of text, and sends Next to the hub of the current
 * competition. OnEnter picks the team and the player, builds the preview panel and starts the
 * clock at minus the length of the animation that plays once. Draw3D turns that clock into a model
 * frame and advances it. FreeRes drops the panel on entry, on exit and in the destructor, so it
 * has to work with no panel too.
 */
#include "screens/menu/GameOverMenu.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/MasterLeague.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "screens/menu/PlayerPreviewPanel.h"

#include <cstring>
#include <vector>

GV_MENU_SCREEN(MENU_GAME_OVER, CGameOverMenu);

using namespace MenuStyle;

namespace {

constexpr int kConsolation = 992;
// The player shown is the eleventh of the roster (or of the match's first side).
constexpr int kShownSlot = 10;
// Half a turn from the preview's three-quarter view: he faces the viewer.
constexpr int kFrontTurn = -65536 / 16;

} // namespace

CGameOverMenu::CGameOverMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nAnimFrame(0)
    , m_nShownPlayer(-1)
    , m_Player()
{
    m_bBackShown = false;
}

CGameOverMenu::~CGameOverMenu() { FreeRes(); }

void CGameOverMenu::OnEnter()
{
    FreeRes();
    m_nShownPlayer = -1;
    // Clears the record so that nothing of the player from an earlier entry remains when no new
    // one is found.
    std::memset(static_cast<void*>(&m_Player), 0, sizeof m_Player);
    int team = 0;
    bool found = false;
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (t && t->IsInTournament() && ruler) {
        team = ruler->GetMyTeamId();
        std::vector<uint16_t> roster;
        t->GetTeamPlayIDs(team, roster);
        // Slot 10 needs a roster of at least 11. With 10 or fewer the shown player stays -1, found
        // stays false and the model gets no player data.
        if (roster.size() > size_t(kShownSlot)) {
            m_nShownPlayer = roster[kShownSlot];
            found = CDataBase::LoadPlayerDataBase(m_nShownPlayer, &m_Player) != 0;
        }
    } else if (CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr) {
        // Outside a competition the record is copied from the match's side 0, and m_nShownPlayer
        // keeps its -1.
        CTeam* side = ai->GetTeamManager()->GetTeam(0);
        team = side->m_iTeamID;
        m_Player = *side->GetPlayerDataBase(kShownSlot);
        found = true;
    }

    m_pModel = std::make_unique<CPlayerPreviewPanel>(m_pGame);
    m_pModel->SetActs("Act\\Angry.anim", "Act\\Lose_Pose.anim");
    m_pModel->SetHairMeshes(false);
    m_pModel->SetBootsOverKit(true);
    // The same boots for everyone.
    m_pModel->SetBoots(0);
    m_pModel->SetTurn(kFrontTurn);
    // When the model does not load, the panel is still kept, because the clock below takes its
    // length from GetOnceFrames.
    if (m_pModel->LoadModel()) {
        m_pModel->Enter(team, 0);
        if (found)
            m_pModel->SetPlayer(&m_Player, false);
    }
    // The angry animation runs from its first frame on every entry.
    m_nAnimFrame = -m_pModel->GetOnceFrames();
}

void CGameOverMenu::FreeRes()
{
    // Exit has to run while the panel exists; the reset then leaves the null that Draw3D tests
    // for.
    if (m_pModel)
        m_pModel->Exit();
    m_pModel.reset();
}

void CGameOverMenu::OnExit() { FreeRes(); }

void CGameOverMenu::Update() { CMenu::Update(); }

void CGameOverMenu::GoNext()
{
    CTournament* t = CTournament::GetTournament();
    if (!t || !t->IsInTournament())
        return;
    switch (t->GetCurTourType()) {
    case CL_MANAGER_CAREER: {
        // A sacked manager's career is over: back to the title, not to its hub.
        CMasterLeague* career = CTournament::GetMasterLeague();
        // Asked before ExitTournament, while the career is still the current competition.
        if (career && career->IsGameOver()) {
            t->ExitTournament();
            m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
            m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
            break;
        }
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
        break;
    }
    case CL_PLAYER_CAREER: m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0); break;
    default: m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0); break;
    }
}

void CGameOverMenu::DrawBG(CGraphics* g)
{
    g->SetARGBColor(0xFF000000);
    g->FillRect(0, 0, kScreenW, kScreenH);
    g->SetARGBColor(0xFFFFFFFF);
}

void CGameOverMenu::DrawItems(CGraphics* g)
{
    Text(g, Font(FONT_BUTTON), kConsolation, kScreenW / 2 + 2, 245, CGraphics::HCENTER | CGraphics::VCENTER, kText);
}

void CGameOverMenu::Draw3D()
{
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (m_pModel && g) {
        // Adding the length back gives a frame that counts up from 0. If the first animation has
        // 40 frames, the clock starts at -40 and gives 0, 1, 2 and so on; at clock 0 the frame is
        // 40, where the pose begins.
        m_pModel->SetFrame(m_nAnimFrame + m_pModel->GetOnceFrames());
        m_pModel->DrawModel(g, kModelX, kModelY, kModelW, kModelH);
    }
    // The clock runs with the drawn frames, the model or not.
    ++m_nAnimFrame;
}
