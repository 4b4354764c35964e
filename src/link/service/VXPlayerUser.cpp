/*
 * Builds the account requests of the online service as "name|value|" texts and turns the replies
 * into the members that the getters return. A send method checks its arguments, writes the text
 * with Append and passes it with the fit result to SendChecked; bad arguments go to Refuse() and
 * the method returns 0. When a reply succeeds, OnUpdateSuccess splits it at the pipes, stores the
 * fields by request id and then calls the base class. On failure, OnUpdateFailure reads the error
 * code and tells the sender. Getter pointers refer to stored strings, so a later reply can
 * invalidate them.
 */
#include "link/service/VXPlayerUser.h"

#include "link/service/Base64.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Limits given to CutReplyText for reply texts before they are stored: avatar ids and times,
// general texts, and user names or numbers.
constexpr std::size_t kMaxAvatarId = 63;
// Also the limit SplitReply applies to each part of a '^' entry in the game and avatar lists.
constexpr std::size_t kMaxText = 127;
constexpr std::size_t kMaxName = 15;
// The picture upload is the one request sized to its content; a picture never needs more.
constexpr std::size_t kMaxPictureRequest = 512 * 1024;

} // namespace

// Empty fields are kept, because callers find values by position: "a||b" gives "a", "" and "b",
// and a trailing separator adds one empty field at the end. Null data gives no fields, while an
// empty text gives a single empty one.
std::vector<std::string> SplitReply(const char* data, char sep, std::size_t maxLength, std::size_t maxFields)
{
    std::vector<std::string> fields;
    if (!data)
        return fields;
    const char* p = data;
    // Reaching maxFields ends the split, and the text behind the last field is dropped rather than
    // joined to it.
    while (fields.size() < maxFields) {
        const char* end = std::strchr(p, sep);
        const std::size_t length = end ? std::size_t(end - p) : std::strlen(p);
        // Only the stored copy is cut to maxLength. The scan goes on behind the real separator, so
        // an overlong field does not shift the ones after it.
        fields.emplace_back(p, length < maxLength ? length : maxLength);
        if (!end)
            break;
        p = end + 1;
    }
    return fields;
}

// An id starting with 's' gets its time appended, so the same id with a new time becomes a
// different text: "s12" with "10:20" gives "s12-10@20". Other ids are only cut to length.
// StockAvatarForRequest takes the suffix off again.
std::string CVXPlayerUser::DecorateAvatarId(const std::string& id, const std::string& time)
{
    if (id.empty() || id[0] != 's')
        return CutReplyText(id, kMaxAvatarId);
    std::string decorated = id + "-" + time;
    // Runs over the joined text, so a colon in the id itself is replaced as well as those in the
    // time.
    for (char& c : decorated)
        if (c == ':')
            c = '@';
    return CutReplyText(decorated, kMaxAvatarId);
}

// Reverses DecorateAvatarId for ids sent to the service: "s12-10@20" becomes "s12". Text that does
// not start with 's' or has no dash passes unchanged, and null becomes an empty text.
std::string CVXPlayerUser::StockAvatarForRequest(const char* id)
{
    if (!id)
        return std::string();
    std::string text = id;
    if (!text.empty() && text[0] == 's') {
        // The first dash is the cut point, because the appended time may hold dashes of its own:
        // "s12-2010-01-02" must become "s12", not "s12-2010-01".
        const std::size_t dash = text.find('-');
        if (dash != std::string::npos)
            text.resize(dash);
    }
    return text;
}

void CVXPlayerUser::setPassword(const char* text)
{
    m_strPassword = text ? text : "";
    // Keeps an unset password apart from an empty one: null and "" both store an empty string, but
    // only null leaves the flag false.
    m_bHasPassword = text != nullptr;
}

void CVXPlayerUser::ClearPassword()
{
    // The overwrite has to come before clear(): clear() only resets the length and leaves the
    // characters in the buffer, and afterwards begin() to end() would cover nothing.
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
    m_strPassword.shrink_to_fit();
    m_bHasPassword = false;
}

int CVXPlayerUser::getUserNumber() const
{
    // Text that does not begin with a number also gives 0, so 0 cannot be told apart from having
    // no number yet.
    return m_strUserNumber.empty() ? 0 : std::atoi(m_strUserNumber.c_str());
}

