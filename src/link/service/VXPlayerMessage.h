#pragma once
// The mailbox client: message counts per type, pages of received and sent message headers,
// reading, sending and deleting messages. It keeps the last header page, the last body read and
// the last counts for the online menu and the message screens. Message types are single bits
// (1, 2, 4, 8, 16, 32); -1 means all types.
#include "link/service/VXPlayerWebComponent.h"

#include <string>
#include <vector>

class CVXPlayerMessage : public CVXPlayerWebComponent {
public:
    using CVXPlayerWebComponent::CVXPlayerWebComponent;
    static constexpr int kMaxHeaders = 200;

    int SendGetMessageCount(int types, int r);
    int SendGetMessageHeader(int types, int r, int a, int c);
    int SendReadMessage(int m);
    // l and o are Base64 texts made by the caller; refused (-100) when l, o or n is missing,
    // length is 0 or t is 1.
    int SendOnlineMessage(const char* n, int t, const char* l, const char* o, int length);
    int SendDeleteMessage(int m);
    int SendGetMySentMessageCount();
    int SendGetMySentMessageHeader(int types, int a, int c);
    int SendReadMySentMessage(int m);
    int SendDeleteMySentMessage(int m);

    void OnUpdateSuccess(int id) override;

    int getMsgListCount() const { return static_cast<int>(m_Headers.size()); }
    int getMsgID(int i) const;
    int getMsgType(int i) const;
    const char* getMsgTitle(int i) const;
    const char* getMsgSender(int i) const;
    const char* getMsgSenderNumber(int i) const;
    int getMsgReadState(int i) const;
    // The creation time in local time ("%F %T"), in one static text the next call overwrites.
    // Valid until the next call.
    const char* getMsgCreatedTime(int i) const;
    const char* getMsgBody() const { return m_bHaveBody ? m_strBody.c_str() : nullptr; }
    int getCurrentMsgID() const { return m_nCurrentMessage; }
    int getCurrentMsgPosition() const;
    // The figure for type 1, 2, 4, 8, 16 or 32 and column 0, 1 or 2; -1 otherwise.
    int getMsgCount(int type, int column) const;

    // The type list of a mask: the selected bits up to maxBit in ascending order, comma-separated.
    static std::string TypeList(int types, int maxBit);

private:
    struct Header {
        int id = 0, type = 0;
        std::string title, sender, senderNumber, created;
        bool read = false;
    };
    const Header* At(int i) const;
    void ParseHeaders(const char* data, bool sent);

    int m_nCurrentMessage = -1;
    std::vector<Header> m_Headers;
    std::string m_strBody;
    bool m_bHaveBody = false;
    int m_Counts[6][3] = {};
    // The text getMsgCreatedTime gives.
    mutable char m_szCreatedTime[128] = {};
};
