#pragma once
// IMultiPlayerApp: the one multiplayer session of the run as the floors above the link reach it.
// The application shell keeps the manager; the menus and the lobby controller start, read and end
// the session through it.

class CMultiPlayerManager3;

class IMultiPlayerApp {
public:
    // Ends a multiplayer session: deletes the manager and forgets it.
    virtual void ReleaseMultiPlayerManager() = 0;
    // Starts a multiplayer session: a fresh manager that looks for rooms (release an earlier one
    // first).
    virtual void InitializeMultiPlayerManager() = 0;
    // The multiplayer manager of the session, null when there is none.
    virtual CMultiPlayerManager3* GetMultiPlayerManager() const = 0;

protected:
    ~IMultiPlayerApp() = default;
};
