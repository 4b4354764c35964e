#pragma once
// What the friends and messages screens' tests share: an application folder of the test's own
// with a state at the bottom of the fake host (so the shared clients live), replies handed to a
// shared client as the service sends them, the request a screen sent read back from its
// client, touches, a friend record in the service's format and a tiny PNG.
#include "link/service/Base64.h"
#include "link/service/VXPlayerWebComponent.h"
#include "platform/AppPath.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/StandInScreen.h"
#include "support/TestFiles.h"

#include "engine/Touchpad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace onlinekit {

// A 2 x 2 PNG.
inline const std::string kTinyPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4RBCAwBRcwH+conGc8AAAAASUVORK5CYII=";

inline std::string TinyPng()
{
    std::string out;
    Base64Decode(kTinyPngBase64.c_str(), out);
    return out;
}

// The reply data of a function (what follows "f|<n>|r|s|"), as the client parses it and then
// reports it to its observer.
inline void Reply(CVXPlayerWebComponent* client, int function, const std::string& data)
{
    client->Cancel();
    std::vector<char> buffer(data.begin(), data.end());
    buffer.push_back('\0');
    client->StartResponseParser(buffer.data(), static_cast<int>(data.size()));
    client->OnUpdateSuccess(function);
}

// The request the client runs (-1 none); the client is made idle again, as after a reply.
inline int Sent(CVXPlayerWebComponent* client)
{
    const int function = client->IsBusy() ? client->GetFunction() : -1;
    client->Cancel();
    return function;
}

inline _event Touch(int phase, int x, int y)
{
    _event e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

// A friend of the friend page: number, name, country, reputation, trophy score, state, game,
// trophies, language, avatar id and time.
inline std::string FriendRecord(const std::string& name, int state, double reputation = 2.5, const std::string& avatar = "",
                                const std::string& language = "EN")
{
    char rating[32];
    std::snprintf(rating, sizeof rating, "%.1f,1,3", reputation);
    return "3" + std::to_string(name.size()) + "^" + name + "^ES^" + rating + "^120^" + std::to_string(state) +
           "^Harbour Cup^4^" + language + "^" + avatar + "^2010-06-01 10:00:00";
}

} // namespace onlinekit

namespace gvtest {

class OnlineScreenTest : public ::testing::Test {
protected:
    TempDir dir;
    ScreenHostFake host;

    void SetUp() override
    {
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        host.Session().m_frameCount = 0;
        // The screen under the ones tested, standing for the main menu.
        host.PushCVLiveState(new gvtest::StandInScreen(&host, CVLIVE_STATE_MENU));
    }
    void TearDown() override
    {
        host.Flush();
        while (!host.stack.empty()) {
            delete host.stack.back();
            host.stack.pop_back();
        }
        setApplicationPath(nullptr);
    }
};

} // namespace gvtest