const char* CVXPlayerUser::getUserGamePID(int i) const
{
    // The pointer belongs to the list entry and is valid only until the next game list reply
    // rebuilds m_Games. An index outside the list gives null.
    return i >= 0 && i < getNumberUserGameList() ? m_Games[std::size_t(i)].id.c_str() : nullptr;
}

const char* CVXPlayerUser::getUserGameName(int i) const
{
    return i >= 0 && i < getNumberUserGameList() ? m_Games[std::size_t(i)].name.c_str() : nullptr;
}

int CVXPlayerUser::getUserGameTrophy(int i) const
{
    return i >= 0 && i < getNumberUserGameList() ? m_Games[std::size_t(i)].trophy : -1;
}

const char* CVXPlayerUser::getUserAvatarId(int i) const
{
    // Returns the id in its decorated form, as the avatar list reply stored it; sendDownloadAvatar
    // accepts that form. The pointer lasts until the next avatar list reply.
    return i >= 0 && i < getNumberAvatarList() ? m_Avatars[std::size_t(i)].id.c_str() : nullptr;
}

const char* CVXPlayerUser::getUserAvatarUpdateTime(int i) const
{
    return i >= 0 && i < getNumberAvatarList() ? m_Avatars[std::size_t(i)].time.c_str() : nullptr;
}

int CVXPlayerUser::getUserAvatarState(int i) const
{
    return i >= 0 && i < getNumberAvatarList() ? m_Avatars[std::size_t(i)].state : -1;
}

// ---- requests -----------------------------------------------------------------------------------

int CVXPlayerUser::sendRegister(const char* u, const char* p, const char* e, const char* c, int ef, const char* d,
                                const char* l)
{
    if (!u || !p || !e || !c) {
        Refuse(FN_REGISTER);
        return 0;
    }
    std::string r;
    // Any nonzero ef is sent as 1, and a null l still sends its name with an empty value.
    bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|e|%s|c|%s|ef|%d|o|1|l|%s|", FN_REGISTER, m_nGameId, u, p, e, c, ef ? 1 : 0,
                       l ? l : "");
    // The && keeps an earlier failure: once one Append reports that the text does not fit, later
    // pieces are skipped and SendChecked receives false.
    if (d)
        fits = fits && Append(r, "d|%s|", d);
    // The last argument selects POST, as SendPageOrNone shows by deriving it from the method name.
    return SendChecked(FN_REGISTER, fits, r, true);
}

