// The replay upload screen as a player meets it: four boxes with their first values, the password
// masked, a tap on a row opening the keyboard on its box, typing, the upload to the test service
// (in a network namespace of the test's own) with its progress, its result and the way back to the
// replay list; pictures in the three languages, their texts held to their boxes.
#include "link/service/OnlineFixture.h"
#include "link/service/YoutubeManager.h"
#include "screens/online/CustomControl.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/Shots.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/TextFit.h"
#include "engine/StringInGame.h"
#include "screens/menu/UploadReplayMenu.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using gvtest::TestService;


class UploadReplayScreenTest : public gvtest::OnlineNetTest {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<gvtest::MenuWorld> world;
    std::vector<uint8_t> replay = std::vector<uint8_t>(CYoutubeManager::kReplaySize, 0);

    void SetUp() override
    {
        OnlineNetTest::SetUp();
        if (HasFatalFailure())
            return;
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        for (size_t i = 0; i < 30000; ++i)
            replay[i] = uint8_t(i * 7 + i / 13);
    }
    void TearDown() override
    {
        CUploadReplayMenu::SetReplay(nullptr);
        world.reset();
        service.reset();
        OnlineNetTest::TearDown();
    }
    void Start(int language, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = std::make_unique<gvtest::MenuWorld>(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
        // The uploader reads the service's address from the test's settings.
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        world->Game()->GetOnlineSession().SetYoutubeManager(new CYoutubeManager(Sockets()));
        world->Enter(MENU_UPLOAD_REPLAY);
        ASSERT_EQ(world->CurrentId(), MENU_UPLOAD_REPLAY);
    }
    CUploadReplayMenu* Screen() { return world->Screen<CUploadReplayMenu>(MENU_UPLOAD_REPLAY); }
    CYoutubeManager* Uploader() { return world->Game()->GetOnlineSession().GetYoutubeManager(); }
    // Frames until the screen shows the result; the figures the progress showed meanwhile.
    std::vector<int> UntilResult()
    {
        std::vector<int> seen;
        EXPECT_TRUE(Pump(
            [&] {
                world->Frames(1);
                if (Uploader()->IsBusy())
                    seen.push_back(Uploader()->GetProgress());
            },
            [&] { return Screen()->GetState() == CUploadReplayMenu::STATE_RESULT; }));
        return seen;
    }
    // The frame's texts whole in their places, those given among them, kept as a picture. Over
    // the wait's box the form's rows (hidden, their taps ignored) are no bound of its lines.
    void Shot(int language, const char* name, const std::vector<std::string>& drawn, bool waiting = false)
    {
        if (waiting) {
            gvtest::TextFit fit;
            world->Frames(1);
            EXPECT_EQ(fit.Faults(nullptr, -1, 0) + gvtest::Undrawn(fit, drawn), "") << name;
        } else {
            EXPECT_EQ(gvtest::FrameTextFaults(*world, drawn), "") << name;
        }
        const std::string path = gvtest::ShotPath("online", language, std::string("upload-") + name + ".png");
        EXPECT_TRUE(world->Shot(path)) << path;
    }
};

TEST_F(UploadReplayScreenTest, TheFormStartsWithItsValuesAndARowTapOpensTheKeyboardOnItsBox)
{
    Start(0);
    CUploadReplayMenu* s = Screen();
    ASSERT_NE(s->GetBox(3), nullptr);
    EXPECT_STREQ(s->GetBox(0)->GetValue(), "");
    EXPECT_STREQ(s->GetBox(1)->GetValue(), "");
    EXPECT_STREQ(s->GetBox(2)->GetValue(), "My best goal");
    EXPECT_STREQ(s->GetBox(3)->GetValue(), "A goal scored in Goalvex 2010.");
    EXPECT_TRUE(s->GetBox(1)->IsMasked());
    EXPECT_FALSE(world->Game()->GetKeyboard().s_bIsEditMode);

    ASSERT_TRUE(world->TapArea("password"));
    EXPECT_TRUE(world->Game()->GetKeyboard().s_bIsEditMode);
    EXPECT_TRUE(s->GetBox(1)->IsActive());
    EXPECT_EQ(world->Game()->GetKeyboard().GetControl(), s->GetBox(1));
    for (int key : {'s', '3', 'c', 'r', 'e', 't'})
        world->Key(key, 1);
    EXPECT_STREQ(s->GetBox(1)->GetValue(), "s3cret");
    EXPECT_STREQ(s->GetBox(1)->GetText(), "******");
    world->Key(GvKey::Return, 2);
    EXPECT_FALSE(world->Game()->GetKeyboard().s_bIsEditMode);
    EXPECT_EQ(world->CurrentId(), MENU_UPLOAD_REPLAY) << "the Return that closes the keyboard starts nothing";
    EXPECT_FALSE(s->IsStarted());

    // Leaving and coming back gives new boxes with the first values.
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_SELECT_REPLAY);
    world->Enter(MENU_UPLOAD_REPLAY);
    EXPECT_STREQ(Screen()->GetBox(1)->GetValue(), "");
}

