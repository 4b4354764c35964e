/*
 * Drives a lobby client and a web login together and turns the client's callbacks into short texts
 * that a test can look for. A test fills web and client and calls Update repeatedly; the OnMP
 * callbacks append to heard in the order they arrive, and Heard searches that list. A create also
 * stores the lobby's id, and a push of type 50 the game server's host and port.
 */
#pragma once
// The other player of a lobby test: the game's own lobby client with an observer that keeps what
// it hears (its replies and pushes, and the game server a launch names), and a web login of its
// own.
#include "link/service/VXPlayerLogin.h"
#include "link/service/LobbyPacket.h"
#include "link/service/VXPlayerMPLobby.h"

#include <memory>
#include <string>
#include <vector>

namespace gvtest {

class LobbyPeer : public CVXPlayerMPBaseObserver {
public:
    // Made once the configuration exists.
    std::unique_ptr<CVXPlayerLogin> web;
    std::unique_ptr<CVXPlayerMPLobby> client;
    std::vector<std::string> heard;
    std::string relayHost;
    int relayPort = 0;
    int lobbyId = -1;

    // Either pointer may still be null, so a test can start with only one of them.
    void Update()
    {
        if (web)
            web->Update();
        if (client)
            client->Update();
    }
    bool Heard(const std::string& s) const
    {
        // Compares whole entries, code included: "push:5" does not match "push:50". Old entries
        // count until the test clears the list.
        for (const std::string& h : heard)
            if (h == s)
                return true;
        return false;
    }

    void OnMPNetworkError(int code) override { heard.push_back("net:" + std::to_string(code)); }
    void OnMPFunctionError(char*, int code) override { heard.push_back("func:" + std::to_string(code)); }
    void OnMPuPnPTestSuccess() override {}
    void OnMPEstablishConnectionSuccess() override { heard.push_back("establish"); }
    void OnMPDisconnectSuccess() override {}
    void OnMPLoginSuccess() override {}
    void OnMPCreateSessionSuccess() override {}
    void OnMPListSessionSuccess() override {}
    void OnMPJoinSessionSuccess() override {}
    void OnMPLeaveSessionSuccess() override {}
    void OnMPLeaveGameSuccess() override {}
    void OnMPStartGameSuccess() override {}
    void OnMPKickOutPlayerSuccess() override {}
    void OnMPFinishGameSuccess() override {}
    // The overload with the packet is the one recorded; the one without arguments stays empty.
    void OnMPLoginSuccess(DataPacket*) override { heard.push_back("login"); }
    void OnMPCreateSessionSuccess(DataPacket* p) override
    {
        p->getInt(lobbyId);
        heard.push_back("create");
    }
    void OnMPJoinSessionSuccess(DataPacket*) override { heard.push_back("join"); }
    void OnMPStartGameSuccess(DataPacket*) override { heard.push_back("start"); }
    void OnMPSetParamSuccess(int t) override { heard.push_back("param:" + std::to_string(t)); }
    void OnMPStartGameFailed(int code) override { heard.push_back("startfail:" + std::to_string(code)); }
    void OnMPAutoMatchRequeset(int code) override { heard.push_back("auto:" + std::to_string(code)); }
    void OnMPProcessPushMessages(DataPacket* p, int type) override
    {
        heard.push_back("push:" + std::to_string(type));
        // The fields must be read in this order, as each read moves the cursor to the next.
        if (type == 50) {
            char* host = nullptr;
            short length = 0, ignored = 0, port = 0;
            p->getShortLenString(host, length);
            p->getShort(ignored);
            p->getShort(port);
            relayHost = host ? host : "";
            // getShort is signed: port 40000 arrives as -25536, and the cast restores it.
            relayPort = static_cast<unsigned short>(port);
            delete[] host;
        }
    }
};

} // namespace gvtest
