#pragma once
// CGameNetwork: the transport of a two-device match. The parent opens a room on the local
// network, searchers find it by UDP broadcast, one child joins over a short TCP handshake, and
// then every game message travels as a UDP datagram with a small header. It also carries game
// messages to and from a relay endpoint (link type 3), and answers on its own what the relay says
// before it gives the device a seat (its challenge of the device's address, its line). Everything is polled once per frame from
// the main thread with zero time-outs: no call blocks, and the handshake runs over several
// frames with a time-out of its own.
//
// Safety: game datagrams are taken only from the peer's address and port, a header whose length
// disagrees with the datagram is dropped, as is a datagram larger than the receive buffer (never
// read cut), names from the network are always terminated, and the
// AID the parent hands out must be 1. A peer counts as lost after a span of time without
// datagrams (the idle threshold is given in frames of the multiplayer rate and kept as a
// duration), so one slow frame never drops a healthy peer.

#include "match/LinkIds.h"

#include <cstdint>
#include <netinet/in.h>
#include <sys/types.h>

#pragma pack(push, 1)
// A room announcement; also its wire form (112 bytes, little-endian).
struct _Network_Discover_ParentInfo {
    uint8_t magic[4] = {};
    int32_t port = 0;           // the parent's TCP listening port
    char name[32] = {};         // the parent's device name
    char address[64] = {};      // written by the receiver from the datagram's source
    int32_t playerCount = 0;
    int32_t started = 0;
};
#pragma pack(pop)
static_assert(sizeof(_Network_Discover_ParentInfo) == 112, "a room announcement is 112 bytes");

class CGameNetwork {
public:
    static constexpr int kDiscoveryPort = 7891;
    static constexpr int kFirstRoomPort = 7890;
    static constexpr int kRoomPortTries = 256;
    static constexpr int kListenBacklog = 128;
    // The game ports as they appear on the wire.
    static constexpr int kParentGamePort = 34665;
    static constexpr int kChildGamePort = 34921;
    static constexpr int kHostTableSize = 100;
    static constexpr int kHostAge = 60;
    // A searcher calls for rooms this often.
    static constexpr uint32_t kBroadcastIntervalMs = 500;
    // The discovery call and every announcement begin with these bytes (0x00800260 little-endian).
    static constexpr int kMagicBytes = 4;
    static constexpr uint8_t kMagic[kMagicBytes] = {0x60, 0x02, 0x80, 0x00};
    // The handshake: the child's name field, then the AID the parent hands out.
    static constexpr int kNameBytes = 32;
    static constexpr int kAidBytes = 4;
    static constexpr int kParentAID = 0;
    static constexpr int kChildAID = 1;
    static constexpr int kBufferSize = 1024;
    // The game datagram's header (32-bit little-endian fields): the message length, the sequence
    // number, the parent's and the child's clocks; the relay's adds the flags.
    static constexpr int kHeaderLength = 0;
    static constexpr int kHeaderSequence = 4;
    static constexpr int kHeaderParentTime = 8;
    static constexpr int kHeaderChildTime = 12;
    static constexpr int kRelayHeaderFlags = 16;
    static constexpr int kHeaderSize = 16;
    static constexpr int kRelayHeaderSize = 20;
    // The relay's flags: a key datagram, keep (queue even when old), and the echo slot.
    static constexpr uint32_t kRelayFlagKey = 1;
    static constexpr uint32_t kRelayFlagKeep = 2;
    static constexpr uint32_t kRelayFlagEchoSlot = 4;
    // The relay's word to a device it has not seated, and the device's answer: a message of the
    // link's own (a type no state uses) of kRelayAdmissionBytes, little-endian: the type, what it
    // says (RelayAdmission), the place in the relay's line and how many wait there, and the
    // relay's token. A device answers a challenge (RELAY_PROVE) with the same message holding the
    // token it was given, which proves that it receives at its address; its place in the line
    // and a full line are told to it until a seat is free, and that it lost its place. None
    // reaches the game's states. Once it has a token, the device adds it after every datagram it
    // sends to the relay (kRelayTokenBytes the header's length does not count): the relay knows
    // its seat by it, not by its address alone.
    static constexpr int kRelayAdmissionType = 7;
    static constexpr int kRelayAdmissionBytes = 16;
    static constexpr int kRelayAdmissionWhat = 2;
    static constexpr int kRelayAdmissionPlace = 4;
    static constexpr int kRelayAdmissionWaiting = 6;
    static constexpr int kRelayAdmissionToken = 8;
    static constexpr int kRelayTokenBytes = 8;
    enum RelayAdmission {
        RELAY_UNHEARD = 0, // nothing from the relay yet
        RELAY_PROVE = 1,   // a challenge came (and was answered)
        RELAY_IN_LINE = 2, // waiting for a free seat
        RELAY_FULL = 3,    // the relay has no place for this device
        RELAY_SEATED = 4,  // the relay's game messages arrive
        RELAY_OUT = 5,     // the relay gave up this device's place in its line
    };
    static constexpr int kDefaultDisconnectTick = 180;
    // Milliseconds of one frame at the multiplayer rate (25 frames a second): the idle
    // thresholds, given in frames, become durations with it.
    static constexpr int kFrameMs = 40;
    // The TCP handshake (connect, name, AID) must finish within this.
    static constexpr int kHandshakeMs = 5000;
    // A room gives a joining device this long to give its name, and keeps this many joiners at a
    // time; the first joiner that names itself is taken. A game gives its whole name as soon as it
    // has connected, so with every place held the joiner that came first makes way for a new one
    // once it has had kNameFairMs (far more than a game on the network needs): connections that
    // speak a byte and then hold still cannot keep a real joiner waiting in the backlog, and a
    // burst of connections pushes out no joiner before its fair time.
    static constexpr int kNameMs = 2000;
    static constexpr int kNameFairMs = 250;
    static constexpr int kJoiners = 100;
    static constexpr uint32_t kFail = 0x80004005u;

