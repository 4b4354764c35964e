/*
 * Seals one password per account into a small file and opens it again. Put makes the folder, has
 * OpenFolder check it, derives the key and writes the sealed entry; Get takes the same route with
 * creation switched off. DeriveKey mixes the random secret that ReadSecret supplies with the
 * machine id and the uid, so losing that secret makes the earlier entries unopenable. Files in the
 * folder are reached through the descriptor OpenFolder returns, and the derived key is never kept
 * between calls.
 */
#include "link/service/ProtectedStore.h"

#include "link/service/OnlineFiles.h"
#include "platform/FileOpen.h"
#include "platform/Log.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kMagic[5] = {'G', 'V', 'P', 'S', '1'};
// Twelve bytes is the nonce length EVP's AES-256-GCM expects by default, so neither Put nor Get
// sets one.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kSecretSize = 32;
constexpr char kSecretName[] = "device.key";
// A sealed password is short; anything larger is not ours.
constexpr long kMaxEntry = 4096;

// name relative to the folder dir, never through a link; shown is its whole path, for the log.
// A file over the limit is not ours to read: it is left unread, and the log says so.
bool ReadWhole(int dir, const std::string& name, const std::string& shown, std::vector<unsigned char>& out, long limit)
{
    out.clear();
    const int fd = OpenRegularFileAt(dir, name.c_str(), O_RDONLY | O_NOFOLLOW, 0, shown.c_str());
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > limit) {
        GV_LOG_WARN("[ProtectedStore] %s holds %lld bytes, more than a sealed password ever takes (%ld): it is "
                    "ignored, and the password is asked for again",
                    shown.c_str(), static_cast<long long>(st.st_size), limit);
        ::close(fd);
        return false;
    }
    std::vector<char> bytes;
    const bool ok = ReadOpenedFile(fd, bytes, limit);
    out.assign(bytes.begin(), bytes.end());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return ok;
}

// Written whole through a temporary file and a rename, readable by the user alone.
bool WriteWhole(int dir, const std::string& name, const unsigned char* data, size_t length)
{
    // A temporary file left by an interrupted write would make O_EXCL fail, so the name is cleared
    // first.
    const std::string temp = name + ".tmp";
    ::unlinkat(dir, temp.c_str(), 0);
    const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    // write may take part of the data: 41 bytes with 30 taken leaves 11 for the next round. A
    // return of 0 counts as failure, so the loop cannot spin.
    while (ok && length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            data += n;
            length -= size_t(n);
        }
    }
    // fsync and close stand left of && so that they run even after a failed write. Syncing before
    // the rename means the final name does not come to refer to half-written data.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
    if (!ok)
        ::unlinkat(dir, temp.c_str(), 0);
    return ok;
}

// Why a folder or key found open is not to be trusted with a password; null when it is sound:
// the user's own, and nobody else's to read or change.
const char* Untrusted(const struct stat& st)
{
    if (st.st_uid != ::geteuid())
        return "belongs to another user";
    // 077 covers the group and other bits: 0600 & 077 is 0 and passes, 0640 & 077 is 040 and is
    // refused.
    if ((st.st_mode & 077) != 0)
        return "is open to other users";
    return nullptr;
}

std::string ReadMachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::vector<char> bytes;
        if (!ReadOpenedFile(OpenRegularFile(path, O_RDONLY), bytes, 256))
            continue;
        std::string id(bytes.begin(), bytes.end());
        // The id enters the key byte for byte, so a trailing newline left in would give a
        // different key.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' '))
            id.pop_back();
        if (!id.empty())
            return id;
    }
    return {};
}

// Relative values of either variable are passed over, since the folder would then depend on the
// working directory. An empty result makes IsUsable false.
std::string UserConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/goalvex";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] == '/' ? home : "";
    if (base.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            base = pw->pw_dir ? pw->pw_dir : "";
    }
    return base.empty() ? std::string() : base + "/.config/goalvex";
}

} // namespace

ProtectedStore::ProtectedStore(std::string folder, std::string machineId, unsigned uid)
    : m_folder(std::move(folder))
    , m_machineId(std::move(machineId))
    , m_uid(uid)
{
}

ProtectedStore ProtectedStore::Default()
{
    return ProtectedStore(UserConfigFolder(), ReadMachineId(), ::getuid());
}

