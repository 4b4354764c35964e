#include "link/service/VXPlayerUser.h"

#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxAvatarId = 63;
constexpr std::size_t kMaxText = 127;
constexpr std::size_t kMaxName = 15;
// The picture upload is the one request sized to its content; a picture never needs more.
constexpr std::size_t kMaxPictureRequest = 512 * 1024;

} // namespace

std::vector<std::string> SplitReply(const char* data, char sep, std::size_t maxLength, std::size_t maxFields)
{
    std::vector<std::string> fields;
    if (!data)
        return fields;
    const char* p = data;
    while (fields.size() < maxFields) {
        const char* end = std::strchr(p, sep);
        const std::size_t length = end ? std::size_t(end - p) : std::strlen(p);
        fields.emplace_back(p, length < maxLength ? length : maxLength);
        if (!end)
            break;
        p = end + 1;
    }
    return fields;
}

std::string CVXPlayerUser::DecorateAvatarId(const std::string& id, const std::string& time)
{
    if (id.empty() || id[0] != 's')
        return CutReplyText(id, kMaxAvatarId);
    std::string decorated = id + "-" + time;
    for (char& c : decorated)
        if (c == ':')
            c = '@';
    return CutReplyText(decorated, kMaxAvatarId);
}

std::string CVXPlayerUser::StockAvatarForRequest(const char* id)
{
    if (!id)
        return std::string();
    std::string text = id;
    if (!text.empty() && text[0] == 's') {
        const std::size_t dash = text.find('-');
        if (dash != std::string::npos)
            text.resize(dash);
    }
    return text;
}

void CVXPlayerUser::setPassword(const char* text)
{
    m_strPassword = text ? text : "";
    m_bHasPassword = text != nullptr;
}

void CVXPlayerUser::ClearPassword()
{
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
    m_strPassword.shrink_to_fit();
    m_bHasPassword = false;
}

int CVXPlayerUser::getUserNumber() const
{
    return m_strUserNumber.empty() ? 0 : std::atoi(m_strUserNumber.c_str());
}

const char* CVXPlayerUser::getUserGamePID(int i) const
{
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
        Refuse(11);
        return 0;
    }
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|e|%s|c|%s|ef|%d|o|1|l|%s|", 11, m_nGameId, u, p, e, c, ef ? 1 : 0,
                       l ? l : "");
    if (d)
        fits = fits && Append(r, "d|%s|", d);
    return SendChecked(11, fits, r, true);
}

