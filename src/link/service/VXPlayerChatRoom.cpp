/*
 * Runs the chat rooms of the online client on top of gloox. Calls that send go from a room object
 * through a check of the owner's session to the gloox room or client, while gloox's events enter
 * through the handler objects, which pass what they handle to the owning CVXPlayerChat. A room
 * registers with its owner when built and unregisters when deleted; when the session ends it is
 * cut off from the client, so that its later deletion sends nothing. Coloured messages carry their
 * colour as a prefix in the body, written and read by a matching pair of functions. The room list
 * owns the rooms put into it and deletes them on replacement, removal and clearing.
 */
#include "link/service/VXPlayerChatRoom.h"

#include "link/service/VXPlayerChat.h"
#include "platform/Log.h"

#include <gloox/client.h>
#include <gloox/message.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The copy belongs to the caller and must be released with delete[]. The extra byte takes the
// terminator along.
char* NewRoomText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

// CVXPlayerMUCRoom ------------------------------------------------------------------------------

CVXPlayerMUCRoom::CVXPlayerMUCRoom(gloox::ClientBase* parent, const gloox::JID& nick,
                                   gloox::MUCRoomHandler* roomHandler, gloox::MUCRoomConfigHandler* configHandler)
    : gloox::MUCRoom(parent, nick, roomHandler, configHandler), m_nHistoryCount(0)
{
}

// Changes only local state, so calling it again on a room already cut off does no harm.
void CVXPlayerMUCRoom::disconnectLeave(const std::string& /*message*/)
{
    // Nothing may reach the client: it is disconnected or about to be deleted, and gloox's room
    // would otherwise send its leave presence through it when destroyed.
    m_joined = false;
    m_parent = nullptr;
}

// Counts down a fixed allowance: the first kHistoryMax calls return true and use one up each, the
// later ones return false and leave the count alone.
bool CVXPlayerMUCRoom::TakeHistoryMessage()
{
    if (m_nHistoryCount >= CVXPlayerChatRoom::kHistoryMax)
        return false;
    ++m_nHistoryCount;
    return true;
}

// CVXPlayerChatRoom -----------------------------------------------------------------------------

CVXPlayerChatRoom::CVXPlayerChatRoom(CVXPlayerChat* owner, std::string& address, std::string& name, std::string& nick)
    : m_pOwner(owner), m_pRoom(nullptr), m_pName(NewRoomText(name)), m_pAddress(NewRoomText(address))
{
    // Without an owner or a session the gloox room is built on a null client, so the sending
    // methods test for both before they use it.
    gloox::Client* client = owner ? owner->GetClient() : nullptr;
    CVXPlayerChatRoomHandler* handler = owner ? owner->GetRoomHandler() : nullptr;
    // A room member's address is the room's address with the nick as its resource, so the nick is
    // fixed here together with the room.
    m_pRoom = new CVXPlayerMUCRoom(client, gloox::JID(address + "/" + nick), handler, handler);
    // Ask the room for no more history than is shown.
    m_pRoom->setRequestHistory(kHistoryMax, gloox::MUCRoom::HistoryMaxStanzas);
    if (owner)
        owner->AttachRoom(this);
}

// The order matters: the gloox room is cut off, if need be, before it is deleted, because its
// destructor is what would send. With a live session it is left attached, so deleting a joined
// room also leaves it on the server.
CVXPlayerChatRoom::~CVXPlayerChatRoom()
{
    delete[] m_pName;
    delete[] m_pAddress;
    // Once the session is gone nothing may be sent (gloox's room would send its leave presence).
    if (!m_pOwner || !m_pOwner->IsLoggedIn())
        m_pRoom->disconnectLeave("");
    delete m_pRoom;
    for (_CVXPlayerChatRoomParticipant* participant : m_participants) {
        delete[] participant->nick;
        delete participant;
    }
    if (m_pOwner)
        m_pOwner->DetachRoom(this);
}

// With ownerGone the pointer is dropped too, so the destructor does not call DetachRoom on a
// deleted owner. Otherwise it stays, and the room still unregisters itself when it is deleted.
void CVXPlayerChatRoom::DetachFromOwner(bool ownerGone)
{
    m_pRoom->disconnectLeave("");
    if (ownerGone)
        m_pOwner = nullptr;
}