// Calls mkdir at each slash and at the end: /a/b makes /a at position 2 and /a/b at position 4.
// Starting at 1 skips the root slash. EEXIST also covers a plain file at the last level, which
// OpenFolder rejects through O_DIRECTORY.
bool ProtectedStore::MakeFolder() const
{
    // Each missing level is made private; an existing one is left as it is (OpenFolder judges
    // the last).
    for (size_t at = 1; at <= m_folder.size(); ++at) {
        if (at != m_folder.size() && m_folder[at] != '/')
            continue;
        const std::string part = m_folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The caller must close the returned descriptor. The checks are made on the opened folder itself,
// so swapping the path afterwards does not redirect the file calls made through it.
int ProtectedStore::OpenFolder(bool quietWhenMissing) const
{
    if (m_folder.empty())
        return -1;
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    const char* why = nullptr;
    struct stat st {};
    if (dir < 0) {
        // errno is tested first because lstat may overwrite it; lstat only picks the wording for
        // the log.
        if (errno == ENOENT && quietWhenMissing)
            return -1;
        why = ::lstat(m_folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? "is a link" : "cannot be opened";
    } else if (::fstat(dir, &st) != 0) {
        why = "cannot be opened";
    } else {
        why = Untrusted(st);
    }
    if (!why)
        return dir;
    GV_LOG_WARN("[ProtectedStore] %s %s: the remembered password is not used", m_folder.c_str(), why);
    if (dir >= 0)
        ::close(dir);
    return -1;
}

bool ProtectedStore::ReadSecret(int dir, unsigned char (&secret)[32], bool create) const
{
    const int fd = OpenRegularFileAt(dir, kSecretName, O_RDONLY | O_NOFOLLOW, 0, (m_folder + "/" + kSecretName).c_str());
    // ENOENT alone may lead to a new secret. Replacing one that exists but cannot be read would
    // make the entries sealed with it unopenable.
    if (fd < 0 && errno != ENOENT) {
        GV_LOG_WARN("[ProtectedStore] %s/%s cannot be read: the remembered password is not used", m_folder.c_str(),
                    kSecretName);
        return false;
    }
    if (fd >= 0) {
        struct stat st {};
        const char* why = ::fstat(fd, &st) == 0 ? Untrusted(st) : "cannot be read";
        if (!why && st.st_size != kSecretSize)
            why = "is damaged";
        // ReadOpenedFile is handed the descriptor for good, so it is closed here only when an
        // earlier check kept that call from being made.
        std::vector<char> bytes;
        if (!why && !ReadOpenedFile(fd, bytes, kSecretSize))
            why = "cannot be read";
        else if (why)
            ::close(fd);
        if (!why && bytes.size() != size_t(kSecretSize))
            why = "is damaged";
        if (!why)
            std::memcpy(secret, bytes.data(), kSecretSize);
        OPENSSL_cleanse(bytes.data(), bytes.size());
        if (why)
            GV_LOG_WARN("[ProtectedStore] %s/%s %s: the remembered password is not used", m_folder.c_str(), kSecretName,
                        why);
        return !why;
    }
    if (!create || RAND_bytes(secret, kSecretSize) != 1)
        return false;
    // A secret that could not be kept would seal what nothing can open again.
    return WriteWhole(dir, kSecretName, secret, kSecretSize);
}

bool ProtectedStore::DeriveKey(int dir, unsigned char (&key)[32], bool create) const
{
    if (!IsUsable())
        return false;
    unsigned char secret[kSecretSize];
    if (!ReadSecret(dir, secret, create))
        return false;
    // The NULs keep the fields apart: without them, id ab1 with uid 2 and id ab with uid 12 would
    // both read ab12. Changing any part changes the key, and existing entries stop opening.
    std::string info = "goalvex remembered password v1";
    info.push_back('\0');
    info += m_machineId;
    info.push_back('\0');
    info += std::to_string(m_uid);
    unsigned length = 0;
    const bool ok = HMAC(EVP_sha256(), secret, kSecretSize, reinterpret_cast<const unsigned char*>(info.data()),
                         info.size(), key, &length) != nullptr &&
                    length == 32;
    OPENSSL_cleanse(secret, sizeof secret);
    return ok;
}

// The first 16 digest bytes become 32 hex digits, so a file name is 40 characters whatever the
// account contains, slashes included.
std::string ProtectedStore::EntryName(const std::string& account)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(account.data()), account.size(), digest);
    char name[64] = {};
    for (int i = 0; i < 16; ++i)
        std::snprintf(name + 2 * i, 3, "%02x", digest[i]);
    return std::string("pw-") + name + ".seal";
}

std::string ProtectedStore::EntryPath(const std::string& account) const
{
    return m_folder + "/" + EntryName(account);
}

bool ProtectedStore::Put(const std::string& account, const std::string& secret) const
{
    if (account.empty() || !IsUsable() || !MakeFolder())
        return false;
    const int dir = OpenFolder(false);
    if (dir < 0)
        return false;
    unsigned char key[32];
    if (!DeriveKey(dir, key, true)) {
        ::close(dir);
        return false;
    }
    // The layout is 5 bytes of magic, 12 of nonce, 16 of tag, then the ciphertext, which in GCM is
    // as long as the secret. An 8-byte password gives 41 bytes.
    std::vector<unsigned char> out(sizeof kMagic + kNonceSize + kTagSize + secret.size());
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    unsigned char* nonce = out.data() + sizeof kMagic;
    unsigned char* tag = nonce + kNonceSize;
    unsigned char* sealed = tag + kTagSize;
    // Each Put needs a fresh nonce: GCM loses its protection when one repeats under the same key,
    // and the key stays the same from call to call.
    bool ok = RAND_bytes(nonce, kNonceSize) == 1;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    ok = ok && ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce) == 1;
    // A null output buffer marks the input as associated data, which must go in before the secret.
    // Get has to supply the same account or the tag does not match.
    ok = ok && EVP_EncryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(account.data()),
                                 int(account.size())) == 1;
    ok = ok && EVP_EncryptUpdate(ctx, sealed, &n, reinterpret_cast<const unsigned char*>(secret.data()),
                                 int(secret.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx, sealed + n, &n) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key, sizeof key);
    ok = ok && WriteWhole(dir, EntryName(account), out.data(), out.size());
    ::close(dir);
    if (!ok)
        GV_LOG_WARN("[ProtectedStore] the remembered password could not be kept in %s", m_folder.c_str());
    return ok;
}

