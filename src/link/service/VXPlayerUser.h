#pragma once
// The account client of the online service: registration, password retrieval and changes,
// account details, pictures and avatars, reputation, trophies, the games a user plays, game and
// trophy icons, the attention notice, the advert feed and the terms text. The online screens make
// one shared instance, set its user id after login and read what the replies left through the
// getters. Requests that carry a password go as a form POST, never in a URL.
//
// Stock avatars (ids beginning with "s") are kept as id + "-" + update time with every ":" made
// "@", and sent cut at their first "-".
#include "link/service/VXPlayerWebComponent.h"

#include <string>
#include <vector>

class CVXPlayerUser : public CVXPlayerWebComponent {
public:
    // Lists never hold more entries than this, whatever a reply announces.
    static constexpr int kMaxList = 256;

    explicit CVXPlayerUser(CVXPlayerSocketFactory& layer) : CVXPlayerWebComponent(layer) {}
    ~CVXPlayerUser() override {}

    int sendRegister(const char* u, const char* p, const char* e, const char* c, int ef, const char* d, const char* l);
    int sendChangeUserName(const char* u, const char* p, const char* nu);
    int sendChangePassword(const char* u, const char* p, const char* np, const char* vp);
    int sendChangeEmail(const char* u, const char* p, const char* ne);
    int sendRetrievalPassword(const char* u);
    int sendGetCountry(const char* u, const char* n, int nf);
    int sendChangeCountry(const char* u, const char* p, const char* nc);
    int sendGetUsedApp(const char* u);
    int sendGetUserUID(const char* n);
    int sendGetUserGameList(const char* n, int d, int l);
    int sendGetUserState(const char* n);
    int sendGetUserStoreData(const char* k, const char* n);
    int sendSetUserStoreData(const char* k, const char* d);
    int sendGetReputation(const char* n);
    int sendPointUserReputation(const char* n, int r);
    int sendGetUserBestScore(const char* n);
    int sendGetUserPhoto(const char* n);
    int sendUploadUserPhoto(const char* d);
    int sendDelUserStoreData(const char* k);
    int sendGetUserTrophy(const char* n);
    int sendSetUserTrophy(int d);
    int sendGetUserInfo(const char* n);
    int sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstname,
                           const char* lastname, int sex, const char* birthday);
    int sendGetTrophyIcon(int t);
    int sendAwardTrophy(const int* ids, int n);
    int sendGetGameTrophyList(int p);
    int sendGetUserGameTrophyList(int p, const char* n);
    int sendGetAdvRSS(int p);
    int sendGetAdvAttachment(int a);
    int sendGetGameIcon(int p);
    int sendGetGeneralCondition(const char* l);
    int sendGetAttention();
    int sendDownloadAvatar(const char* d);
    int sendDelCustomAvatar(const char* d);
    int sendGetAvatarList();

    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;

    // Getters (texts are "" when nothing was kept; list getters give null or -1 outside the list).
    const char* getUserName() const { return m_strUserName.c_str(); }
    const char* getAvatarId() const { return m_strAvatarId.c_str(); }
    const char* getAvatarUpdateTime() const { return m_strAvatarTime.c_str(); }
    const char* getPassword() const { return m_bHasPassword ? m_strPassword.c_str() : nullptr; }
    const char* getEmail() const { return m_strEmail.c_str(); }
    bool getEmailFlag() const { return m_bEmailFlag; }
    const char* getCountry() const { return m_strCountry.c_str(); }
    const char* getFirstName() const { return m_strFirstName.c_str(); }
    const char* getLastName() const { return m_strLastName.c_str(); }
    bool getSex() const { return m_bSex; }
    const char* getBirthday() const { return m_strBirthday.c_str(); }
    int getOnlineTime() const { return m_nOnlineTime; }
    int getTotalTrophy() const { return m_nTotalTrophy; }
    void setTotalTrophy(int n) { m_nTotalTrophy = n; }
    int getNumberUserGameList() const { return static_cast<int>(m_Games.size()); }
    const char* getUserGamePID(int i) const;
    const char* getUserGameName(int i) const;
    int getUserGameTrophy(int i) const;
    int getNumberAvatarList() const { return static_cast<int>(m_Avatars.size()); }
    const char* getUserAvatarId(int i) const;
    const char* getUserAvatarUpdateTime(int i) const;
    int getUserAvatarState(int i) const;
    const char* getCurrentGamePID() const { return m_strCurGameId.c_str(); }
    const char* getCurrentGameName() const { return m_strCurGameName.c_str(); }
    int getCurrentGameTrophy() const { return m_nCurGameTrophy; }
    bool getCurrentUserState() const { return m_bCurUserState; }
    double getUserReputation() const { return m_dReputation; }
    int getUserBadReputationCount() const { return m_nBad; }
    int getUserGoodReputationCount() const { return m_nGood; }
    int getUserTrophy() const { return m_nUserTrophy; }
    int getUserBestScore() const { return m_nBestScore; }
    const char* getOtherUserAvatar() const { return m_strOtherAvatarId.c_str(); }
    const char* getOtherUserAvatarTime() const { return m_strOtherAvatarTime.c_str(); }
    const char* getUserData() const { return m_strUserData.c_str(); }
    const char* getOtherUserName() const { return m_strOtherUserName.c_str(); }
    int getUserNumber() const;
    const char* getUserNumberText() const { return m_strUserNumber.c_str(); }
    const char* getSuggestedName() const { return m_strSuggestedName.c_str(); }
    const char* getCountryReply() const { return m_strCountry.c_str(); }
    const char* getGameIcon() const { return m_strGameIcon.c_str(); }
    const char* getGameIconKind() const { return m_strGameIconKind.c_str(); }
    int getGameIconNumber() const { return m_nGameIconNumber; }
    const char* getAttention() const { return m_strAttention.c_str(); }
    void setUserNumber(const char* text) { m_strUserNumber = text ? text : ""; }
    // The account's name and avatar after the service accepted a change of them (null: none).
    void setUserName(const char* text) { m_strUserName = text ? std::string(text).substr(0, 15) : ""; }
    void setAvatarId(const char* text) { m_strAvatarId = text ? std::string(text).substr(0, 127) : ""; }
    // Held in memory only, for later requests of the session.
    void setPassword(const char* text);
    // Wipes the kept password (at logout): its bytes are overwritten before they are let go.
    void ClearPassword();

    // A stock avatar id as it is stored from a reply, and as it is sent.
    static std::string DecorateAvatarId(const std::string& id, const std::string& time);
    // The picture of an avatar reply (function 101): the Base64 text after the data's first
    // character, decoded into bytes. false when there is no picture.
    static bool ReadAvatarPicture(const char* data, int length, std::string& bytes);
    static std::string StockAvatarForRequest(const char* id);

