#pragma once
// The friends client: the number of friends, a page of the friend list, adding and removing
// friends and answering friend requests. It keeps the last page in parallel arrays that the
// friends, chat and message screens read by index; the lobby reads friends' names from it.
#include "link/service/VXPlayerWebComponent.h"

#include <map>
#include <string>
#include <vector>

class CVXPlayerUserFriend : public CVXPlayerWebComponent {
public:
    using CVXPlayerWebComponent::CVXPlayerWebComponent;
    // A page never holds more friends than this, whatever the reply announces.
    static constexpr int kMaxFriends = 200;

    int sendAddUserFriend(const char* n, const char* m);
    int sendDelUserFriend(const char* n);
    int sendGetUserFriends(int a, int c);
    int sendConfirmUserFriend(const char* n, int accept);
    int sendGetUserFriendsCount();

    void OnUpdateSuccess(int id) override;

    int GetFriendsCount() const { return m_nCount; }
    const char* GetUserNumber(int i) const;
    const char* GetName(int i) const;
    const char* GetCountry(int i) const;
    double GetReputation(int i) const;
    int GetBadReputationCount(int i) const;
    int GetGoodReputationCount(int i) const;
    int GetState(int i) const;
    const char* GetCurrentGame(int i) const;
    int GetTrophy(int i) const;
    int GetTotalTrophyScore(int i) const;
    const char* GetCurrentLanguage(int i) const;
    const char* GetLastUpdateAvatar(int i) const;
    const char* GetAvatarId(int i) const;

private:
    struct Friend {
        std::string number, name, country;
        double reputation = 0;
        int bad = 0, good = 0, state = 0;
        std::string game;
        int trophy = 0, totalTrophy = 0;
        std::string language, avatarTime, avatarId;
    };
    const Friend* At(int i) const;

    int m_nCount = 0;
    std::vector<Friend> m_Friends;
};

// Friend components by name (no screen of the game uses it).
class CVXPlayerUserFriendList {
public:
    ~CVXPlayerUserFriendList() { Clear(); }
    // Takes ownership; replaces an earlier entry of that name. Returns 1.
    int Add(const char* name, CVXPlayerUserFriend* component);
    CVXPlayerUserFriend* Find(const char* name) const;
    CVXPlayerUserFriend* Get(int i) const;
    int Count() const { return static_cast<int>(m_Map.size()); }
    void Clear();

private:
    std::map<std::string, CVXPlayerUserFriend*> m_Map;
};
