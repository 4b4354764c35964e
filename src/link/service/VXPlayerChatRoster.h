#pragma once
// A local store of chat contacts beside the chat client: contacts by address, each with a
// nickname, its groups and a presence state, and the ordered list of group names. The screens
// show friends from the web service instead, so nothing in the game fills it yet; it is the
// roster a contact list view would keep.

#include <map>
#include <string>
#include <vector>

class CVXPlayerChatRosterItem {
public:
    CVXPlayerChatRosterItem(const char* address, const char* nick);
    ~CVXPlayerChatRosterItem();

    // Presence state: 1 offline or unknown (the start), 2 available, 3 free for chat, 4 away,
    // 5 do not disturb.
    int GetPresence() const { return m_nPresence; }
    // Sets the state from a chat presence value (1 available .. 6 unavailable).
    void SetPresence(int presence);

    const char* GetAddress() const { return m_pAddress; }
    const char* GetNickname() const { return m_pNickname; }
    const std::vector<std::string>& GetGroups() const { return m_groups; }
    bool HasGroup(const std::string& group) const;
    void AddGroup(const std::string& group);
    void RemoveGroup(const std::string& group);

private:
    CVXPlayerChatRosterItem(const CVXPlayerChatRosterItem&) = delete;
    CVXPlayerChatRosterItem& operator=(const CVXPlayerChatRosterItem&) = delete;

    unsigned char m_nPresence;
    char* m_pAddress;
    char* m_pNickname;
    std::vector<std::string> m_groups;
};

class CVXPlayerChatRoster {
public:
    CVXPlayerChatRoster() {}
    ~CVXPlayerChatRoster();

    // The group named " " takes the contacts of a deleted group.
    static const char* const kNoGroup;

    // Puts a contact into a group, creating the group and the contact as needed; a known
    // contact only gains the group.
    CVXPlayerChatRosterItem* AddContact(const char* address, const char* nick, const char* group);
    CVXPlayerChatRosterItem* FindItem(const char* address) const;
    // The contact's nickname, or the address itself when the contact is unknown.
    const char* GetNickname(const char* address) const;
    int RemoveItem(const char* address);

    int GetItemCount() const { return (int)m_items.size(); }
    // The contact at a position in address order; null past the end.
    CVXPlayerChatRosterItem* GetItem(int index) const;
    int GetGroupCount() const { return (int)m_groups.size(); }
    const char* GetGroup(int index) const;
    // The contacts of a group, in address order.
    std::vector<CVXPlayerChatRosterItem*> GetGroupItems(const char* group) const;
    // Moves the group's contacts into " " and drops the group: 1 when it existed.
    int DeleteGroup(const char* group);

private:
    CVXPlayerChatRoster(const CVXPlayerChatRoster&) = delete;
    CVXPlayerChatRoster& operator=(const CVXPlayerChatRoster&) = delete;

    std::map<std::string, CVXPlayerChatRosterItem*> m_items;
    std::vector<std::string> m_groups;
};
