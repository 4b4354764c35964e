/*
 * Builds the mailbox requests as text fields separated by "|" and turns their replies into state
 * that the getters read. The Send methods format with Append and pass the text, with its result,
 * to SendChecked. On success OnUpdateSuccess picks the parsing by function number and replaces the
 * counts, the header page or the body. Received and sent messages share one page, one body and one
 * current id, so the latest reply wins. The getters never send.
 */
#include "link/service/VXPlayerMessage.h"

#include "link/service/VXPlayerUser.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const int kTypes[6] = {1, 2, 4, 8, 16, 32};

} // namespace

// Doubles bit from 1 up to maxBit and lists those set: types 5 with maxBit 16 gives "1,4". Bits
// above maxBit are dropped without notice, and no match gives an empty text.
std::string CVXPlayerMessage::TypeList(int types, int maxBit)
{
    std::string list;
    for (int bit = 1; bit <= maxBit; bit <<= 1) {
        if (types & bit) {
            if (!list.empty())
                list += ",";
            list += std::to_string(bit);
        }
    }
    return list;
}

// With types -1 both t and r are left out, so r only counts for a chosen set of types. The list
// stops at 16 here, but at 32 for received headers.
int CVXPlayerMessage::SendGetMessageCount(int types, int r)
{
    std::string q;
    const bool fits = types == -1 ? Append(q, "f|%d|i|%u|u|%s|", FN_MESSAGE_COUNT, m_nGameId, UIDText())
                                  : Append(q, "f|%d|i|%u|u|%s|t|%s|r|%d|", FN_MESSAGE_COUNT, m_nGameId, UIDText(),
                                           TypeList(types, 16).c_str(), r);
    return SendChecked(FN_MESSAGE_COUNT, fits, q);
}

int CVXPlayerMessage::SendGetMessageHeader(int types, int r, int a, int c)
{
    std::string q;
    const bool fits = types == -1 ? Append(q, "f|%d|i|%u|u|%s|r|%d|a|%d|c|%d|", FN_MESSAGE_HEADER, m_nGameId, UIDText(), r, a, c)
                                  : Append(q, "f|%d|i|%u|u|%s|t|%s|r|%d|a|%d|c|%d|", FN_MESSAGE_HEADER, m_nGameId, UIDText(),
                                           TypeList(types, 32).c_str(), r, a, c);
    return SendChecked(FN_MESSAGE_HEADER, fits, q);
}

int CVXPlayerMessage::SendReadMessage(int m)
{
    // Set before the request goes out, so the id may already be new while the old body is still
    // held. A failed request does not restore the old id.
    m_nCurrentMessage = m;
    std::string q;
    const bool fits = Append(q, "f|%d|i|%u|u|%s|m|%d|", FN_READ_MESSAGE, m_nGameId, UIDText(), m);
    return SendChecked(FN_READ_MESSAGE, fits, q);
}

int CVXPlayerMessage::SendOnlineMessage(const char* n, int t, const char* l, const char* o, int length)
{
    if (!l || !o || !n || length == 0 || t == 1) {
        Refuse(FN_SEND_MESSAGE);
        return 0;
    }
    std::string q;
    const bool fits = Append(q, "f|%d|i|%u|u|%s|t|%d|l|%s|o|%s|n|%s|", FN_SEND_MESSAGE, m_nGameId, UIDText(), t, l, o, n);
    return SendChecked(FN_SEND_MESSAGE, fits, q);
}

// The reply changes nothing in m_Headers, so the row stays in the list until another header page
// is parsed.
int CVXPlayerMessage::SendDeleteMessage(int m)
{
    std::string q;
    const bool fits = Append(q, "f|%d|i|%u|u|%s|m|%d|", FN_DELETE_MESSAGE, m_nGameId, UIDText(), m);
    return SendChecked(FN_DELETE_MESSAGE, fits, q);
}

int CVXPlayerMessage::SendGetMySentMessageCount()
{
    std::string q;
    const bool fits = Append(q, "f|%d|i|%u|u|%s|", FN_SENT_MESSAGE_COUNT, m_nGameId, UIDText());
    return SendChecked(FN_SENT_MESSAGE_COUNT, fits, q);
}