bool ProtectedStore::Get(const std::string& account, std::string& secret) const
{
    secret.clear();
    if (account.empty() || !IsUsable())
        return false;
    // Nothing kept yet is no fault; anything there is judged on every use.
    const int dir = OpenFolder(true);
    if (dir < 0)
        return false;
    std::vector<unsigned char> in;
    unsigned char key[32];
    // The key is derived only for a file of at least 33 bytes with the right magic. That minimum
    // keeps sealedSize from going negative; exactly 33 bytes means an empty secret.
    const bool found = ReadWhole(dir, EntryName(account), EntryPath(account), in, kMaxEntry) &&
                       in.size() >= sizeof kMagic + kNonceSize + kTagSize &&
                       std::memcmp(in.data(), kMagic, sizeof kMagic) == 0 && DeriveKey(dir, key, false);
    ::close(dir);
    if (!found)
        return false;
    unsigned char* nonce = in.data() + sizeof kMagic;
    unsigned char* tag = nonce + kNonceSize;
    unsigned char* sealed = tag + kTagSize;
    const int sealedSize = int(in.size() - sizeof kMagic - kNonceSize - kTagSize);
    std::vector<unsigned char> plain(size_t(sealedSize) + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(account.data()),
                                 int(account.size())) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, plain.data(), &n, sealed, sealedSize) == 1;
    total = n;
    // The final call compares the tag, so it must be set beforehand. Until that call succeeds the
    // decrypted bytes are unverified, so secret is filled only afterwards.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, plain.data() + total, &n) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key, sizeof key);
    if (ok)
        secret.assign(reinterpret_cast<const char*>(plain.data()), size_t(total));
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok;
}

void ProtectedStore::Remove(const std::string& account) const
{
    if (account.empty() || m_folder.empty())
        return;
    // Only the account's entry goes; device.key stays, because other accounts' entries depend on
    // it.
    const int dir = OpenFolder(true);
    if (dir >= 0) {
        ::unlinkat(dir, EntryName(account).c_str(), 0);
        ::close(dir);
    }
}
