/*
 * Builds the friend requests as text fields separated by "|" and turns the replies into the page
 * of friends that the index getters read. The send methods collect their fields with Append and
 * hand the result to SendChecked, which refuses a request that grew too long. A reply arrives in
 * OnUpdateSuccess, which replaces m_Friends and m_nCount before the base class tells the observer,
 * so a callback already sees the new values. The getters share At for their bounds check. The list
 * class at the end owns components by name and deletes them when they are replaced or cleared.
 */
#include "link/service/VXPlayerUserFriend.h"

#include "link/service/VXPlayerUser.h"

#include <cstdlib>

// A null name goes out as an empty field, while a null message leaves the m field out altogether.
// The message is cut to 255 characters before it is appended.
int CVXPlayerUserFriend::sendAddUserFriend(const char* n, const char* m)
{
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|", FN_ADD_FRIEND, m_nGameId, UIDText(), n ? n : "");
    if (m) {
        const std::string message = CutReplyText(m, 255);
        fits = fits && Append(r, "m|%s|", message.c_str());
    }
    return SendChecked(FN_ADD_FRIEND, fits, r);
}

// The reply to this request does not touch the kept page: a removed friend stays in it until the
// next list or count reply.
int CVXPlayerUserFriend::sendDelUserFriend(const char* n)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|", FN_DEL_FRIEND, m_nGameId, UIDText(), n ? n : "");
    return SendChecked(FN_DEL_FRIEND, fits, r);
}

int CVXPlayerUserFriend::sendGetUserFriends(int a, int c)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|a|%d|c|%d|", FN_FRIENDS, m_nGameId, UIDText(), a, c);
    return SendChecked(FN_FRIENDS, fits, r);
}

int CVXPlayerUserFriend::sendConfirmUserFriend(const char* n, int accept)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|c|%d|", FN_CONFIRM_FRIEND, m_nGameId, UIDText(), n ? n : "", accept ? 1 : 0);
    return SendChecked(FN_CONFIRM_FRIEND, fits, r);
}

int CVXPlayerUserFriend::sendGetUserFriendsCount()
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", FN_FRIEND_COUNT, m_nGameId, UIDText());
    return SendChecked(FN_FRIEND_COUNT, fits, r);
}

// Works on the data after the reply header. For "0|2|9|A^..|B^..|" the split gives six fields: the
// count 2 is field 1, the friends start at field 3 and the closing "|" leaves an empty last field,
// so present is 6 - 3 - 1 = 2.
void CVXPlayerUserFriend::OnUpdateSuccess(int id)
{
    char* data = GetResponseRest();
    const int length = GetResponseRestLength();
    if (id == FN_FRIENDS) {
        const std::vector<std::string> f = SplitReply(data ? data : "", '|', 511);
        m_Friends.clear();
        int n = std::atoi(ReplyField(f, 1).c_str());
        // A count that the fields do not bear out is cut to the friends actually sent: the
        // fields after the header, less the empty one after a closing "|".
        int present = f.size() > 3 ? static_cast<int>(f.size()) - 3 : 0;
        if (present > 0 && f.back().empty())
            --present;
        if (n < 0)
            n = 0;
        // Keeps the index i + 3 below inside the split fields: an announced 50 with 2 friends sent
        // becomes 2.
        if (n > present)
            n = present;
        if (n > kMaxFriends)
            n = kMaxFriends;
        for (int i = 0; i < n; ++i) {
            const std::vector<std::string> s = SplitReply(f[std::size_t(i) + 3].c_str(), '^', 511, 11);
            // Field 3 of a friend is a group of its own: "4.5,1,9" gives reputation 4.5, bad 1 and
            // good 9. A field left out reads as "" and so as 0.
            const std::vector<std::string> rating = SplitReply(ReplyField(s, 3).c_str(), ',', 31, 3);
            Friend fr;
            fr.number = CutReplyText(ReplyField(s, 0), 127);
            fr.name = CutReplyText(ReplyField(s, 1), 127);
            fr.country = CutReplyText(ReplyField(s, 2), 127);
            fr.reputation = std::atof(ReplyField(rating, 0).c_str());
            fr.bad = std::atoi(ReplyField(rating, 1).c_str());
            fr.good = std::atoi(ReplyField(rating, 2).c_str());
            fr.totalTrophy = std::atoi(ReplyField(s, 4).c_str());
            fr.state = std::atoi(ReplyField(s, 5).c_str());
            fr.game = CutReplyText(ReplyField(s, 6), 127);
            fr.trophy = std::atoi(ReplyField(s, 7).c_str());
            fr.language = CutReplyText(ReplyField(s, 8), 9);
            fr.avatarTime = CutReplyText(ReplyField(s, 10), 31);
            fr.avatarId = CVXPlayerUser::DecorateAvatarId(ReplyField(s, 9), ReplyField(s, 10));
            m_Friends.push_back(fr);
        }
        m_nCount = static_cast<int>(m_Friends.size());
    } else if (id == FN_FRIEND_COUNT) {
        // A count reply carries no friends, so the old page is dropped. After "12|"
        // GetFriendsCount gives 12 while GetName(0) gives null until a page is loaded.
        m_Friends.clear();
        const std::vector<std::string> f = SplitReply(data ? data : "", '|', 31, 1);
        const int n = std::atoi(ReplyField(f, 0).c_str());
        m_nCount = n > 0 ? n : 0;
    }
    // The base class passes the observer whatever the parser position points at, so it is set to
    // the start of the data.
    StartResponseParser(data, length);
    CVXPlayerWebComponent::OnUpdateSuccess(id);
}