int CVXPlayerMessage::SendGetMySentMessageHeader(int types, int a, int c)
{
    std::string q;
    const bool fits = types == -1 ? Append(q, "f|%d|i|%u|u|%s|a|%d|c|%d|", FN_SENT_MESSAGE_HEADER, m_nGameId, UIDText(), a, c)
                                  : Append(q, "f|%d|i|%u|u|%s|t|%s|a|%d|c|%d|", FN_SENT_MESSAGE_HEADER, m_nGameId, UIDText(),
                                           TypeList(types, 16).c_str(), a, c);
    return SendChecked(FN_SENT_MESSAGE_HEADER, fits, q);
}

int CVXPlayerMessage::SendReadMySentMessage(int m)
{
    m_nCurrentMessage = m;
    std::string q;
    const bool fits = Append(q, "f|%d|i|%u|u|%s|m|%d|", FN_READ_SENT_MESSAGE, m_nGameId, UIDText(), m);
    return SendChecked(FN_READ_SENT_MESSAGE, fits, q);
}

int CVXPlayerMessage::SendDeleteMySentMessage(int m)
{
    std::string q;
    const bool fits = Append(q, "f|%d|i|%u|u|%s|m|%d|", FN_DELETE_SENT_MESSAGE, m_nGameId, UIDText(), m);
    return SendChecked(FN_DELETE_SENT_MESSAGE, fits, q);
}

// Field 1 holds the row count and the rows start at field 3; each row is split again at "^". The
// old page is cleared first, so a reply without rows leaves an empty list, and texts obtained from
// the getters earlier become invalid.
void CVXPlayerMessage::ParseHeaders(const char* data, bool sent)
{
    m_Headers.clear();
    const std::vector<std::string> f = SplitReply(data, '|', 255);
    int n = std::atoi(ReplyField(f, 1).c_str());
    // The fields after the header, less the empty one after a closing "|".
    int present = f.size() > 3 ? static_cast<int>(f.size()) - 3 : 0;
    if (present > 0 && f.back().empty())
        --present;
    if (n < 0)
        n = 0;
    // The index i + 3 below stays inside f only because of this cut. For example, 7 fields with an
    // empty last one give present 4, then 3, so an announced 10 becomes 3.
    if (n > present)
        n = present;
    if (n > kMaxHeaders)
        n = kMaxHeaders;
    for (int i = 0; i < n; ++i) {
        const std::vector<std::string> s = SplitReply(f[std::size_t(i) + 3].c_str(), '^', 255, 7);
        Header h;
        h.id = std::atoi(ReplyField(s, 0).c_str());
        if (sent) {
            // A sent row has no type field and gives the number before the name, so the two
            // layouts need separate indexes.
            h.type = 0;
            h.title = CutReplyText(ReplyField(s, 1), 127);
            h.senderNumber = CutReplyText(ReplyField(s, 2), 127);
            h.sender = CutReplyText(ReplyField(s, 3), 127);
            h.created = CutReplyText(ReplyField(s, 4), 127);
            h.read = std::atoi(ReplyField(s, 5).c_str()) != 0;
        } else {
            h.type = std::atoi(ReplyField(s, 1).c_str());
            h.title = CutReplyText(ReplyField(s, 2), 255);
            h.sender = CutReplyText(ReplyField(s, 3), 127);
            h.senderNumber = CutReplyText(ReplyField(s, 4), 127);
            h.created = CutReplyText(ReplyField(s, 5), 127);
            h.read = std::atoi(ReplyField(s, 6).c_str()) != 0;
        }
        m_Headers.push_back(h);
    }
}

