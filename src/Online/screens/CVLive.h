#pragma once
// The host of the online service's screens. Interim: never shown until the online screens issue
// replaces it.

class CCVLive {
public:
    virtual ~CCVLive() {}
    void Update() {}
    void Paint() {}
    bool IsExitRequested() const { return m_bExitRequest != 0; }

private:
    unsigned char m_bExitRequest;
};