int CVXPlayerUser::sendChangeUserName(const char* u, const char* p, const char* nu)
{
    if (!u || !p || !nu) {
        Refuse(14);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|nu|%s|o|1", 14, m_nGameId, u, p, nu);
    return SendChecked(14, fits, r, true);
}

int CVXPlayerUser::sendChangePassword(const char* u, const char* p, const char* np, const char* vp)
{
    if (!u || !p || !np || !vp || std::strcmp(np, vp) != 0) {
        Refuse(50);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|np|%s|vp|%s|", 50, m_nGameId, u, p, np, vp);
    return SendChecked(50, fits, r, true);
}

int CVXPlayerUser::sendChangeEmail(const char* u, const char* p, const char* ne)
{
    if (!u || !p || !ne) {
        Refuse(51);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|ne|%s|", 51, m_nGameId, u, p, ne);
    return SendChecked(51, fits, r, true);
}

int CVXPlayerUser::sendRetrievalPassword(const char* u)
{
    if (!u) {
        Refuse(52);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", 52, m_nGameId, u);
    return SendChecked(52, fits, r);
}

int CVXPlayerUser::sendGetCountry(const char* u, const char* n, int nf)
{
    if (!u) {
        Refuse(53);
        return 0;
    }
    std::string r;
    const bool fits = n ? Append(r, "f|%d|i|%u|u|%s|n|%s|nf|%d|", 53, m_nGameId, u, n, nf)
                        : Append(r, "f|%d|i|%u|u|%s|nf|%d|", 53, m_nGameId, u, nf);
    return SendChecked(53, fits, r);
}

int CVXPlayerUser::sendChangeCountry(const char* u, const char* p, const char* nc)
{
    if (!u || !p || !nc) {
        Refuse(54);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|p|%s|nc|%s|", 54, m_nGameId, u, p, nc);
    return SendChecked(54, fits, r, true);
}

int CVXPlayerUser::sendGetUsedApp(const char* u)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", 57, m_nGameId, u ? u : UIDText());
    return SendChecked(57, fits, r);
}

int CVXPlayerUser::sendGetUserUID(const char* n)
{
    if (!n) {
        Refuse(58);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|", 58, m_nGameId, UIDText(), n);
    return SendChecked(58, fits, r);
}

int CVXPlayerUser::sendGetUserGameList(const char* n, int d, int l)
{
    if (d < 0 || l < 0) {
        Refuse(63);
        return 0;
    }
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s|d|%d|l|%d", 63, m_nGameId, UIDText(), d, l);
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(63, fits, r);
}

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
    return SendOptionalName(64, n, true);
}

int CVXPlayerUser::sendGetUserStoreData(const char* k, const char* n)
{
    if (!k) {
        Refuse(65);
        return 0;
    }
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s|k|%s", 65, m_nGameId, UIDText(), k);
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(65, fits, r);
}

int CVXPlayerUser::sendSetUserStoreData(const char* k, const char* d)
{
    if (!k) {
        Refuse(66);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|k|%s|d|%s|", 66, m_nGameId, UIDText(), k, d ? d : "");
    return SendChecked(66, fits, r, true);
}

int CVXPlayerUser::sendGetReputation(const char* n)
{
    return SendOptionalName(67, n, true);
}

int CVXPlayerUser::sendPointUserReputation(const char* n, int rating)
{
    if (!n || (rating != 1 && rating != 5)) {
        Refuse(68);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|n|%s|r|%d|", 68, m_nGameId, UIDText(), n, rating);
    return SendChecked(68, fits, r);
}

int CVXPlayerUser::sendGetUserBestScore(const char* n)
{
    return SendOptionalName(69, n, true);
}

int CVXPlayerUser::sendGetUserPhoto(const char* n)
{
    return SendOptionalName(70, n, true);
}

int CVXPlayerUser::sendUploadUserPhoto(const char* d)
{
    if (!d) {
        Refuse(71);
        return 0;
    }
    const std::string picture = StockAvatarForRequest(d);
    std::string r = "f|71|i|" + std::to_string(m_nGameId) + "|u|" + UIDText() + "|d|" + picture + "|";
    if (r.size() > kMaxPictureRequest) {
        GV_LOG_WARN("[CVXPlayerUser] a picture of %zu bytes is too large to upload", picture.size());
        Refuse(71);
        return 0;
    }
    return SendByPost(r.c_str());
}

int CVXPlayerUser::sendDelUserStoreData(const char* k)
{
    if (!k) {
        Refuse(72);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|k|%s|", 72, m_nGameId, UIDText(), k);
    return SendChecked(72, fits, r);
}

int CVXPlayerUser::sendGetUserTrophy(const char* n)
{
    return SendOptionalName(79, n, true);
}

int CVXPlayerUser::sendSetUserTrophy(int d)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|d|%d|", 80, m_nGameId, UIDText(), d);
    return SendChecked(80, fits, r);
}

int CVXPlayerUser::sendGetUserInfo(const char* n)
{
    return SendOptionalName(81, n, true);
}

int CVXPlayerUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstname,
                                      const char* lastname, int sex, const char* birthday)
{
    if (!email && emailFlag == -1 && !country && !firstname && !lastname && sex == -1 && !birthday) {
        Refuse(82);
        return 0;
    }
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s", 82, m_nGameId, UIDText());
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
    return SendChecked(82, fits, r);
}

int CVXPlayerUser::sendGetTrophyIcon(int t)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|t|%d|", 84, m_nGameId, UIDText(), t);
    return SendChecked(84, fits, r);
}

int CVXPlayerUser::sendAwardTrophy(const int* ids, int n)
{
    if (!ids || n < 1) {
        Refuse(85);
        return 0;
    }
    std::string list;
    for (int i = 0; i < n; ++i)
        list += std::to_string(ids[i]) + (i + 1 < n ? "," : "");
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|t|%s|", 85, m_nGameId, UIDText(), list.c_str());
    return SendChecked(85, fits, r);
}

int CVXPlayerUser::SendPageOrNone(int function, int p, const char* method)
{
    std::string r;
    const bool fits = p == -1 ? Append(r, "f|%d|i|%u|u|%s|", function, m_nGameId, UIDText())
                              : Append(r, "f|%d|i|%u|u|%s|p|%d|", function, m_nGameId, UIDText(), p);
    return SendChecked(function, fits, r, method && std::strcmp(method, "POST") == 0);
}

int CVXPlayerUser::sendGetGameTrophyList(int p)
{
    return SendPageOrNone(86, p, "GET");
}

int CVXPlayerUser::sendGetUserGameTrophyList(int p, const char* n)
{
    std::string r;
    bool fits = Append(r, "f|%d|i|%u|u|%s", 87, m_nGameId, UIDText());
    if (p != -1)
        fits = fits && Append(r, "|p|%d", p);
    if (n)
        fits = fits && Append(r, "|n|%s|", n);
    return SendChecked(87, fits, r);
}

int CVXPlayerUser::sendGetAdvRSS(int p)
{
    return SendPageOrNone(88, p, "POST");
}

int CVXPlayerUser::sendGetAdvAttachment(int a)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|a|%d|", 89, m_nGameId, UIDText(), a);
    return SendChecked(89, fits, r);
}

int CVXPlayerUser::sendGetGameIcon(int p)
{
    return SendPageOrNone(90, p, "GET");
}

int CVXPlayerUser::sendGetGeneralCondition(const char* l)
{
    std::string r;
    // The terms are read before any login: u carries the service's fixed value.
    const bool fits = Append(r, "f|%d|i|%u|u|%s|l|%s|", 98, m_nGameId, "38233", l ? l : "");
    return SendChecked(98, fits, r);
}

int CVXPlayerUser::sendGetAttention()
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", 99, m_nGameId, UIDText());
    return SendChecked(99, fits, r);
}

int CVXPlayerUser::sendDownloadAvatar(const char* d)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|d|%s", 101, m_nGameId, UIDText(), StockAvatarForRequest(d).c_str());
    return SendChecked(101, fits, r);
}

int CVXPlayerUser::sendDelCustomAvatar(const char* d)
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|d|%s", 102, m_nGameId, UIDText(), d ? d : "");
    return SendChecked(102, fits, r);
}

