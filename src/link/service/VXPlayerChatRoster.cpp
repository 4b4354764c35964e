/*
 * Stores contacts in a map by address and group names in a separate list, in the order they were
 * first used. Membership is kept in each contact's own group list, so AddContact and DeleteGroup
 * have to update both places, while RemoveItem leaves the group names alone and a group may stay
 * behind empty. The roster owns its contacts: a pointer it hands out is good until RemoveItem or
 * the roster's destructor deletes that contact.
 */
#include "link/service/VXPlayerChatRoster.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Null text becomes an empty string, so a contact's address and nickname are never null. The copy
// comes from new[] and must be freed with delete[].
char* NewRosterText(const char* text)
{
    const char* source = text ? text : "";
    const size_t length = strlen(source);
    char* copy = new char[length + 1];
    memcpy(copy, source, length + 1);
    return copy;
}

} // namespace

const char* const CVXPlayerChatRoster::kNoGroup = " ";

CVXPlayerChatRosterItem::CVXPlayerChatRosterItem(const char* address, const char* nick)
    : m_nPresence(1), m_pAddress(NewRosterText(address)), m_pNickname(NewRosterText(nick))
{
}

CVXPlayerChatRosterItem::~CVXPlayerChatRosterItem()
{
    delete[] m_pAddress;
    delete[] m_pNickname;
}

void CVXPlayerChatRosterItem::SetPresence(int presence)
{
    // States 1 to 4 move up by one, as 1 is reserved for offline: 1 gives 2 and 4 gives 5. Values
    // 3 and 5 both end as away (4), and 6 or an unexpected value falls back to 1.
    switch (presence) {
    case 1: m_nPresence = 2; break;
    case 2: m_nPresence = 3; break;
    case 3:
    case 5: m_nPresence = 4; break;
    case 4: m_nPresence = 5; break;
    default: m_nPresence = 1; break;
    }
}

bool CVXPlayerChatRosterItem::HasGroup(const std::string& group) const
{
    return std::find(m_groups.begin(), m_groups.end(), group) != m_groups.end();
}

void CVXPlayerChatRosterItem::AddGroup(const std::string& group)
{
    if (!HasGroup(group))
        m_groups.push_back(group);
}

void CVXPlayerChatRosterItem::RemoveGroup(const std::string& group)
{
    m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
}

CVXPlayerChatRoster::~CVXPlayerChatRoster()
{
    for (auto& entry : m_items)
        delete entry.second;
}

CVXPlayerChatRosterItem* CVXPlayerChatRoster::AddContact(const char* address, const char* nick, const char* group)
{
    if (!address)
        return nullptr;
    // A null group files the contact under "", which is a different group from " ".
    const std::string groupName(group ? group : "");
    if (std::find(m_groups.begin(), m_groups.end(), groupName) == m_groups.end())
        m_groups.push_back(groupName);
    // The reference is to the map's own slot, which starts out null for a new address; assigning
    // through it stores the contact. For a known address the nick argument is ignored.
    CVXPlayerChatRosterItem*& item = m_items[address];
    if (!item)
        item = new CVXPlayerChatRosterItem(address, nick);
    item->AddGroup(groupName);
    return item;
}

CVXPlayerChatRosterItem* CVXPlayerChatRoster::FindItem(const char* address) const
{
    if (!address)
        return nullptr;
    auto it = m_items.find(address);
    return it == m_items.end() ? nullptr : it->second;
}

const char* CVXPlayerChatRoster::GetNickname(const char* address) const
{
    const CVXPlayerChatRosterItem* item = FindItem(address);
    // The nickname belongs to the contact, the fallback to the caller; a null address comes back
    // as null.
    return item ? item->GetNickname() : address;
}

int CVXPlayerChatRoster::RemoveItem(const char* address)
{
    if (!address)
        return 0;
    auto it = m_items.find(address);
    if (it == m_items.end())
        return 0;
    delete it->second;
    m_items.erase(it);
    return 1;
}

CVXPlayerChatRosterItem* CVXPlayerChatRoster::GetItem(int index) const
{
    if (index < 0 || index >= (int)m_items.size())
        return nullptr;
    // Map iterators advance one by one, so the cost grows with the index, and adding or removing a
    // contact can shift later positions.
    return std::next(m_items.begin(), index)->second;
}

const char* CVXPlayerChatRoster::GetGroup(int index) const
{
    if (index < 0 || index >= (int)m_groups.size())
        return nullptr;
    return m_groups[index].c_str();
}

std::vector<CVXPlayerChatRosterItem*> CVXPlayerChatRoster::GetGroupItems(const char* group) const
{
    std::vector<CVXPlayerChatRosterItem*> items;
    if (!group)
        return items;
    for (const auto& entry : m_items)
        if (entry.second->HasGroup(group))
            items.push_back(entry.second);
    return items;
}

int CVXPlayerChatRoster::DeleteGroup(const char* group)
{
    if (!group)
        return 0;
    auto it = std::find(m_groups.begin(), m_groups.end(), std::string(group));
    if (it == m_groups.end())
        return 0;
    m_groups.erase(it);
    // Contacts taken out of " " get no substitute, so one that had no other group ends up in none.
    if (strcmp(group, kNoGroup) == 0) {
        for (auto& entry : m_items)
            entry.second->RemoveGroup(kNoGroup);
        return 1;
    }
    bool moved = false;
    for (auto& entry : m_items) {
        CVXPlayerChatRosterItem* item = entry.second;
        if (!item->HasGroup(group))
            continue;
        // A contact keeps belonging somewhere: the deleted group becomes " ".
        item->RemoveGroup(group);
        item->AddGroup(kNoGroup);
        moved = true;
    }
    // The name " " is listed only once a contact has moved into it: deleting "A" from "A", "B"
    // leaves "B", " " if "A" had contacts, otherwise just "B".
    if (moved && std::find(m_groups.begin(), m_groups.end(), std::string(kNoGroup)) == m_groups.end())
        m_groups.push_back(kNoGroup);
    return 1;
}