void CVXPlayerMessage::OnUpdateSuccess(int id)
{
    char* data = GetResponseRest();
    const int length = GetResponseRestLength();
    switch (id) {
    case FN_MESSAGE_COUNT:
    case FN_SENT_MESSAGE_COUNT: {
        for (auto& row : m_Counts)
            for (int& v : row)
                v = 0;
        const std::vector<std::string> f = SplitReply(data ? data : "", '|', 31, 6);
        for (std::size_t t = 0; t < 6; ++t) {
            // Field 0 of a group is skipped: "4^9^2^7" puts 9, 2 and 7 in columns 0 to 2. The row
            // comes from the group's position alone.
            const std::vector<std::string> s = SplitReply(ReplyField(f, t).c_str(), '^', 7, 4);
            for (std::size_t c = 0; c < 3; ++c)
                m_Counts[t][c] = std::atoi(ReplyField(s, c + 1).c_str());
        }
        break;
    }
    case FN_MESSAGE_HEADER:
        ParseHeaders(data ? data : "", false);
        break;
    case FN_SENT_MESSAGE_HEADER:
        ParseHeaders(data ? data : "", true);
        break;
    case FN_READ_MESSAGE:
    case FN_READ_SENT_MESSAGE:
        m_strBody = data ? data : "";
        m_bHaveBody = true;
        break;
    default:
        break;
    }
    // The base class handler runs last, when the counts, headers or body already hold the new
    // reply.
    StartResponseParser(data, length);
    CVXPlayerWebComponent::OnUpdateSuccess(id);
}

// The one bounds check behind the per-message getters. The pointer goes into m_Headers and lasts
// only until the next header reply.
const CVXPlayerMessage::Header* CVXPlayerMessage::At(int i) const
{
    return i >= 0 && i < getMsgListCount() ? &m_Headers[std::size_t(i)] : nullptr;
}

int CVXPlayerMessage::getMsgID(int i) const
{
    const Header* h = At(i);
    return h ? h->id : -1;
}

int CVXPlayerMessage::getMsgType(int i) const
{
    const Header* h = At(i);
    return h ? h->type : -1;
}

const char* CVXPlayerMessage::getMsgTitle(int i) const
{
    const Header* h = At(i);
    return h ? h->title.c_str() : nullptr;
}

const char* CVXPlayerMessage::getMsgSender(int i) const
{
    const Header* h = At(i);
    return h ? h->sender.c_str() : nullptr;
}

const char* CVXPlayerMessage::getMsgSenderNumber(int i) const
{
    const Header* h = At(i);
    return h ? h->senderNumber.c_str() : nullptr;
}

int CVXPlayerMessage::getMsgReadState(int i) const
{
    const Header* h = At(i);
    // An index outside the page gives 0 too, the same as an unread message.
    return h && h->read ? 1 : 0;
}

const char* CVXPlayerMessage::getMsgCreatedTime(int i) const
{
    char* text = m_szCreatedTime;
    const std::size_t size = sizeof m_szCreatedTime;
    const Header* h = At(i);
    if (!h)
        return nullptr;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(h->created.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) {
        std::snprintf(text, size, "%s", h->created.c_str());
        return text;
    }
    std::tm utc {};
    // tm counts years from 1900 and months from 0, so 2012-03-05 becomes 112, 2, 5. timegm reads
    // the fields as UTC and localtime_r converts them: 10:20:30 becomes 12:20:30 in a zone two
    // hours ahead.
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    const std::time_t when = timegm(&utc);
    std::tm local {};
    localtime_r(&when, &local);
    std::strftime(text, size, "%F %T", &local);
    return text;
}

// Gives the row in the held page, not in the whole mailbox; -1 when the current message is not on
// that page.
int CVXPlayerMessage::getCurrentMsgPosition() const
{
    for (int i = 0; i < getMsgListCount(); ++i)
        if (m_Headers[std::size_t(i)].id == m_nCurrentMessage)
            return i;
    return -1;
}

int CVXPlayerMessage::getMsgCount(int type, int column) const
{
    if (column < 0 || column > 2)
        return -1;
    // Only a single bit matches a row; a combined mask such as 3, or -1, falls through to -1.
    for (int t = 0; t < 6; ++t)
        if (kTypes[t] == type)
            return m_Counts[t][column];
    return -1;
}