int CVXPlayerUser::sendChangeUserName(const char* u, const char* p, const char* nu)
{
    if (!u || !p || !nu) {
        Refuse(FN_CHANGE_USER_NAME);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|nu|%s|o|1", FN_CHANGE_USER_NAME, m_nGameId, u, p, nu);
    return SendChecked(FN_CHANGE_USER_NAME, fits, r, true);
}

int CVXPlayerUser::sendChangePassword(const char* u, const char* p, const char* np, const char* vp)
{
    // The new password and its repetition must match exactly, case included; a mismatch is refused
    // here without asking the service.
    if (!u || !p || !np || !vp || std::strcmp(np, vp) != 0) {
        Refuse(FN_CHANGE_PASSWORD);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|np|%s|vp|%s|", FN_CHANGE_PASSWORD, m_nGameId, u, p, np, vp);
    return SendChecked(FN_CHANGE_PASSWORD, fits, r, true);
}

int CVXPlayerUser::sendChangeEmail(const char* u, const char* p, const char* ne)
{
    if (!u || !p || !ne) {
        Refuse(FN_CHANGE_EMAIL);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|ne|%s|", FN_CHANGE_EMAIL, m_nGameId, u, p, ne);
    return SendChecked(FN_CHANGE_EMAIL, fits, r, true);
}

int CVXPlayerUser::sendRetrievalPassword(const char* u)
{
    if (!u) {
        Refuse(FN_RETRIEVE_PASSWORD);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", FN_RETRIEVE_PASSWORD, m_nGameId, u);
    return SendChecked(FN_RETRIEVE_PASSWORD, fits, r);
}

int CVXPlayerUser::sendGetCountry(const char* u, const char* n, int nf)
{
    if (!u) {
        Refuse(FN_GET_COUNTRY);
        return 0;
    }
    std::string r;
    // Without n the pair is left out entirely rather than sent with an empty value.
    const bool fits = n ? Append(r, "f|%d|i|%u|u|%s|n|%s|nf|%d|", FN_GET_COUNTRY, m_nGameId, u, n, nf)
                        : Append(r, "f|%d|i|%u|u|%s|nf|%d|", FN_GET_COUNTRY, m_nGameId, u, nf);
    return SendChecked(FN_GET_COUNTRY, fits, r);
}

int CVXPlayerUser::sendChangeCountry(const char* u, const char* p, const char* nc)
{
    if (!u || !p || !nc) {
        Refuse(FN_CHANGE_COUNTRY);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|nc|%s|", FN_CHANGE_COUNTRY, m_nGameId, u, p, nc);
    return SendChecked(FN_CHANGE_COUNTRY, fits, r, true);
}

int CVXPlayerUser::sendGetUsedApp(const char* u)
{
    std::string r;
    // A null u asks about the session's own user, through UIDText().
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", FN_USED_APP, m_nGameId, u ? u : UIDText());
    return SendChecked(FN_USED_APP, fits, r);
}

int CVXPlayerUser::sendGetUserUID(const char* n)
{
    if (!n) {
        Refuse(FN_USER_UID);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|", FN_USER_UID, m_nGameId, UIDText(), n);
    return SendChecked(FN_USER_UID, fits, r);
}

int CVXPlayerUser::sendGetUserGameList(const char* n, int d, int l)
{
    if (d < 0 || l < 0) {
        Refuse(FN_USER_GAME_LIST);
        return 0;
    }
    std::string r;
    // The text ends without a pipe here because the optional name brings its own: d 0, l 10 and
    // "Bob" end in "|d|0|l|10|n|Bob|", and without a name the request ends in "|l|10".
    bool fits = Append(r, "f|%d|i|%u|u|%s|d|%d|l|%d", FN_USER_GAME_LIST, m_nGameId, UIDText(), d, l);
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(FN_USER_GAME_LIST, fits, r);
}

// Shared by the queries that differ only in their function number. With a null n the name pair is
// left out and only the own user id is sent; a reply about a named user is recognised later by
// ReadPrefix.
int CVXPlayerUser::SendOptionalName(int function, const char* n, bool)
{
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s", function, m_nGameId, UIDText());
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(function, fits, r);
}

int CVXPlayerUser::sendGetUserState(const char* n)
{
    return SendOptionalName(FN_USER_STATE, n, true);
}

int CVXPlayerUser::sendGetUserStoreData(const char* k, const char* n)
{
    if (!k) {
        Refuse(FN_GET_STORE_DATA);
        return 0;
    }
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s|k|%s", FN_GET_STORE_DATA, m_nGameId, UIDText(), k);
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(FN_GET_STORE_DATA, fits, r);
}

int CVXPlayerUser::sendSetUserStoreData(const char* k, const char* d)
{
    if (!k) {
        Refuse(FN_SET_STORE_DATA);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|k|%s|d|%s|", FN_SET_STORE_DATA, m_nGameId, UIDText(), k, d ? d : "");
    return SendChecked(FN_SET_STORE_DATA, fits, r, true);
}

int CVXPlayerUser::sendGetReputation(const char* n)
{
    return SendOptionalName(FN_REPUTATION, n, true);
}

int CVXPlayerUser::sendPointUserReputation(const char* n, int rating)
{
    // Only the ratings 1 and 5 are accepted; values between them are refused too.
    if (!n || (rating != 1 && rating != 5)) {
        Refuse(FN_POINT_REPUTATION);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|r|%d|", FN_POINT_REPUTATION, m_nGameId, UIDText(), n, rating);
    return SendChecked(FN_POINT_REPUTATION, fits, r);
}

int CVXPlayerUser::sendGetUserBestScore(const char* n)
{
    return SendOptionalName(FN_BEST_SCORE, n, true);
}

int CVXPlayerUser::sendGetUserPhoto(const char* n)
{
    return SendOptionalName(FN_USER_PHOTO, n, true);
}

int CVXPlayerUser::sendUploadUserPhoto(const char* d)
{
    if (!d) {
        Refuse(FN_UPLOAD_PHOTO);
        return 0;
    }
    // Lets a decorated stock avatar id be passed as it was received. Standard Base64 text contains
    // no dash, so an encoded picture goes through whole even when it starts with 's'.
    const std::string picture = StockAvatarForRequest(d);
    std::string r = "f|" + std::to_string(FN_UPLOAD_PHOTO) + "|i|" + std::to_string(m_nGameId) + "|u|" + UIDText() +
                    "|d|" + picture + "|";
    // The limit of 524288 bytes covers the whole request, field names and user id included, so the
    // picture itself has to be slightly smaller.
    if (r.size() > kMaxPictureRequest) {
        GV_LOG_WARN("[CVXPlayerUser] a picture of %zu bytes is too large to upload", picture.size());
        Refuse(FN_UPLOAD_PHOTO);
        return 0;
    }
    // Goes straight to SendByPost because the size was checked above; the text was not built with
    // Append, so there is no fit result for SendChecked.
    return SendByPost(r.c_str());
}

int CVXPlayerUser::sendDelUserStoreData(const char* k)
{
    if (!k) {
        Refuse(FN_DEL_STORE_DATA);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|k|%s|", FN_DEL_STORE_DATA, m_nGameId, UIDText(), k);
    return SendChecked(FN_DEL_STORE_DATA, fits, r);
}

int CVXPlayerUser::sendGetUserTrophy(const char* n)
{
    return SendOptionalName(FN_USER_TROPHY, n, true);
}

int CVXPlayerUser::sendSetUserTrophy(int d)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|d|%d|", FN_SET_USER_TROPHY, m_nGameId, UIDText(), d);
    return SendChecked(FN_SET_USER_TROPHY, fits, r);
}

int CVXPlayerUser::sendGetUserInfo(const char* n)
{
    return SendOptionalName(FN_USER_INFO, n, true);
}

int CVXPlayerUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstname,
                                      const char* lastname, int sex, const char* birthday)
{
    // Null texts and -1 numbers mean "leave unchanged" and are not sent. A call in which nothing
    // is given is refused, since it would change nothing.
    if (!email && emailFlag == -1 && !country && !firstname && !lastname && sex == -1 && !birthday) {
        Refuse(FN_UPDATE_USER_INFO);
        return 0;
    }
    std::string r;
    // Each optional pair starts with its own pipe, so any selection joins up correctly: with only
    // sex 1 given, the request ends in "|sex|1".
    bool fits = Append(r, "f|%d|i|%u|u|%s", FN_UPDATE_USER_INFO, m_nGameId, UIDText());
    if (email)
        fits = fits && Append(r, "|email|%s", email);
    if (emailFlag != -1)
        fits = fits && Append(r, "|email_flag|%d", emailFlag);
    if (country)
        fits = fits && Append(r, "|country|%s", country);
    if (firstname)
        fits = fits && Append(r, "|firstname|%s", firstname);
    if (lastname)
        fits = fits && Append(r, "|lastname|%s", lastname);
    if (sex != -1)
        fits = fits && Append(r, "|sex|%d", sex);
    if (birthday)
        fits = fits && Append(r, "|birthday|%s|", birthday);
    return SendChecked(FN_UPDATE_USER_INFO, fits, r);
}

int CVXPlayerUser::sendGetTrophyIcon(int t)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|t|%d|", FN_TROPHY_ICON, m_nGameId, UIDText(), t);
    return SendChecked(FN_TROPHY_ICON, fits, r);
}

int CVXPlayerUser::sendAwardTrophy(const int* ids, int n)
{
    // Ensures at least one id, so the list sent is never empty.
    if (!ids || n < 1) {
        Refuse(FN_AWARD_TROPHY);
        return 0;
    }
    std::string list;
    // Commas go between the ids only: 3 and 7 become "3,7", and a single 3 stays "3".
    for (int i = 0; i < n; ++i)
        list += std::to_string(ids[i]) + (i + 1 < n ? "," : "");
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|t|%s|", FN_AWARD_TROPHY, m_nGameId, UIDText(), list.c_str());
    return SendChecked(FN_AWARD_TROPHY, fits, r);
}

// The page -1 stands for no page and leaves out the p pair; every other number is sent as given.
// Only the exact method text "POST" selects POST, while null or anything else does not.
int CVXPlayerUser::SendPageOrNone(int function, int p, const char* method)
{
    std::string r;
    const bool fits = p == -1 ? Append(r, "f|%d|i|%u|u|%s|", function, m_nGameId, UIDText())
                              : Append(r, "f|%d|i|%u|u|%s|p|%d|", function, m_nGameId, UIDText(), p);
    return SendChecked(function, fits, r, method && std::strcmp(method, "POST") == 0);
}

int CVXPlayerUser::sendGetGameTrophyList(int p)
{
    return SendPageOrNone(FN_GAME_TROPHY_LIST, p, "GET");
}

int CVXPlayerUser::sendGetUserGameTrophyList(int p, const char* n)
{
    std::string r;
    // The p and n pairs are independent and each brings its leading pipe, so page 2 of "Bob" ends
    // in "|p|2|n|Bob|".
    bool fits = Append(r, "f|%d|i|%u|u|%s", FN_USER_GAME_TROPHY_LIST, m_nGameId, UIDText());
    if (p != -1)
        fits = fits && Append(r, "|p|%d", p);
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(FN_USER_GAME_TROPHY_LIST, fits, r);
}

int CVXPlayerUser::sendGetAdvRSS(int p)
{
    return SendPageOrNone(FN_ADV_RSS, p, "POST");
}

int CVXPlayerUser::sendGetAdvAttachment(int a)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|a|%d|", FN_ADV_ATTACHMENT, m_nGameId, UIDText(), a);
    return SendChecked(FN_ADV_ATTACHMENT, fits, r);
}

int CVXPlayerUser::sendGetGameIcon(int p)
{
    return SendPageOrNone(FN_GAME_ICON, p, "GET");
}

int CVXPlayerUser::sendGetGeneralCondition(const char* l)
{
    std::string r;
    // The terms are read before any login: u carries the service's fixed value.
    const bool fits = Append(r, "f|%d|i|%u|u|%s|l|%s|", FN_GENERAL_CONDITION, m_nGameId, "38233", l ? l : "");
    return SendChecked(FN_GENERAL_CONDITION, fits, r);
}

int CVXPlayerUser::sendGetAttention()
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", FN_ATTENTION, m_nGameId, UIDText());
    return SendChecked(FN_ATTENTION, fits, r);
}

int CVXPlayerUser::sendDownloadAvatar(const char* d)
{
    std::string r;
    // The temporary string lives until the end of this statement, so the pointer from c_str()
    // stays valid while Append copies it.
    const bool fits = Append(r, "f|%d|i|%u|u|%s|d|%s", FN_DOWNLOAD_AVATAR, m_nGameId, UIDText(), StockAvatarForRequest(d).c_str());
    return SendChecked(FN_DOWNLOAD_AVATAR, fits, r);
}

int CVXPlayerUser::sendDelCustomAvatar(const char* d)
{
    std::string r;
    // Unlike the download request, this sends the id exactly as given, with any time suffix still
    // on it.
    const bool fits = Append(r, "f|%d|i|%u|u|%s|d|%s", FN_DEL_CUSTOM_AVATAR, m_nGameId, UIDText(), d ? d : "");
    return SendChecked(FN_DEL_CUSTOM_AVATAR, fits, r);
}

int CVXPlayerUser::sendGetAvatarList()
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s", FN_AVATAR_LIST, m_nGameId, UIDText());
    return SendChecked(FN_AVATAR_LIST, fits, r);
}

// ---- replies ------------------------------------------------------------------------------------

int CVXPlayerUser::ReadPrefix(const std::vector<std::string>& fields)
{
    // A reply about a named user starts with "n|name|". The result is the index where the actual
    // data begins: 2 for "n|Bob|1200", 0 for "1200".
    if (!fields.empty() && fields[0] == "n") {
        m_strOtherUserName = CutReplyText(ReplyField(fields, 1), kMaxName);
        return 2;
    }
    return 0;
}

void CVXPlayerUser::OnUpdateSuccess(int id)
{
    char* data = GetResponseRest();
    const int length = GetResponseRestLength();
    // The fields are copies, each cut to 2047 characters; data itself stays whole for the
    // attention text and the token parser below.
    const std::vector<std::string> f = SplitReply(data ? data : "", '|', 2047);
    switch (id) {
    case FN_USER_GAME_LIST:
    case FN_USER_STATE:
    case FN_GET_STORE_DATA:
    case FN_REPUTATION:
    case FN_BEST_SCORE:
    case FN_USER_PHOTO:
    case FN_USER_TROPHY:
    case FN_USER_INFO:
        // Cleared before the reply is read, because ReadPrefix sets the name only when the prefix
        // is present. After one of these replies an empty name therefore means the data came
        // without a user name.
        m_strOtherUserName.clear();
        break;
    default:
        break;
    }
    switch (id) {
    case FN_GET_COUNTRY:
        // Field 0 is the value's name and field 1 the value itself.
        m_strCountry = CutReplyText(ReplyField(f, 1), kMaxText);
        break;
    case FN_USER_GAME_LIST: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        m_Games.clear();
        // "n|Bob|12^Chess^5|" starts at index 2 and gives one entry with id "12", name "Chess" and
        // trophy 5. The empty field behind the last pipe is skipped and does not count towards
        // kMaxList.
        for (std::size_t i = a; i < f.size() && m_Games.size() < std::size_t(kMaxList); ++i) {
            if (f[i].empty())
                continue;
            const std::vector<std::string> g = SplitReply(f[i].c_str(), '^', kMaxText, 3);
            m_Games.push_back({ReplyField(g, 0), ReplyField(g, 1), std::atoi(ReplyField(g, 2).c_str())});
        }
        break;
    }
    case FN_USER_STATE: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        // Reset first, so that a reply without a current game does not leave the previous game
        // showing; -1 marks a missing trophy count.
        m_strCurGameId.clear();
        m_strCurGameName.clear();
        m_nCurGameTrophy = -1;
        // Without the "t" field the game stays cleared, but m_bCurUserState keeps its earlier
        // value.
        if (ReplyField(f, a) != "t")
            break;
        // The flag is inverted: "1" gives false and any other text gives true. So
        // "t|0|a|12^Chess^5" sets the flag and game "12", while "t|1" clears the flag and leaves
        // no game.
        m_bCurUserState = ReplyField(f, a + 1) != "1";
        if (m_bCurUserState && ReplyField(f, a + 2) == "a") {
            const std::vector<std::string> g = SplitReply(ReplyField(f, a + 3).c_str(), '^', kMaxText, 3);
            m_strCurGameId = ReplyField(g, 0);
            m_strCurGameName = ReplyField(g, 1);
            m_nCurGameTrophy = std::atoi(ReplyField(g, 2).c_str());
        }
        break;
    }
    case FN_GET_STORE_DATA:
        m_strUserData = ReplyField(f, std::size_t(ReadPrefix(f)));
        break;
    case FN_REPUTATION: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        // One field holds three numbers in the order score, bad, good: "4.5,2,9" gives 4.5, 2 bad
        // and 9 good.
        const std::vector<std::string> v = SplitReply(ReplyField(f, a).c_str(), ',', 31, 3);
        m_dReputation = std::atof(ReplyField(v, 0).c_str());
        m_nBad = std::atoi(ReplyField(v, 1).c_str());
        m_nGood = std::atoi(ReplyField(v, 2).c_str());
        break;
    }
    case FN_BEST_SCORE:
        m_nBestScore = std::atoi(ReplyField(f, std::size_t(ReadPrefix(f))).c_str());
        break;
    case FN_USER_TROPHY:
        m_nUserTrophy = std::atoi(ReplyField(f, std::size_t(ReadPrefix(f))).c_str());
        break;
    case FN_USER_PHOTO:
        // The positions count from the start of the reply, prefix included: id and time are fields
        // 1 and 3 without a name, 3 and 5 behind "n|name|". Another user's picture goes into
        // separate members and leaves the own avatar as it was.
        if (ReadPrefix(f) == 2) {
            m_strOtherAvatarTime = CutReplyText(ReplyField(f, 5), kMaxAvatarId);
            m_strOtherAvatarId = DecorateAvatarId(ReplyField(f, 3), ReplyField(f, 5));
        } else {
            m_strAvatarTime = CutReplyText(ReplyField(f, 3), kMaxAvatarId);
            m_strAvatarId = DecorateAvatarId(ReplyField(f, 1), ReplyField(f, 3));
        }
        break;
    case FN_USER_INFO: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        // Names and values alternate, so value k is at a + 1 + 2k: value 5 is field 11 without a
        // prefix and field 13 with one. The names are not compared, so the order of the pairs in
        // the reply is what counts.
        auto value = [&](int k) -> const std::string& { return ReplyField(f, a + 1 + 2 * std::size_t(k)); };
        // From here the values go into the same members whether or not the reply named a user;
        // m_strOtherUserName tells the two cases apart.
        m_strUserNumber = CutReplyText(value(0), kMaxName);
        m_strUserName = CutReplyText(value(1), kMaxName);
        m_strEmail = CutReplyText(value(2), kMaxText);
        m_bEmailFlag = std::atoi(value(3).c_str()) != 0;
        m_strCountry = CutReplyText(value(4), kMaxText);
        m_strAvatarTime = CutReplyText(value(6), kMaxText);
        // Takes the time directly from the reply, so the id gets its suffix from the same reply as
        // the stored time.
        m_strAvatarId = DecorateAvatarId(value(5), value(6));
        m_dReputation = std::atof(value(7).c_str());
        m_strFirstName = CutReplyText(value(8), kMaxText);
        m_strLastName = CutReplyText(value(9), kMaxText);
        m_bSex = std::atoi(value(10).c_str()) != 0;
        m_strBirthday = CutReplyText(value(11), kMaxText);
        m_nOnlineTime = std::atoi(value(12).c_str());
        m_nTotalTrophy = std::atoi(value(13).c_str());
        break;
    }
    case FN_GAME_ICON:
        m_strGameIcon = ReplyField(f, 1);
        m_strGameIconKind = CutReplyText(ReplyField(f, 3), 7);
        m_nGameIconNumber = std::atoi(ReplyField(f, 5).c_str());
        break;
    case FN_ATTENTION:
        // Takes the whole text instead of a field, so pipes inside it survive and the field length
        // limit does not apply.
        m_strAttention = data ? data : "";
        break;
    case FN_AVATAR_LIST:
        m_Avatars.clear();
        for (std::size_t i = 0; i < f.size() && m_Avatars.size() < std::size_t(kMaxList); ++i) {
            if (f[i].empty())
                continue;
            const std::vector<std::string> a = SplitReply(f[i].c_str(), '^', kMaxText, 3);
            // The id is stored decorated and the time as received: "s12^10:20^1" gives id
            // "s12-10@20", time "10:20" and state 1.
            m_Avatars.push_back({DecorateAvatarId(ReplyField(a, 0), ReplyField(a, 1)), ReplyField(a, 1),
                                 std::atoi(ReplyField(a, 2).c_str())});
        }
        break;
    default:
        break;
    }
    // The members are filled before the parser starts and the base class is called, so code
    // reached from that call already reads the new values.
    StartResponseParser(data, length);
    CVXPlayerWebComponent::OnUpdateSuccess(id);
}

