#pragma once
// What the online client's network tests share: a network namespace of the test's own with
// loopback up (so port 80 is free and nothing leaves the machine), an application folder whose
// oconf.bar points at the test service on loopback, an observer that records every report, and
// a pump that runs a component's per-frame update until a condition holds.
#include "link/service/TestService.h"
#include "support/PrivateNetwork.h"
#include "link/service/OnlineSession.h"
#include "link/service/ProtectedStore.h"
#include "link/service/VXPlayerObserver.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gvtest {

struct Report {
    enum Kind { SUCCESS, FAILURE, TIMEOUT, NETWORK } kind;
    int function;
    int code;
    std::string data;
};

class RecordingObserver : public CVXPlayerObserver {
public:
    std::vector<Report> reports;
    std::function<void(const Report&)> then;

    void OnNetworkError() override { Add({Report::NETWORK, -1, 0, ""}); }
    void OnRequestTimeout(int f) override { Add({Report::TIMEOUT, f, 0, ""}); }
    void OnRequestSuccess(int f, char* data, int length) override
    {
        Add({Report::SUCCESS, f, 0, data && length > 0 ? std::string(data, std::size_t(length)) : std::string()});
    }
    void OnRequestFailure(int f, int code) override { Add({Report::FAILURE, f, code, ""}); }

    const Report* Last() const { return reports.empty() ? nullptr : &reports.back(); }

private:
    void Add(const Report& r)
    {
        reports.push_back(r);
        if (then)
            then(r);
    }
};

class OnlineNetTest : public ::testing::Test {
protected:
    TempDir dir;
    // The test's online session (made once the application folder is laid; its service closed).
    std::unique_ptr<COnlineSession> session;

    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        WriteConfig("http");
        session = std::make_unique<COnlineSession>();
        // A remembered password never reaches the user's own storage.
        session->SetProtectedStore(ProtectedStore(dir.Path() + "/keys", "machine-of-the-test", ::getuid()));
    }
    void TearDown() override
    {
        session.reset();
        setApplicationPath(nullptr);
    }

    // The test session's socket layer, whose clock the tests move forward.
    CVXPlayerSocketFactory& Sockets() { return session->Sockets(); }

    // The service on loopback under the scheme given; extra lines are appended.
    void WriteConfig(const std::string& scheme, const std::string& extra = "", const std::string& host = "127.0.0.1")
    {
        const std::string text = "CVGI: 20107\n"
                                 "XPlayerURL: " + scheme + "://" + host + "/xplayer/gateway.php\r\n"
                                 "XPPHPVerNo: 1.2.7\n"
                                 "DUdizDWURL: " + scheme + "://" + host + "/xplayer/download.php\n"
                                 "DUdizProductID: 19275\n"
                                 "DUdizAccessKey: k3v9q2m8x7w4z1t6r5y0p2n8c4\n"
                                 "RSSFeedEN: " + scheme + "://" + host + "/feed/news_en.xml\n"
                                 "RSSFeedSP: " + scheme + "://" + host + "/feed/news_sp.xml\n" + extra;
        WriteFileBytes(dir.File("oconf.bar"), Bytes(text));
    }

    // Runs update() frame by frame (a millisecond apart) until done() or ms of real time pass.
    static bool Pump(const std::function<void()>& update, const std::function<bool()>& done, int ms = 8000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

} // namespace gvtest
