#include "link/service/ProtectedStore.h"

#include "link/service/OnlineFiles.h"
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
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kSecretSize = 32;
constexpr char kSecretName[] = "device.key";
// A sealed password is short; anything larger is not ours.
constexpr long kMaxEntry = 4096;

bool ReadWhole(const std::string& path, std::vector<unsigned char>& out, long limit)
{
    std::vector<char> bytes;
    const bool ok = ReadOpenedFile(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), bytes, limit);
    out.assign(bytes.begin(), bytes.end());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return ok;
}

// Written whole through a temporary file and a rename, readable by the user alone.
bool WriteWhole(const std::string& path, const unsigned char* data, size_t length)
{
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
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
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::string ReadMachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::vector<unsigned char> bytes;
        if (!ReadWhole(path, bytes, 256))
            continue;
        std::string id(bytes.begin(), bytes.end());
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' '))
            id.pop_back();
        if (!id.empty())
            return id;
    }
    return {};
}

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

bool ProtectedStore::MakeFolder() const
{
    // Each missing level is made private; an existing one is left as it is, but the last must be
    // a real folder of this user that nobody else may enter.
    for (size_t at = 1; at <= m_folder.size(); ++at) {
        if (at != m_folder.size() && m_folder[at] != '/')
            continue;
        const std::string part = m_folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    if (::lstat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0)
        ::chmod(m_folder.c_str(), 0700);
    return true;
}

bool ProtectedStore::ReadSecret(unsigned char (&secret)[32], bool create) const
{
    const std::string path = m_folder + "/" + kSecretName;
    std::vector<unsigned char> bytes;
    if (ReadWhole(path, bytes, kSecretSize) && bytes.size() == size_t(kSecretSize)) {
        std::memcpy(secret, bytes.data(), kSecretSize);
        return true;
    }
    if (!create || !MakeFolder())
        return false;
    if (RAND_bytes(secret, kSecretSize) != 1)
        return false;
    // A secret that could not be kept would seal what nothing can open again.
    return WriteWhole(path, secret, kSecretSize);
}

bool ProtectedStore::DeriveKey(unsigned char (&key)[32], bool create) const
{
    if (!IsUsable())
        return false;
    unsigned char secret[kSecretSize];
    if (!ReadSecret(secret, create))
        return false;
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

std::string ProtectedStore::EntryPath(const std::string& account) const
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(account.data()), account.size(), digest);
    char name[64] = {};
    for (int i = 0; i < 16; ++i)
        std::snprintf(name + 2 * i, 3, "%02x", digest[i]);
    return m_folder + "/pw-" + name + ".seal";
}

bool ProtectedStore::Put(const std::string& account, const std::string& secret) const
{
    if (account.empty())
        return false;
    unsigned char key[32];
    if (!DeriveKey(key, true))
        return false;
    std::vector<unsigned char> out(sizeof kMagic + kNonceSize + kTagSize + secret.size());
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    unsigned char* nonce = out.data() + sizeof kMagic;
    unsigned char* tag = nonce + kNonceSize;
    unsigned char* sealed = tag + kTagSize;
    bool ok = RAND_bytes(nonce, kNonceSize) == 1;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    ok = ok && ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce) == 1;
    ok = ok && EVP_EncryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(account.data()),
                                 int(account.size())) == 1;
    ok = ok && EVP_EncryptUpdate(ctx, sealed, &n, reinterpret_cast<const unsigned char*>(secret.data()),
                                 int(secret.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx, sealed + n, &n) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(key, sizeof key);
    ok = ok && WriteWhole(EntryPath(account), out.data(), out.size());
    if (!ok)
        GV_LOG_WARN("[ProtectedStore] the remembered password could not be kept in %s", m_folder.c_str());
    return ok;
}

bool ProtectedStore::Get(const std::string& account, std::string& secret) const
{
    secret.clear();
    if (account.empty() || !IsUsable())
        return false;
    std::vector<unsigned char> in;
    if (!ReadWhole(EntryPath(account), in, kMaxEntry))
        return false;
    if (in.size() < sizeof kMagic + kNonceSize + kTagSize || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
        return false;
    unsigned char key[32];
    if (!DeriveKey(key, false))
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
    if (!account.empty() && !m_folder.empty())
        ::unlink(EntryPath(account).c_str());
}