    enum Role { ROLE_NONE = 0, ROLE_PARENT = 1, ROLE_CHILD = 2 };

    CGameNetwork();
    virtual ~CGameNetwork();
    CGameNetwork(const CGameNetwork&) = delete;
    CGameNetwork& operator=(const CGameNetwork&) = delete;

    // Observer operations; empty here.
    virtual void OnHostsInfoEnumBegin(int) {}
    virtual void OnHostsInfoEnum(_Network_Discover_ParentInfo, int) {}
    virtual void OnHostsInfoEnumEnd() {}
    virtual void OnChildConnected(int, const char*) {}
    virtual void OnDataReceived(int, void*, int) {}
    virtual void OnDisconnected(int) {}
    // The child's handshake ended: joined (own AID known) or not.
    virtual void OnConnectFinished(bool) {}
    // Bytes a relay may append after a message beyond the length its header gives (the owner
    // knows when: the relay adds the device's index to the team agreement's messages).
    virtual int RelayTrailerBytes() const { return 0; }

    static void GetLocalDeviceName(char* buffer, int size);

    int InitializeNetwork();
    int StartDiscover();
    void StopDiscover();
    void UpdateDiscover();
    uint32_t StartParent();
    // Starts joining a room; the handshake finishes in later Update steps (OnConnectFinished).
    uint32_t StartChild(_Network_Discover_ParentInfo info);
    void StartGame(int started) { m_iGameStarted = started; }
    bool IsGameStarted() const { return m_iGameStarted != 0; }
    // The idle threshold in frames of the multiplayer rate.
    void SetDisconnectTick(int frames) { m_iDisconnectTick = frames; }
    int GetDisconnectTick() const { return m_iDisconnectTick; }
    void Update();
    // Virtual so that a test device can watch what would go out.
    virtual uint32_t SendData(const char* data, int length, int aid);
    int StartClientSocket(const char* address, int port);
    void StartParent_OL(int socket, const sockaddr_in& peer);
    void StartChild_OL(int socket, const sockaddr_in& peer);
    int GetSameParentIndex(const char* name) const;
    int GetEmptyChildInfo() const { return m_ChildSocket < 0 ? 0 : -1; }
    void StartBluetooth(bool host);
    void Stop();
    void CleanUp();

