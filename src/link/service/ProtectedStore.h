#pragma once
// ProtectedStore: where the remembered password of the online service lives, never in the clear.
// Each account's password is sealed (AES-256-GCM, the account name bound in as associated data)
// in a file of its own in a private folder outside the game folder. The key is derived from a
// random secret made once per user in that folder (mode 0600) together with the machine id and
// the user id, and is never stored: a sealed file copied to another machine, or read by another
// user, does not open.
//
// The folder and the key are judged on every use: both must be the user's own, neither a link,
// and closed to others (0700, 0600); otherwise the remembered password is not used and the log
// says why, so the player types it again.
//
// The store the game uses is the user's own ($XDG_CONFIG_HOME/goalvex, else ~/.config/goalvex,
// with /etc/machine-id), which the online session holds; tests give their sessions a folder and
// machine id of their own.
#include <string>

class ProtectedStore {
public:
    // folder: the private folder (made 0700 when missing); machineId: the text the key is bound
    // to; uid: the user the key is bound to.
    ProtectedStore(std::string folder, std::string machineId, unsigned uid);

    // The store of the running user; unusable (every operation fails) when neither a home
    // folder nor a machine id can be found.
    static ProtectedStore Default();

    bool IsUsable() const { return !m_folder.empty() && !m_machineId.empty(); }
    // Seals the secret under the account name, replacing an earlier one; false when the store is
    // unusable, the name empty or the file cannot be written.
    bool Put(const std::string& account, const std::string& secret) const;
    // The secret sealed under the name; false when there is none or it does not open here (other
    // machine, other user, damaged file).
    bool Get(const std::string& account, std::string& secret) const;
    // Forgets the account's secret (nothing when there is none).
    void Remove(const std::string& account) const;

    // The file the account's secret is sealed in (for tests and the log).
    std::string EntryPath(const std::string& account) const;
    const std::string& Folder() const { return m_folder; }

private:
    static std::string EntryName(const std::string& account);
    // Makes the missing levels of the folder.
    bool MakeFolder() const;
    // The folder, opened without following a link, when it is the user's own and closed to
    // others (mode 0700); -1 otherwise, the log saying why (a missing folder silently when
    // quietWhenMissing).
    int OpenFolder(bool quietWhenMissing) const;
    // The per-user secret in the open folder, judged as the folder is (0600, the user's own, not
    // a link); made when missing and create is true.
    bool ReadSecret(int dir, unsigned char (&secret)[32], bool create) const;
    bool DeriveKey(int dir, unsigned char (&key)[32], bool create) const;

    std::string m_folder;
    std::string m_machineId;
    unsigned m_uid;
};
