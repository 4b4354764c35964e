#pragma once
// A small web service of our own for the online client's tests, written from the protocol as the
// client and the service agree on it, with its own decoder. It listens on loopback inside the
// test's own network namespace (port 80, or 443 with TLS), decodes the b field of each request,
// dispatches on the function numbers, keeps a small store of accounts, friends, messages,
// profiles and trophies, serves the terms, icons, advert XML, news feeds and download files, and
// can answer with a Content-Length or a chunked body, in pieces, cut short, with a bad status, a
// malformed reply, or not at all.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace gvtest {

// A small picture of one colour as PNG bytes (the service's own icons and avatars).
std::string MakePng(int width, int height, unsigned rgba);
// The standard Base64 of bytes (what the service sends pictures in).
std::string ServiceBase64(const std::string& bytes);

// The service's own request decoding: the 64 symbols as the service knows them.
std::string ServiceDecode(const std::string& blob);

// A certificate authority made for one test, and a server certificate it signed.
class TestCA {
public:
    // The server certificate names these (IP addresses or DNS names).
    explicit TestCA(const std::vector<std::string>& names);
    ~TestCA();
    bool Ok() const { return m_bOk; }
    const std::string& CAFile() const { return m_strCAFile; }
    SSL_CTX* ServerContext() const { return m_pServer; }

private:
    bool m_bOk = false;
    std::string m_strDir;
    std::string m_strCAFile;
    SSL_CTX* m_pServer = nullptr;
};

class TestService {
public:
    struct Request {
        std::string method;
        std::string target;   // as sent on the request line
        std::string path;     // the target's path (the host of an absolute target removed)
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::string b;        // the b field as sent
        std::string plain;    // b decoded
        std::string v;
        std::string localAddress; // the loopback address the client connected to
        std::string fileName; // a multipart upload's file name
        std::string fileData;
        std::vector<std::string> fields; // plain at "|"
        std::string Field(const std::string& key) const; // the value after key, "" when absent
        int Function() const;
    };

    enum Framing { LENGTH, LENGTH_LOWER_CASE, CHUNKED, CLOSE_DELIMITED };

    // How the next replies are sent.
    struct Shape {
        Framing framing = LENGTH;
        int chunkSize = 0;       // chunked: bytes per chunk (0: one chunk)
        int pieceSize = 0;       // >0: the reply is written in pieces of this size, apart in time
        int status = 200;
        int cutAfter = -1;       // >=0: the connection closes after this many body bytes
        bool noReply = false;    // the service reads the request and never answers
        std::string raw;         // when set: these bytes are the whole answer
    };

    // Serves plain HTTP on port 80, or HTTPS on 443 with the context given.
    explicit TestService(SSL_CTX* tls = nullptr, int port = 0);
    ~TestService();
    bool Running() const { return m_nListen >= 0; }
    // The service goes away as a server that stops does: nothing listens on its port any more,
    // so every request after it fails to connect. What it heard stays readable.
    void Stop();

    void SetShape(const Shape& shape);
    // The reply body of a function, replacing the store's own answer.
    void SetReply(int function, const std::string& body);
    // The reply body of a function when the request's field key holds value ("" for a field the
    // request leaves out): the friends and messages screens ask per player, game, trophy or
    // message. Before the store's own answer and SetReply's. A game function (a "g" request)
    // is named as SetReply names it, its number plus 500.
    void SetReplyFor(int function, const std::string& key, const std::string& value, const std::string& body,
                     const std::string& key2 = "", const std::string& value2 = "");
    // Served at a path, whatever the method (news feeds, download files by name).
    void SetFile(const std::string& path, const std::string& body);
    // Download files by their p value (function 5).
    void SetDownload(const std::string& name, const std::string& bytes);

    // The lobby's check of a login: true when stamp is the current login stamp of the user id
    // (a login gives one, each keep-alive the next) or the one before it; the account's name
    // into *name. A logout ends the session.
    bool CheckSession(const std::string& uid, const std::string& stamp, std::string* name);

    std::vector<Request> Requests();
    size_t RequestCount();
    // Waits (real time) until n requests have arrived.
    bool WaitForRequests(size_t n, int ms = 5000);

    // The store.
    struct Account {
        std::string password, uid, email, country;
    };
    std::map<std::string, Account> accounts;
    std::map<std::string, std::string> profiles; // by name: a 43-field profile record
    std::vector<std::string> friends;           // records of the friend page
    std::vector<std::string> messages;          // header records
    std::map<int, std::string> trophies;        // trophy id -> icon text
    std::string terms = "Terms of the Goalvex online service, version 3.";

    // ---- accounts' details, avatars, games and trophies (answered only while profileStore is
    // on, so the other tests keep the service's plain answers) ----
    struct Avatar {
        std::string id, time;
        int state = 0;
        std::string png;
    };
    struct Game {
        int id = 0;
        std::string name;
        std::string iconPng;
        std::vector<int> own;                // the trophy ids the user won
        std::vector<std::string> trophies;   // full list: "id^name^description^points^x"
    };
    bool profileStore = false;
    std::map<std::string, std::string> avatarOf;   // user name -> avatar id
    std::vector<Avatar> avatars;                   // the avatar list (stock and the user's own)
    std::vector<Game> games;
    std::map<int, std::string> trophyPngs;         // trophy id -> icon picture
    int avatarDownloadFailures = 0;                // the next avatar downloads fail
    int uploads = 0;

private:
    // The profile store's answer; false when the function is not one of its.
    bool AnswerProfile(const Request& r, const std::string& head, std::string& out);
    void Serve();
    void Handle(int fd);
    std::string Answer(const Request& request);
    void Send(int fd, void* ssl, const std::string& body, const Shape& shape);

    int m_nListen = -1;
    SSL_CTX* m_pTLS;
    std::thread m_Thread;
    std::atomic<bool> m_bStop {false};
    std::mutex m_Lock;
    std::condition_variable m_Arrived;
    Shape m_Shape;
    std::map<int, std::string> m_Replies;
    struct KeyedReply {
        int function;
        std::string key, value, body, key2, value2;
    };
    std::vector<KeyedReply> m_KeyedReplies;
    std::map<std::string, std::string> m_Files;
    std::map<std::string, std::string> m_Downloads;
    std::vector<Request> m_Requests;
    int m_nNextUid = 1000;
    std::map<std::string, std::pair<std::string, std::string>> m_Stamps; // user id -> current and previous stamp
};

} // namespace gvtest