    // The host table (age 0: empty).
    const _Network_Discover_ParentInfo* GetHostInfo(int index) const;
    int GetHostCount() const;
    int GetRole() const { return m_iRole; }
    int GetNetAID() const { return m_iOwnAID; }
    int GetRoomPlayerCount() const { return m_iRoomPlayerCount; }
    int GetListenPort() const { return m_iListenPort; }
    const char* GetDeviceName() const { return m_szDeviceName; }
    // The name this device enters a relay's room with (cut to 31 bytes).
    void SetChildName(const char* name);
    const char* GetChildName() const { return m_szChildName; }
    bool IsDiscovering() const { return m_iDiscovering != 0; }
    bool IsGameSocketOpen() const { return m_GameSocket >= 0; }
    bool IsHandshaking() const { return m_eHandshake != HS_NONE || HasJoiners(); }
    bool IsChildConnected() const { return m_ChildSocket >= 0 && m_eHandshake == HS_NONE; }
    int GetRelaySocket() const { return m_RelaySocket; }
    // Where this device stands with its relay (RelayAdmission), its place in the relay's line
    // (from 1) while it waits there, and when the relay last said anything but a challenge: its
    // place, that it is full, or a game message (the clock of Now; the start of the link before).
    int GetRelayAdmission() const { return m_iRelayAdmission; }
    int GetRelayPlace() const { return m_iRelayPlace; }
    uint32_t GetRelayHeardAt() const { return m_nRelayHeardAt; }
    const sockaddr_in& GetRelayAddress() const { return m_RelayAddress; }
    bool GetKeepFlag() const { return m_bKeep != 0; }
    // Datagrams refused (foreign sender, malformed header, larger than the buffer); for
    // diagnostics and tests.
    int GetRefusedDatagrams() const { return m_nRefused; }

    // The link type (NetworkMode): NETWORK_LAN from the construction on, NETWORK_BLUETOOTH or
    // NETWORK_RELAY once such a link starts.
    int GetNetworkMode() const { return m_iNetworkMode; }
    void SetNetworkMode(int mode) { m_iNetworkMode = mode; }
    // The Bluetooth peer's id (link type 2).
    int GetTheOtherID() const { return m_iTheOtherID; }
    // The header's counters: the sequence number of the next datagram sent; the one received
    // last (the highest so far from a relay), -1 before the first; the peer's clock from the last
    // datagram, echoed back; a relay's run of key datagrams. The lost-datagram count and the
    // round-trip time of the diagnostics are not measured and stay 0.
    int GetSendPackageIndex() const { return m_iSendPackageIndex; }
    int GetPrvReceiveIndex() const { return m_iPrvReceiveIndex; }
    int GetOtherPlayerTime() const { return m_iOtherPlayerTime; }
    int GetRcvBeforeKeyPackageCount() const { return m_iRcvBeforeKeyPackageCount; }
    int GetLostPackageSum() const { return m_iLostPackageSum; }
    int GetPingTime() const { return m_iPingTime; }

    // Settings of the discovery: where the searcher broadcasts (the limited broadcast address by
    // default). Tests give the address of their own private network.
    void SetBroadcastAddress(const char* dotted);
    // With the guard on (tests; GV_LAN_TEST_ONLY=1 in the environment when the link is made),
    // discovery refuses to start in the machine's own network namespace, so nothing is ever
    // broadcast there. The machine's own namespace is the one GV_LAN_ROOT_NETNS names (a test
    // that launches the game inside a private namespace passes its own) or the one given here;
    // else the one the link was made in.
    void SetRootNamespaceGuard(bool on) { m_bRootNamespaceGuard = on; }
    void SetRootNetworkNamespace(uint64_t id) { m_nRootNamespace = id; }
    bool IsRootNetworkNamespace() const;
    // An id of the calling thread's network namespace (what GV_LAN_ROOT_NETNS takes).
    static uint64_t GetNetworkNamespaceId();
    // The clock (platform milliseconds); tests may drive it.
    void SetClock(uint32_t (*clock)()) { m_pClock = clock; }
    uint32_t Now() const;

protected:
    int m_iNetworkMode;
    int m_iTheOtherID;
    int m_iSendPackageIndex;
    int m_iPrvReceiveIndex;
    int m_iOtherPlayerTime;
    int m_iRcvBeforeKeyPackageCount;
    int m_iLostPackageSum;
    int m_iPingTime;

