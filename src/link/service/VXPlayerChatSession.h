#pragma once
// One-to-one chat: CVXPlayerChatSessionHandler keeps one gloox message session per peer, opens
// sessions for outgoing messages, takes over the sessions peers open, and equips each with a
// message handler (incoming text goes to the chat client), a message-event filter and a
// chat-state filter. The chat client creates it in Login and deletes it in Logout, while the
// gloox client still exists (the sessions are handed back to it).

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesessionhandler.h>

#include <map>
#include <string>

namespace gloox {
class MessageSession;
class MessageEventFilter;
class ChatStateFilter;
}

class CVXPlayerChat;

// Passes a session's messages with a body to the chat client.
class CVXPlayerChatMessageHandler : public gloox::MessageHandler {
public:
    explicit CVXPlayerChatMessageHandler(CVXPlayerChat* chat) : m_pChat(chat) {}
    void handleMessage(const gloox::Message& msg, gloox::MessageSession* session) override;

private:
    CVXPlayerChat* m_pChat;
};

// The peer's read and typing notices; they have no effect.
class CVXPlayerChatEventHandler : public gloox::MessageEventHandler {
public:
    explicit CVXPlayerChatEventHandler(CVXPlayerChat* chat) : m_pChat(chat) {}
    void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;

private:
    [[maybe_unused]] CVXPlayerChat* m_pChat;
};

// The peer's chat states; they have no effect.
class CVXPlayerChatStateHandler : public gloox::ChatStateHandler {
public:
    explicit CVXPlayerChatStateHandler(CVXPlayerChat* chat) : m_pChat(chat) {}
    void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;

private:
    [[maybe_unused]] CVXPlayerChat* m_pChat;
};

// One peer's session and what is attached to it. The session owns its two filters; the three
// handlers are owned through this record.
struct CVXPlayerChatSession {
    gloox::MessageSession* session = nullptr;
    gloox::MessageEventFilter* eventFilter = nullptr;
    gloox::ChatStateFilter* stateFilter = nullptr;
    CVXPlayerChatEventHandler* eventHandler = nullptr;
    CVXPlayerChatStateHandler* stateHandler = nullptr;
    CVXPlayerChatMessageHandler* messageHandler = nullptr;
};

class CVXPlayerChatSessionHandler : public gloox::MessageSessionHandler {
public:
    explicit CVXPlayerChatSessionHandler(CVXPlayerChat* chat) : m_pChat(chat) {}
    ~CVXPlayerChatSessionHandler() override;

    // gloox announces a session a peer started.
    void handleMessageSession(gloox::MessageSession* session) override;
    // Sends a direct message to a bare address, opening the peer's session when needed.
    void SendChatMessage(const char* address, const char* text);

    int GetSessionCount() const { return (int)m_sessions.size(); }
    const CVXPlayerChatSession* FindSession(const char* address) const;

    // The resource of a session this client opens.
    static const char* const kOutgoingResource;
    // The subject of every direct message.
    static const char* const kSubject;

private:
    // Attaches the handlers and filters to a session.
    void Equip(CVXPlayerChatSession& entry, gloox::MessageSession* session);
    // Hands the session back to the client and deletes the handlers.
    void Release(CVXPlayerChatSession& entry);

    CVXPlayerChat* m_pChat;
    std::map<std::string, CVXPlayerChatSession> m_sessions;
};
