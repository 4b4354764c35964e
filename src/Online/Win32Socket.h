#pragma once
// Start and end hooks of the socket layer; they do nothing on this platform.
// Interim: the online client issue owns this class.

class CWin32Socket {
public:
    static void Startup() {}
    static void Clearup() {}
};