void CVXPlayerUser::OnUpdateFailure(int id)
{
    // Tokens are read in sequence, so the code has to be taken before anything that follows it.
    const int code = GetNextResponseIntToken();
    // Only a failed registration with code 48 is read further: "48|u|Bob2" stores "Bob2" as the
    // suggested name. Other failures leave the earlier suggestion in place.
    if (id == FN_REGISTER && code == 48) {
        char field[32];
        if (std::strcmp(GetNextResponseToken(field, sizeof field), "u") == 0) {
            char name[64];
            GetNextResponseToken(name, sizeof name);
            m_strSuggestedName = CutReplyText(name, 16);
        }
    }
    // Called last, so the observer can already read the suggested name. Without a sender the
    // failure is not reported to anyone.
    if (CVXPlayerObserver* sender = GetSender())
        sender->OnRequestFailure(id, code);
}

bool CVXPlayerUser::ReadAvatarPicture(const char* data, int length, std::string& bytes)
{
    // Emptied first, so a null or too short input leaves no bytes of an earlier picture behind.
    bytes.clear();
    // The first character is not part of the Base64 text and is skipped, hence the minimum length
    // of 2: "xQUJD" with length 5 decodes "QUJD" to "ABC". The copy ends the text with a zero, so
    // data needs no terminator. A decode that yields no bytes counts as failure.
    return data && length > 1 && Base64Decode(std::string(data + 1, std::size_t(length - 1)).c_str(), bytes) &&
           !bytes.empty();
}