TEST_F(UploadReplayScreenTest, TheUploadShowsItsProgressThenItsResultAndReturnsToTheList)
{
    Start(0);
    CUploadReplayMenu* s = Screen();
    CUploadReplayMenu::SetReplay(replay.data());
    s->GetBox(0)->SetValue("ana.video");
    s->GetBox(1)->SetValue("s3cret");
    s->GetBox(2)->SetValue("Derby goal");
    ASSERT_TRUE(world->TapArea("next"));
    ASSERT_TRUE(s->IsStarted());
    ASSERT_TRUE(Uploader()->IsBusy());
    // While it runs there is no way back, a second press starts nothing and a row opens no keyboard.
    world->Frames(1);
    EXPECT_FALSE(s->IsBackShown());
    world->Key(GvKey::Escape, 1);
    ASSERT_TRUE(world->TapArea("title", 1));
    EXPECT_FALSE(world->Game()->GetKeyboard().s_bIsEditMode);
    EXPECT_EQ(world->CurrentId(), MENU_UPLOAD_REPLAY);

    const std::vector<int> progress = UntilResult();
    EXPECT_TRUE(s->IsUploaded());
    EXPECT_FALSE(Uploader()->IsFailed());
    EXPECT_FALSE(progress.empty());
    const std::vector<TestService::Request> requests = service->Requests();
    ASSERT_EQ(requests.size(), 2u) << "one upload: the information, then the data";
    EXPECT_EQ(requests[0].plain, "f|105|i|20107|u|0|gu|ana.video|gp|s3cret|l|Derby goal|vc|A goal scored in Goalvex 2010.|");
    EXPECT_EQ(requests[1].fileName, "vid4711");
    EXPECT_FALSE(s->IsBackShown());
    ASSERT_TRUE(world->TapArea("next"));
    EXPECT_EQ(world->CurrentId(), MENU_SELECT_REPLAY);
}

TEST_F(UploadReplayScreenTest, AFailedUploadSaysSoAndTheNextPressClearsTheError)
{
    struct Case {
        const char* name;
        bool withReplay;
        const char* reply105;
    } cases[] = {
        {"no replay chosen", false, nullptr},
        {"the service gives no video id", true, "f|105|r|s|u|1001|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0);
        if (c.reply105)
            service->SetReply(105, c.reply105);
        CUploadReplayMenu::SetReplay(c.withReplay ? replay.data() : nullptr);
        ASSERT_TRUE(world->TapArea("next"));
        UntilResult();
        EXPECT_TRUE(Uploader()->IsFailed());
        EXPECT_FALSE(Screen()->IsUploaded());
        EXPECT_FALSE(Screen()->IsBackShown());
        ASSERT_TRUE(world->TapArea("next"));
        EXPECT_EQ(world->CurrentId(), MENU_SELECT_REPLAY);
        EXPECT_FALSE(Uploader()->IsFailed());
        world.reset();
    }
}

class UploadReplayShots : public UploadReplayScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(UploadReplayShots, TheFormTheKeyboardAndTheResult)
{
    const int language = GetParam();
    Start(language, gvtest::MenuWorld::WITH_PICTURES);
    CUploadReplayMenu* s = Screen();
    s->GetBox(0)->SetValue("ana.video");
    s->GetBox(1)->SetValue("s3cret");
    s->GetBox(3)->SetValue("Ana's volley from the edge of the box in the derby, into the top corner past two defenders");
    world->Frames(2);
    // The four boxes' labels and the values that fit their frames, the password masked.
    const auto text = [](int id) { return std::string(StringInGame::GetText(id)); };
    Shot(language, "1-form", {text(1923), "ana.video", text(1924), "******", text(1925), text(72), text(1926)});
    ASSERT_TRUE(world->TapArea("account"));
    world->Frames(2);
    Shot(language, "2-keyboard", {"ana.video"});
    world->Key(GvKey::Return, 2);
    CUploadReplayMenu::SetReplay(replay.data());
    ASSERT_TRUE(world->TapArea("next"));
    world->Frames(1);
    Shot(language, "3-progress", {text(1928)}, true);
    UntilResult();
    world->Frames(1);
    Shot(language, "4-done", {text(1929)});
}

INSTANTIATE_TEST_SUITE_P(Languages, UploadReplayShots, ::testing::Values(0, 1, 2));

}  // namespace