    // The frame time-out of idle polls as a duration.
    uint32_t DisconnectMs() const { return uint32_t(m_iDisconnectTick > 0 ? m_iDisconnectTick : 1) * kFrameMs; }
    // Takes a room announcement into the host table (discovery; a test device fills it by hand).
    void AddHost(const _Network_Discover_ParentInfo& info);
    // The room's child said it left: its connection closes, and the room takes a new joiner.
    void EndChildConnection() { CloseChild(); }

private:
    enum Handshake { HS_NONE, HS_CHILD_CONNECT, HS_CHILD_AID };
    // A device that has connected to the room and not yet given its whole name.
    struct Joiner {
        int fd = -1;
        sockaddr_in from{};
        uint32_t since = 0;
        int bytes = 0;
        char name[kNameBytes] = {};
    };

    void SearcherStep();
    void AnswerStep();
    void ParentStep();
    void ChildStep();
    void ReceiveGameData(int senderAid);
    void ReceiveRelayData();
    // A relay's admission message (kRelayAdmissionBytes): what it says is kept, a challenge
    // answered.
    void HearRelayAdmission(const char* message);
    // The next datagram waiting on the socket, into the receive buffer; its length, -1 when none
    // waits. A datagram larger than the buffer is refused and the next one read.
    ssize_t ReceiveDatagram(int fd, sockaddr_in& from);
    void CloseChild();
    void CloseJoiners();
    bool HasJoiners() const;
    // The joiner place a new connection would take: a free one, else that of the joiner that came
    // first once it has had its fair time; -1 while every joiner is within it.
    int JoinerPlace() const;
    void TakeJoiner(int fd, const sockaddr_in& from);
    void HearJoiners();
    void AcceptChild(const Joiner& joiner);
    void CloseSocket(int& fd);
    bool OpenGameSocket(int port);
    void FinishChildHandshake(bool ok);

    struct HostEntry {
        _Network_Discover_ParentInfo info;
        int32_t age = 0;
    };
    HostEntry m_HostTable[kHostTableSize] = {};
    uint8_t m_Magic[kMagicBytes] = {};
    int m_iListenPort;
    int m_iRole;
    int m_iRoomPlayerCount;
    int m_iOwnAID;
    char m_szDeviceName[kNameBytes] = {};
    int m_iDiscovering;
    uint32_t m_nLastBroadcast;
    int m_iGameStarted;
    char m_ReceiveBuffer[kBufferSize] = {};
    int m_ChildSocket;
    char m_szChildName[kNameBytes] = {};
    char m_szChildAddress[64] = {};
    int m_ListenSocket;
    int m_DiscoverySocket;
    sockaddr_in m_PeerAddress{};
    int m_GameSocket;
    uint32_t m_nLastReceive;
    int m_iTcpData;
    int m_iDisconnectTick;
    sockaddr_in m_RelayAddress{};
    int m_RelaySocket;
    int32_t m_RelayEcho[2] = {};
    int m_iRelayAdmission = RELAY_UNHEARD;
    // The relay's token from its last challenge, sent after every datagram once there is one.
    uint8_t m_RelayToken[kRelayTokenBytes] = {};
    bool m_bRelayToken = false;
    int m_iRelayPlace = 0;
    uint32_t m_nRelayHeardAt = 0;
    uint8_t m_bKeep;

    Handshake m_eHandshake;
    uint32_t m_nHandshakeStart;
    int m_nHandshakeBytes;
    char m_HandshakeBuffer[kNameBytes] = {};
    int m_nRefused;
    Joiner m_Joiners[kJoiners];

    uint32_t m_nBroadcast;
    bool m_bRootNamespaceGuard;
    uint64_t m_nRootNamespace;
    uint32_t (*m_pClock)();
};
