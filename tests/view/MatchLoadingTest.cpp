// Loading a match with a file of the scene missing: the loading step fails, names the file in the
// log and the game goes back to the menus; nothing is drawn from the missing data. The game folder
// of each case holds a pack with everything a match loads but one file.
#include "competition/Tournament.h"
#include "engine/MemoryStream.h"
#include "match/AnimationStore.h"
#include "screens/match/GSMatchPlaying.h"
#include "shell/Game.h"
#include "shell/Global.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include "engine/TouchTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every file a computer friendly between teams 3 and 4 loads from the game pack.
std::vector<std::string> MatchFiles()
{
    std::vector<std::string> names = {
        "form.bin", "KeyFrameInfo.dat", "TestPitch.mesh", "TestPitch.gtx", "TestLines.gtx", "Player0.smesh",
        "Player1.smesh", "hair_0.mesh", "hair_1.mesh", "hair_2.mesh", "Referee.gtx", "Football0.gtx",
        "FootBall0.mesh", "PShadow0.gtx", "PShadow1.gtx", "BallShadow.gtx", "PlayerID1.gtx", "PlayerDirArrow.gtx",
        "ta_trace.gtx", "trace.anim", "trace.smesh", "CornerFlag.gtx", "CornerFlag_0.anim", "CornerFlag_1.mesh",
        "CornerFlag_0.smesh", "flag_all.gtx", "cup_all.gtx", "forPal.gtx", "forPal2.gtx"};
    for (const auto& action : szActName)
        names.push_back(std::string("Act\\") + action);
    return names;
}

class MatchLoadingTest : public ::testing::Test {
protected:
    // The application in a folder whose game pack lacks one file (none: the whole set); the
    // database pack is the built one.
    void Start(const std::string& missing)
    {
        gvtest::PackRecords records;
        {
            gvtest::GamePacks built;
            ASSERT_TRUE(built.Add(std::string(GV_GAME_DIR) + "/res.pak"));
            for (const std::string& name : MatchFiles()) {
                if (name == missing)
                    continue;
                CMemoryStream stream(name.c_str());
                ASSERT_GT(stream.GetLength(), 0) << name;
                records[name].assign(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
            }
        }
        ASSERT_TRUE(gvtest::WritePack(m_dir.File("res.pak"), 0, records));
        std::error_code ec;
        fs::create_symlink(fs::path(GV_GAME_DIR) / "res_db.pak", m_dir.File("res_db.pak"), ec);
        fs::create_symlink(fs::path(GV_GAME_DIR) / TouchTable::kFileName, m_dir.File(TouchTable::kFileName), ec);
        m_game = new CGame();
        m_global = new CGlobal(m_game);
        SetGlobal(m_global);
        m_game->SetApplicationPath((m_dir.Path() + "/").c_str());
        ASSERT_EQ(m_game->Initialize(), 1);
        ComputerFriendlySettings settings;
        settings.home = 3;
        settings.away = 4;
        settings.length = 4;
        m_game->StartQuickMatch(settings);
    }

    void TearDown() override
    {
        delete m_game;
        SetGlobal(nullptr);
        delete m_global;
    }

    // Frames until the match runs or another state is current; whether it ran.
    bool Load()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            m_game->Update();
            m_game->Paint();
            if (m_game->GetCurrenGameState() != CGameState::GS_MATCH && frame > 0)
                return false;
            CGameState* state = m_game->GetCurrenState();
            if (state && m_game->GetCurrenGameState() == CGameState::GS_MATCH && state->GetState() == CGameState::STATE_RUNNING)
                return true;
        }
        return false;
    }

    gvtest::TempDir m_dir;
    CGame* m_game = nullptr;
    CGlobal* m_global = nullptr;
};

// The database version word of the save file on disk; -1 when the file holds no head.
int32_t SavedDBVersion(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return -1;
    return int32_t(head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24);
}

TEST_F(MatchLoadingTest, EveryFileOfTheSceneLoadsAndTheSaveReachesTheDiskFirst)
{
    Start("");
    // A change kept only in the save image until the match writes it out.
    CTournament* tournament = m_game->GetTournament();
    ASSERT_NE(tournament, nullptr);
    tournament->SetDBVer(0x5A17);
    tournament->SaveSetting();
    const std::string save = m_dir.File("gvb_gvbsav.sav");
    ASSERT_NE(SavedDBVersion(save), 0x5A17);
    EXPECT_TRUE(Load());
    EXPECT_EQ(SavedDBVersion(save), 0x5A17);
    EXPECT_EQ(fs::file_size(save), uintmax_t(CTournament::kImageSize));
}

TEST_F(MatchLoadingTest, AMissingFileFailsItsStepNamesTheFileAndGoesBackToTheMenus)
{
    for (const char* missing : {"Act\\RUN.anim", "Player1.smesh", "hair_2.mesh", "PShadow1.gtx", "FootBall0.mesh",
                                "trace.anim", "CornerFlag_0.smesh", "KeyFrameInfo.dat"}) {
        SCOPED_TRACE(missing);
        TearDown();
        m_game = nullptr;
        m_global = nullptr;
        Start(missing);
        testing::internal::CaptureStderr();
        const bool ran = Load();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ran);
        EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU);
        EXPECT_NE(log.find(missing), std::string::npos) << log;
        EXPECT_NE(log.find("the match cannot be loaded"), std::string::npos) << log;
    }
}

} // namespace
