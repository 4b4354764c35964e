/*
 * Keeps a record per peer in a map by address, filled either by SendChatMessage when this side
 * writes first or by handleMessageSession when the peer does. Both paths use Equip to attach
 * handlers and filters, and Release takes a record apart again. Incoming text runs from the
 * session through its message handler to the chat client. Records stay in the map until the
 * destructor, so a later message to the same peer reuses the open session.
 */
#include "link/service/VXPlayerChatSession.h"

#include "link/service/VXPlayerChat.h"

#include <gloox/chatstatefilter.h>
#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>

const char* const CVXPlayerChatSessionHandler::kOutgoingResource = "spark";
const char* const CVXPlayerChatSessionHandler::kSubject = "CVXPlayer";

void CVXPlayerChatMessageHandler::handleMessage(const gloox::Message& msg, gloox::MessageSession* /*session*/)
{
    // Typing and read notices come as messages without a body: nothing to show.
    const std::string body = msg.body();
    if (body.empty())
        return;
    // The resource is dropped, so the sender is named in the same form as the keys of incoming
    // sessions. The address text is a temporary that ends with this call; the receiver must copy
    // it to keep it.
    m_pChat->OnChatMessageArrived(msg.from().bare().c_str(), body);
}

void CVXPlayerChatEventHandler::handleMessageEvent(const gloox::JID&, gloox::MessageEventType) {}

void CVXPlayerChatStateHandler::handleChatState(const gloox::JID&, gloox::ChatStateType) {}

CVXPlayerChatSessionHandler::~CVXPlayerChatSessionHandler()
{
    for (auto& entry : m_sessions)
        Release(entry.second);
    m_sessions.clear();
}

// Overwrites every pointer in the record, so the entry must be new or just released, otherwise the
// old handlers would leak.
void CVXPlayerChatSessionHandler::Equip(CVXPlayerChatSession& entry, gloox::MessageSession* session)
{
    entry.session = session;
    entry.messageHandler = new CVXPlayerChatMessageHandler(m_pChat);
    session->registerMessageHandler(entry.messageHandler);
    // The filter asks the peer for all four notices (offline, delivered, displayed, composing).
    entry.eventFilter = new gloox::MessageEventFilter(session);
    entry.eventHandler = new CVXPlayerChatEventHandler(m_pChat);
    entry.eventFilter->registerMessageEventHandler(entry.eventHandler);
    entry.stateFilter = new gloox::ChatStateFilter(session);
    entry.stateHandler = new CVXPlayerChatStateHandler(m_pChat);
    entry.stateFilter->registerChatStateHandler(entry.stateHandler);
}

void CVXPlayerChatSessionHandler::Release(CVXPlayerChatSession& entry)
{
    // The client deletes the session together with its filters.
    if (entry.session && m_pChat->GetClient())
        m_pChat->GetClient()->disposeMessageSession(entry.session);
    // The handlers go after the session, because the session and its filters hold pointers to them
    // until they are disposed of.
    delete entry.eventHandler;
    delete entry.stateHandler;
    delete entry.messageHandler;
    // Clears the pointers so that the same map entry can be equipped again.
    entry = CVXPlayerChatSession{};
}

void CVXPlayerChatSessionHandler::handleMessageSession(gloox::MessageSession* session)
{
    const std::string key = session->target().bare();
    auto it = m_sessions.find(key);
    if (it == m_sessions.end()) {
        CVXPlayerChatSession& entry = m_sessions[key];
        Equip(entry, session);
        // Called once the record is stored and equipped, so the chat client can already find the
        // session and send on it.
        m_pChat->OnChatSessionCreated(key.c_str());
        return;
    }
    // The peer started over: the new session takes the old one's place, without a new notice.
    Release(it->second);
    Equip(it->second, session);
}

void CVXPlayerChatSessionHandler::SendChatMessage(const char* address, const char* text)
{
    gloox::Client* client = m_pChat->GetClient();
    if (!client || !address)
        return;
    const std::string key(address);
    auto it = m_sessions.find(key);
    if (it == m_sessions.end()) {
        gloox::JID peer(key);
        peer.setResource(kOutgoingResource);
        // An address that does not parse is dropped here, before a session or a map entry exists
        // for it.
        if (!peer)
            return;
        // Follow the peer's full address once he answers.
        gloox::MessageSession* session = new gloox::MessageSession(client, peer, true, 0);
        it = m_sessions.emplace(key, CVXPlayerChatSession{}).first;
        // A session opened from this side raises no OnChatSessionCreated, unlike one the peer
        // starts.
        Equip(it->second, session);
    }
    CVXPlayerChatSession& entry = it->second;
    entry.eventFilter->raiseMessageEvent(gloox::MessageEventDisplayed);
    entry.eventFilter->raiseMessageEvent(gloox::MessageEventComposing);
    entry.stateFilter->setChatState(gloox::ChatStateComposing);
    // A null text is sent as an empty body.
    entry.session->send(text ? text : "", kSubject);
}

// The pointer refers to the map's own record and stays valid while the handler lives, but its
// contents are replaced when the peer opens a new session.
const CVXPlayerChatSession* CVXPlayerChatSessionHandler::FindSession(const char* address) const
{
    if (!address)
        return nullptr;
    auto it = m_sessions.find(address);
    return it == m_sessions.end() ? nullptr : &it->second;
}
