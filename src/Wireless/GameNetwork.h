#pragma once
// CGameNetwork: the local-network link of a two-device match (discovery, handshake, game data).
// Interim: only the network mode the match core reads; the multiplayer developer builds the link
// here.

#include <cstdint>

class CGameNetwork {
public:
    virtual ~CGameNetwork() {}

    // Non-zero in a network match; 3 for an online lobby match.
    static int32_t m_iNetworkMode;
};