void CVXPlayerChatRoom::Join()
{
    if (m_pOwner && m_pOwner->IsConnected() && m_pRoom->IsAttached())
        m_pRoom->join();
}

int CVXPlayerChatRoom::SendChatMessage(const char* text)
{
    // Returns 0 without sending unless the session is up and this room has been joined; calling
    // Join alone is not enough, as the server has to answer first.
    if (!m_pOwner || !m_pOwner->IsConnected() || !m_pRoom->IsAttached() || !m_pRoom->IsJoined())
        return 0;
    m_pRoom->send(text ? text : "");
    return 1;
}

int CVXPlayerChatRoom::SendColouredMessage(int colour, const char* text)
{
    char body[kBodySize];
    BuildMessageBody(body, sizeof body, colour, text);
    return SendChatMessage(body);
}

void CVXPlayerChatRoom::Invite(const char* user, const char* reason)
{
    if (!m_pOwner || !m_pOwner->IsConnected() || !m_pRoom->IsAttached() || !user || !*user)
        return;
    char address[kChatUserMax + 1];
    const char* domain = m_pOwner->GetDomain() ? m_pOwner->GetDomain() : "";
    // snprintf returns the length the whole address needs, so a result of the buffer's size or
    // more means it was cut. With 128 bytes, a user of 60 and a domain of 66 characters give 127
    // and fit; a domain of 67 gives 128 and is refused, since a cut address could name somebody
    // else.
    const int length = snprintf(address, sizeof address, "%s@%s", user, domain);
    if (length <= 0 || length >= (int)sizeof address) {
        GV_LOG_WARN("[CVXPlayerChatRoom] an invitee's address does not fit; no invitation sent");
        return;
    }
    m_pRoom->invite(gloox::JID(address), reason ? reason : "");
}

void CVXPlayerChatRoom::Decline(const char* room, const char* inviter, const char* nick)
{
    if (!m_pOwner || !m_pOwner->IsConnected() || !room || !inviter)
        return;
    // The invitation names the inviter by user name; the room service needs his address to
    // pass the decline on.
    std::string to(inviter);
    // An inviter that already holds an @ is taken as a full address and left as it is.
    if (to.find('@') == std::string::npos && m_pOwner->GetDomain())
        to += std::string("@") + m_pOwner->GetDomain();
    const gloox::JID own(std::string(room) + "/" + (nick ? nick : ""));
    const gloox::JID invitor(to);
    if (!own || !invitor)
        return;
    // gloox hands over a newly allocated stanza and send takes it by reference, so it is deleted
    // here afterwards.
    gloox::Message* decline = gloox::MUCRoom::declineInvitation(own, invitor, "");
    m_pOwner->GetClient()->send(*decline);
    delete decline;
}

// Leaving does not delete this object; its holder still has to.
void CVXPlayerChatRoom::Leave()
{
    if (m_pOwner && m_pOwner->IsLoggedIn() && m_pRoom->IsAttached())
        m_pRoom->leave("");
    else
        m_pRoom->disconnectLeave("");
}

_CVXPlayerChatRoomParticipant* CVXPlayerChatRoom::GetParticipant(int index) const
{
    if (index < 0 || index >= (int)m_participants.size())
        return nullptr;
    return m_participants[index];
}

// Compares nicks exactly, capitals included. The entry still belongs to the room and is gone once
// RemoveParticipant has dropped it.
_CVXPlayerChatRoomParticipant* CVXPlayerChatRoom::FindParticipant(const char* nick) const
{
    if (!nick)
        return nullptr;
    for (_CVXPlayerChatRoomParticipant* participant : m_participants)
        if (strcmp(participant->nick, nick) == 0)
            return participant;
    return nullptr;
}