private:
    struct Game {
        std::string id, name;
        int trophy = 0;
    };
    struct Avatar {
        std::string id, time;
        int state = 0;
    };
    int SendOptionalName(int function, const char* n, bool leadingBar);
    int SendPageOrNone(int function, int p, const char* method);
    // Splits the data at "|"; sets the other user's name when the prefix is there; returns the
    // index of the first field after it.
    int ReadPrefix(const std::vector<std::string>& fields);

    std::string m_strUserNumber, m_strUserName, m_strPassword, m_strSuggestedName, m_strEmail, m_strCountry;
    bool m_bHasPassword = false;
    bool m_bEmailFlag = false;
    std::string m_strFirstName, m_strLastName, m_strBirthday;
    bool m_bSex = false;
    int m_nOnlineTime = 0;
    int m_nTotalTrophy = 0;
    std::vector<Game> m_Games;
    std::vector<Avatar> m_Avatars;
    std::string m_strCurGameId, m_strCurGameName;
    int m_nCurGameTrophy = -1;
    bool m_bCurUserState = false;
    double m_dReputation = 0.0;
    int m_nBad = 0, m_nGood = 0;
    int m_nUserTrophy = 0;
    int m_nBestScore = -1;
    std::string m_strAvatarId, m_strAvatarTime, m_strOtherAvatarId, m_strOtherAvatarTime;
    std::string m_strUserData, m_strOtherUserName;
    std::string m_strGameIcon, m_strGameIconKind;
    int m_nGameIconNumber = 0;
    std::string m_strAttention;
};

// Splits a reply's data at sep into at most maxFields fields, each cut to maxLength characters.
std::vector<std::string> SplitReply(const char* data, char sep, std::size_t maxLength, std::size_t maxFields = 4096);
// Field i of a split reply; an empty text past the last one.
inline const std::string& ReplyField(const std::vector<std::string>& fields, std::size_t i)
{
    static const std::string kEmpty;
    return i < fields.size() ? fields[i] : kEmpty;
}
// The first n characters of a reply's text (all of a shorter one).
inline std::string CutReplyText(const std::string& text, std::size_t n)
{
    return text.size() > n ? text.substr(0, n) : text;
}
