#pragma once
// The room side of the chat client: CVXPlayerChatRoom wraps one XMPP multi-user chat room on
// the room service, CVXPlayerChatRoomHandler receives gloox's room and invitation events and
// hands them to the chat client (which raises the room callbacks), CVXPlayerChatDiscoverHandler
// reports the rooms the room service lists, and CVXPlayerChatRoomList is the map the chat screen
// keeps its rooms in. The chat screen creates and owns every room object (through the chat
// client's CreateChatRoom and AcceptRoomInvitation); the two handlers live from the chat
// client's Login to its Logout.
//
// Room messages carry the sender's bubble colour in front of the text: a backslash, the colour
// in decimal digits, a second backslash, then the text (BuildMessageBody, ParseMessageBody).

#include <gloox/discohandler.h>
#include <gloox/mucinvitationhandler.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>

#include <map>
#include <string>
#include <vector>

class CVXPlayerChat;

// gloox's room with the one operation the chat needs and gloox lacks: forgetting a room once
// the connection is gone, when the client object may already be deleted. It also counts the
// history the room replays on joining, which is capped.
class CVXPlayerMUCRoom : public gloox::MUCRoom {
public:
    CVXPlayerMUCRoom(gloox::ClientBase* parent, const gloox::JID& nick, gloox::MUCRoomHandler* roomHandler,
                     gloox::MUCRoomConfigHandler* configHandler);

    // Marks the room as not joined and detaches it from its client without sending anything
    // (the message is not used). Destroying the room afterwards sends nothing either.
    void disconnectLeave(const std::string& message);

    bool IsJoined() const { return m_joined; }
    bool IsAttached() const { return m_parent != nullptr; }
    // Counts one replayed history message: false once the room has replayed its share.
    bool TakeHistoryMessage();

private:
    int m_nHistoryCount;
};

// An occupant known from presence: nick and room presence state (1 available, 2 free for chat,
// 3 away, 4 do not disturb).
struct _CVXPlayerChatRoomParticipant {
    char* nick = nullptr;
    int state = 0;
};

class CVXPlayerChatRoom {
public:
    // A room of the owner's client for the room address, its name and the own nick; not joined.
    CVXPlayerChatRoom(CVXPlayerChat* owner, std::string& address, std::string& name, std::string& nick);
    ~CVXPlayerChatRoom();

    // Enters the room; the room service creates it when it does not exist yet, and the room
    // opens at once with its default configuration.
    void Join();
    // Posts a text as it stands: 1 when it went out.
    int SendChatMessage(const char* text);
    // Posts a text in the bubble colour (the wire format above), cut to fit one body.
    int SendColouredMessage(int colour, const char* text);
    // Invites the service user into the room with a reason.
    void Invite(const char* user, const char* reason);
    // Declines an invitation into room from inviter (his user name or address).
    void Decline(const char* room, const char* inviter, const char* nick);
    // Leaves: the unavailable presence while the owner is logged in, otherwise nothing is sent.
    void Leave();

    int GetParticipantCount() const { return (int)m_participants.size(); }
    _CVXPlayerChatRoomParticipant* GetParticipant(int index) const;
    _CVXPlayerChatRoomParticipant* FindParticipant(const char* nick) const;
    // Tracks a room presence callback: 1 joins (or becomes available), 5 leaves, 2 to 4 change
    // the state of a known participant; anything else is ignored.
    void OnParticipantPresence(const char* nick, int state);
    int RemoveParticipant(const char* nick);

    void SetName(const char* name);
    const char* GetName() const { return m_pName; }
    const char* GetAddress() const { return m_pAddress; }
    CVXPlayerMUCRoom* GetMUCRoom() const { return m_pRoom; }

    // The owner's session ends (ownerGone: the owner itself goes): the room forgets its client.
    void DetachFromOwner(bool ownerGone);

    // The body of a room message: "\<colour>\" and the text, cut so that the whole body fits in
    // size bytes with its terminator. Returns the body's length.
    static int BuildMessageBody(char* out, int size, int colour, const char* text);
    // Reads a received body: the text after a well-formed colour prefix (1 to 7 digits between
    // two backslashes naming a colour 0..7), with its colour; a body without one, or whose prefix
    // is malformed or names another colour, is all text in colour 0. Never reads past the body's
    // terminator.
    static const char* ParseMessageBody(const char* body, int* colour);

    // Bytes of a room message body with its terminator, as the chat screen sends it.
    enum { kBodySize = 256 };
    // Messages of the room's history accepted when joining.
    enum { kHistoryMax = 10 };

private:
    CVXPlayerChat* m_pOwner;
    CVXPlayerMUCRoom* m_pRoom;
    char* m_pName;
    char* m_pAddress;
    std::vector<_CVXPlayerChatRoomParticipant*> m_participants;
};

// Receives gloox's invitation, room and room configuration events for every room of one login.
class CVXPlayerChatRoomHandler : public gloox::MUCInvitationHandler,
                                 public gloox::MUCRoomHandler,
                                 public gloox::MUCRoomConfigHandler {
public:
    CVXPlayerChatRoomHandler(CVXPlayerChat* chat, gloox::ClientBase* client);

    // gloox::MUCInvitationHandler
    void handleMUCInvitation(const gloox::JID& room, const gloox::JID& from, const std::string& reason,
                             const std::string& body, const std::string& password, bool cont,
                             const std::string& thread) override;
    // gloox::MUCRoomHandler
    void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
    bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
    void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
    void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee,
                                const std::string& reason) override;
    void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
                       const gloox::DataForm* infoForm) override;
    void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;
    // gloox::MUCRoomConfigHandler
    void handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList& items,
                             gloox::MUCOperation operation) override;
    void handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm& form) override;
    void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
    void handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm& form) override;

private:
    CVXPlayerChat* m_pChat;
};

// Reports every item the room service lists.
class CVXPlayerChatDiscoverHandler : public gloox::DiscoHandler {
public:
    explicit CVXPlayerChatDiscoverHandler(CVXPlayerChat* chat) : m_pChat(chat) {}

    void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override;
    void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override;
    void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

private:
    CVXPlayerChat* m_pChat;
};

// The open rooms of the chat screen by room address, in byte order of the addresses; owns them.
class CVXPlayerChatRoomList {
public:
    CVXPlayerChatRoomList() {}
    ~CVXPlayerChatRoomList() { Clear(); }

    int Count() const { return (int)m_rooms.size(); }
    CVXPlayerChatRoom* Get(int index) const;
    CVXPlayerChatRoom* Find(const char* address) const;
    // Stores the room under the address; a room stored there before is replaced (and deleted,
    // unless it is the same room).
    int Add(const char* address, CVXPlayerChatRoom* room);
    // Deletes the room of the address and returns the room after it (the first when it was the
    // last; null when none is left or the address is unknown).
    CVXPlayerChatRoom* Remove(const char* address);
    void Clear();

private:
    CVXPlayerChatRoomList(const CVXPlayerChatRoomList&) = delete;
    CVXPlayerChatRoomList& operator=(const CVXPlayerChatRoomList&) = delete;

    std::map<std::string, CVXPlayerChatRoom*> m_rooms;
};