void CVXPlayerChatRoom::OnParticipantPresence(const char* nick, int state)
{
    if (!nick)
        return;
    _CVXPlayerChatRoomParticipant* participant = FindParticipant(nick);
    switch (state) {
    case 1:
        if (participant) {
            participant->state = 1;
        } else {
            participant = new _CVXPlayerChatRoomParticipant;
            participant->nick = NewRoomText(nick);
            participant->state = 1;
            m_participants.push_back(participant);
        }
        break;
    // These states change only a participant already listed; for an unknown nick they are ignored,
    // so state 1 is the one that adds an entry.
    case 2:
    case 3:
    case 4:
        if (participant)
            participant->state = state;
        break;
    case 5:
        RemoveParticipant(nick);
        break;
    default:
        break;
    }
}

int CVXPlayerChatRoom::RemoveParticipant(const char* nick)
{
    if (!nick)
        return 0;
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it) {
        if (strcmp((*it)->nick, nick) == 0) {
            delete[] (*it)->nick;
            delete *it;
            m_participants.erase(it);
            // Returns at once because erase has invalidated the iterator. Nicks are added only
            // when not found, so there is no second match to look for.
            return 1;
        }
    }
    return 0;
}

void CVXPlayerChatRoom::SetName(const char* name)
{
    delete[] m_pName;
    m_pName = NewRoomText(name ? name : "");
}

// Writes the colour between backslashes and then the text: colour 3 with "hi" gives \3\hi and
// returns 5. If the prefix and a terminator do not fit, the body is left empty and 0 is returned.
// Callers should keep to colours 0 to 7, as ParseMessageBody strips no other prefix.
int CVXPlayerChatRoom::BuildMessageBody(char* out, int size, int colour, const char* text)
{
    if (!out || size <= 0)
        return 0;
    char prefix[16];
    const int length = snprintf(prefix, sizeof prefix, "\\%d\\", colour);
    if (length <= 0 || length >= size) {
        out[0] = 0;
        return 0;
    }
    memcpy(out, prefix, length);
    // The typed text gives way to the prefix: the whole body fits the buffer.
    CVXPlayerChat::CopyBounded(out + length, size - length, text ? text : "");
    return length + (int)strlen(out + length);
}

// The result points into body and lives only as long as it does. For \3\hi it points at "hi" and
// colour becomes 3; \12\hi comes back whole with colour 0, because 12 is above 7.
const char* CVXPlayerChatRoom::ParseMessageBody(const char* body, int* colour)
{
    if (colour)
        *colour = 0;
    if (!body)
        return "";
    if (body[0] != '\\')
        return body;
    // Up to 7 digits; each is checked before the next byte is read, so the terminator stops it.
    int i = 1;
    int value = 0;
    // The limit of 7 digits keeps value at 9999999 or less, so it cannot overflow. An eighth digit
    // then stands where the closing backslash is expected, and the prefix is refused.
    while (i <= 7 && body[i] >= '0' && body[i] <= '9') {
        value = value * 10 + (body[i] - '0');
        ++i;
    }
    // A prefix that names no bubble colour is no prefix: the body shows whole, in colour 0.
    if (i == 1 || body[i] != '\\' || value > 7)
        return body;
    if (colour)
        *colour = value;
    return body + i + 1;
}

// CVXPlayerChatRoomHandler ----------------------------------------------------------------------

CVXPlayerChatRoomHandler::CVXPlayerChatRoomHandler(CVXPlayerChat* chat, gloox::ClientBase* client)
    : gloox::MUCInvitationHandler(client), m_pChat(chat)
{
}

void CVXPlayerChatRoomHandler::handleMUCInvitation(const gloox::JID& room, const gloox::JID& from,
                                                   const std::string& reason, const std::string& body,
                                                   const std::string& password, bool cont,
                                                   const std::string& /*thread*/)
{
    m_pChat->OnChatMUCInvitation(room, from, reason, body, password, cont);
}

void CVXPlayerChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
                                                            const gloox::MUCRoomParticipant participant,
                                                            const gloox::Presence& presence)
{
    m_pChat->OnChatMUCParticipantPresence(room, participant, CVXPlayerChat::PresenceValue(presence.presence()));
}

void CVXPlayerChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv)
{
    const std::string body = msg.body();
    // Room stanzas without a body, such as a bare subject change, are no chat lines and stop here.
    if (body.empty())
        return;
    // In a room the sender's nick is the resource of his address. A delay stamp marks a message
    // the room kept and replays, which is how history is told from live talk.
    m_pChat->OnChatMUCMessage(room, msg.from().resource(), body, msg.when() != nullptr, priv);
}

bool CVXPlayerChatRoomHandler::handleMUCRoomCreation(gloox::MUCRoom* /*room*/)
{
    // Accept the service's default configuration: the room opens at once as an instant room.
    return true;
}

// gloox declares its handler callbacks pure virtual, so the events this client does not use still
// need these empty bodies.
void CVXPlayerChatRoomHandler::handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&) {}

void CVXPlayerChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee,
                                                      const std::string& reason)
{
    m_pChat->OnChatMUCInviteDecline(room, invitee, reason);
}

void CVXPlayerChatRoomHandler::handleMUCError(gloox::MUCRoom*, gloox::StanzaError) {}
void CVXPlayerChatRoomHandler::handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) {}
void CVXPlayerChatRoomHandler::handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) {}
void CVXPlayerChatRoomHandler::handleMUCConfigList(gloox::MUCRoom*, const gloox::MUCListItemList&,
                                                   gloox::MUCOperation)
{
}
void CVXPlayerChatRoomHandler::handleMUCConfigForm(gloox::MUCRoom*, const gloox::DataForm&) {}

void CVXPlayerChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success,
                                                     gloox::MUCOperation operation)
{
    m_pChat->OnChatMUCConfigResult(room, success, (int)operation);
}

void CVXPlayerChatRoomHandler::handleMUCRequest(gloox::MUCRoom*, const gloox::DataForm&) {}

// CVXPlayerChatDiscoverHandler ------------------------------------------------------------------

void CVXPlayerChatDiscoverHandler::handleDiscoInfo(const gloox::JID&, const gloox::Disco::Info&, int) {}

void CVXPlayerChatDiscoverHandler::handleDiscoItems(const gloox::JID& /*from*/, const gloox::Disco::Items& items,
                                                    int /*context*/)
{
    for (const gloox::Disco::Item* item : items.items())
        m_pChat->OnChatMUCDiscover(item->jid().full(), item->name());
}

void CVXPlayerChatDiscoverHandler::handleDiscoError(const gloox::JID&, const gloox::Error*, int) {}

// CVXPlayerChatRoomList -------------------------------------------------------------------------

CVXPlayerChatRoom* CVXPlayerChatRoomList::Get(int index) const
{
    if (index < 0 || index >= (int)m_rooms.size())
        return nullptr;
    // Steps through the container entry by entry, so an index is a position in its order and may
    // name another room after an Add or Remove.
    return std::next(m_rooms.begin(), index)->second;
}

CVXPlayerChatRoom* CVXPlayerChatRoomList::Find(const char* address) const
{
    if (!address)
        return nullptr;
    auto it = m_rooms.find(address);
    return it == m_rooms.end() ? nullptr : it->second;
}

// Takes ownership of the room. Another room already stored under the address is deleted first, so
// pointers to it become invalid; adding the same room again leaves it alive.
int CVXPlayerChatRoomList::Add(const char* address, CVXPlayerChatRoom* room)
{
    if (!address)
        return 0;
    CVXPlayerChatRoom*& slot = m_rooms[address];
    if (slot && slot != room)
        delete slot;
    slot = room;
    return 1;
}

// Deletes the room and returns a neighbour to show next. With A, B and C in order, removing B
// returns C, and removing C wraps round to A. Null means that the address was not found or that no
// room is left.
CVXPlayerChatRoom* CVXPlayerChatRoomList::Remove(const char* address)
{
    if (!address)
        return nullptr;
    auto it = m_rooms.find(address);
    if (it == m_rooms.end())
        return nullptr;
    delete it->second;
    it = m_rooms.erase(it);
    if (m_rooms.empty())
        return nullptr;
    return it == m_rooms.end() ? m_rooms.begin()->second : it->second;
}

void CVXPlayerChatRoomList::Clear()
{
    for (auto& entry : m_rooms)
        delete entry.second;
    m_rooms.clear();
}