int CVXPlayerUser::sendGetAvatarList()
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s", 103, m_nGameId, UIDText());
    return SendChecked(103, fits, r);
}

// ---- replies ------------------------------------------------------------------------------------

int CVXPlayerUser::ReadPrefix(const std::vector<std::string>& fields)
{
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
    const std::vector<std::string> f = SplitReply(data ? data : "", '|', 2047);
    switch (id) {
    case 63: case 64: case 65: case 67: case 69: case 70: case 79: case 81:
        m_strOtherUserName.clear();
        break;
    default:
        break;
    }
    switch (id) {
    case 53:
        m_strCountry = CutReplyText(ReplyField(f, 1), kMaxText);
        break;
    case 63: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        m_Games.clear();
        for (std::size_t i = a; i < f.size() && m_Games.size() < std::size_t(kMaxList); ++i) {
            if (f[i].empty())
                continue;
            const std::vector<std::string> g = SplitReply(f[i].c_str(), '^', kMaxText, 3);
            m_Games.push_back({ReplyField(g, 0), ReplyField(g, 1), std::atoi(ReplyField(g, 2).c_str())});
        }
        break;
    }
    case 64: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        m_strCurGameId.clear();
        m_strCurGameName.clear();
        m_nCurGameTrophy = -1;
        if (ReplyField(f, a) != "t")
            break;
        m_bCurUserState = ReplyField(f, a + 1) != "1";
        if (m_bCurUserState && ReplyField(f, a + 2) == "a") {
            const std::vector<std::string> g = SplitReply(ReplyField(f, a + 3).c_str(), '^', kMaxText, 3);
            m_strCurGameId = ReplyField(g, 0);
            m_strCurGameName = ReplyField(g, 1);
            m_nCurGameTrophy = std::atoi(ReplyField(g, 2).c_str());
        }
        break;
    }
    case 65:
        m_strUserData = ReplyField(f, std::size_t(ReadPrefix(f)));
        break;
    case 67: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        const std::vector<std::string> v = SplitReply(ReplyField(f, a).c_str(), ',', 31, 3);
        m_dReputation = std::atof(ReplyField(v, 0).c_str());
        m_nBad = std::atoi(ReplyField(v, 1).c_str());
        m_nGood = std::atoi(ReplyField(v, 2).c_str());
        break;
    }
    case 69:
        m_nBestScore = std::atoi(ReplyField(f, std::size_t(ReadPrefix(f))).c_str());
        break;
    case 79:
        m_nUserTrophy = std::atoi(ReplyField(f, std::size_t(ReadPrefix(f))).c_str());
        break;
    case 70:
        if (ReadPrefix(f) == 2) {
            m_strOtherAvatarTime = CutReplyText(ReplyField(f, 5), kMaxAvatarId);
            m_strOtherAvatarId = DecorateAvatarId(ReplyField(f, 3), ReplyField(f, 5));
        } else {
            m_strAvatarTime = CutReplyText(ReplyField(f, 3), kMaxAvatarId);
            m_strAvatarId = DecorateAvatarId(ReplyField(f, 1), ReplyField(f, 3));
        }
        break;
    case 81: {
        const std::size_t a = std::size_t(ReadPrefix(f));
        auto value = [&](int k) -> const std::string& { return ReplyField(f, a + 1 + 2 * std::size_t(k)); };
        m_strUserNumber = CutReplyText(value(0), kMaxName);
        m_strUserName = CutReplyText(value(1), kMaxName);
        m_strEmail = CutReplyText(value(2), kMaxText);
        m_bEmailFlag = std::atoi(value(3).c_str()) != 0;
        m_strCountry = CutReplyText(value(4), kMaxText);
        m_strAvatarTime = CutReplyText(value(6), kMaxText);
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
    case 90:
        m_strGameIcon = ReplyField(f, 1);
        m_strGameIconKind = CutReplyText(ReplyField(f, 3), 7);
        m_nGameIconNumber = std::atoi(ReplyField(f, 5).c_str());
        break;
    case 99:
        m_strAttention = data ? data : "";
        break;
    case 103:
        m_Avatars.clear();
        for (std::size_t i = 0; i < f.size() && m_Avatars.size() < std::size_t(kMaxList); ++i) {
            if (f[i].empty())
                continue;
            const std::vector<std::string> a = SplitReply(f[i].c_str(), '^', kMaxText, 3);
            m_Avatars.push_back({DecorateAvatarId(ReplyField(a, 0), ReplyField(a, 1)), ReplyField(a, 1),
                                 std::atoi(ReplyField(a, 2).c_str())});
        }
        break;
    default:
        break;
    }
    StartResponseParser(data, length);
    CVXPlayerWebComponent::OnUpdateSuccess(id);
}

void CVXPlayerUser::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
    if (id == 11 && code == 48) {
        char field[32];
        if (std::strcmp(GetNextResponseToken(field, sizeof field), "u") == 0) {
            char name[64];
            GetNextResponseToken(name, sizeof name);
            m_strSuggestedName = CutReplyText(name, 16);
        }
    }
    if (CVXPlayerObserver* sender = GetSender())
        sender->OnRequestFailure(id, code);
}