// Both limits matter, since after a count reply m_nCount can exceed the empty m_Friends. The
// result, and the texts the getters take from it, last until the next list or count reply clears
// the vector.
const CVXPlayerUserFriend::Friend* CVXPlayerUserFriend::At(int i) const
{
    return i >= 0 && i < m_nCount && i < static_cast<int>(m_Friends.size()) ? &m_Friends[std::size_t(i)] : nullptr;
}

const char* CVXPlayerUserFriend::GetUserNumber(int i) const
{
    const Friend* f = At(i);
    return f ? f->number.c_str() : nullptr;
}

const char* CVXPlayerUserFriend::GetName(int i) const
{
    const Friend* f = At(i);
    return f ? f->name.c_str() : nullptr;
}

const char* CVXPlayerUserFriend::GetCountry(int i) const
{
    const Friend* f = At(i);
    return f ? f->country.c_str() : nullptr;
}

double CVXPlayerUserFriend::GetReputation(int i) const
{
    const Friend* f = At(i);
    return f ? f->reputation : -1.0;
}

int CVXPlayerUserFriend::GetBadReputationCount(int i) const
{
    const Friend* f = At(i);
    return f ? f->bad : -1;
}

int CVXPlayerUserFriend::GetGoodReputationCount(int i) const
{
    const Friend* f = At(i);
    return f ? f->good : -1;
}

int CVXPlayerUserFriend::GetState(int i) const
{
    const Friend* f = At(i);
    return f ? f->state : -1;
}

const char* CVXPlayerUserFriend::GetCurrentGame(int i) const
{
    const Friend* f = At(i);
    return f ? f->game.c_str() : nullptr;
}

int CVXPlayerUserFriend::GetTrophy(int i) const
{
    const Friend* f = At(i);
    return f ? f->trophy : -1;
}

int CVXPlayerUserFriend::GetTotalTrophyScore(int i) const
{
    const Friend* f = At(i);
    return f ? f->totalTrophy : -1;
}

const char* CVXPlayerUserFriend::GetCurrentLanguage(int i) const
{
    const Friend* f = At(i);
    return f ? f->language.c_str() : nullptr;
}

const char* CVXPlayerUserFriend::GetLastUpdateAvatar(int i) const
{
    const Friend* f = At(i);
    return f ? f->avatarTime.c_str() : nullptr;
}

const char* CVXPlayerUserFriend::GetAvatarId(int i) const
{
    const Friend* f = At(i);
    return f ? f->avatarId.c_str() : nullptr;
}

int CVXPlayerUserFriendList::Add(const char* name, CVXPlayerUserFriend* component)
{
    const std::string key = name ? name : "";
    auto it = m_Map.find(key);
    if (it != m_Map.end()) {
        // Adding the same component again under its name must not delete it, or the map would keep
        // a dangling pointer.
        if (it->second != component)
            delete it->second;
        it->second = component;
    } else {
        m_Map.emplace(key, component);
    }
    return 1;
}

CVXPlayerUserFriend* CVXPlayerUserFriendList::Find(const char* name) const
{
    auto it = m_Map.find(name ? name : "");
    return it == m_Map.end() ? nullptr : it->second;
}

// The index follows the map's name order, not the order of adding, so a new entry can shift those
// after it.
CVXPlayerUserFriend* CVXPlayerUserFriendList::Get(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    auto it = m_Map.begin();
    std::advance(it, i);
    return it->second;
}

void CVXPlayerUserFriendList::Clear()
{
    for (auto& entry : m_Map)
        delete entry.second;
    // Emptied after the deletes so that no dangling pointer stays in the map and the list can be
    // filled again.
    m_Map.clear();
}
