// The test service's store of account details, avatars, games and trophies: what the profile,
// avatar and trophy screens ask of it.
#include "link/service/TestService.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace gvtest {

namespace {

// Writes the highest byte first, as PNG requires: 0x20a0f0ff becomes 20 a0 f0 ff.
void Put32(std::string& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data together. The type
// must have four characters.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

// The colour is read as 0xRRGGBBAA, since Put32 writes the red byte first.
std::string MakePng(int width, int height, unsigned rgba)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // Eight bits per channel with alpha. The explicit length keeps the zero bytes, at which a
    // plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    Chunk(out, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with a filter byte, 0 for none, which decoders expect. An 8 by 8 picture
        // thus has 8 * (1 + 32) = 264 bytes before compression.
        raw += '\0';
        for (int x = 0; x < width; ++x)
            Put32(raw, rgba);
    }
    // The buffer is sized for the worst case; compress then sets size to the bytes really written,
    // and the resize drops the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", "");
    return out;
}

std::string ServiceBase64(const std::string& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t keep bytes of 0x80 and above from turning negative and spoiling the
        // bits above them. Three bytes make 24 bits, read out as four symbols.
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out += kAlphabet[(v >> s) & 63];
    }
    // One byte left over gives two symbols and "==", two give three symbols and "=": "M" becomes
    // "TQ==" and "Ma" becomes "TWE=".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Answer calls this under m_Lock while profileStore is on. True means that out holds the reply;
// false sends the request on to Answer's plain cases.
bool TestService::AnswerProfile(const Request& r, const std::string& head, std::string& out)
{
    // The account a request is about: by name for the requests that carry the password, else by
    // user id.
    auto byId = [&]() -> std::map<std::string, Account>::iterator {
        // The accounts are keyed by name, so finding one by user id takes a search.
        for (auto a = accounts.begin(); a != accounts.end(); ++a)
            if (a->second.uid == r.Field("u"))
                return a;
        return accounts.end();
    };
    auto findAvatar = [&](const std::string& id) {
        return std::find_if(avatars.begin(), avatars.end(), [&](const Avatar& a) { return a.id == id; });
    };
    auto findGame = [&](int id) {
        return std::find_if(games.begin(), games.end(), [&](const Game& g) { return g.id == id; });
    };
    switch (r.Function()) {
    case 14: {
        auto a = accounts.find(r.Field("u"));
        const std::string name = r.Field("nu");
        if (a == accounts.end() || a->second.password != r.Field("p"))
            out = head + "e|22|";
        else if (accounts.count(name))
            out = head + "e|48|";
        else {
            // The entry is copied under the new name before the old one goes, and a is erased last
            // because its name is needed until then. The user id stays the same, so a login stamp
            // remains valid. Asking for the name already held is refused as taken.
            accounts[name] = a->second;
            avatarOf[name] = avatarOf[a->first];
            avatarOf.erase(a->first);
            accounts.erase(a);
            out = head + "s|";
        }
        return true;
    }
    case 81: {
        auto a = byId();
        if (a == accounts.end()) {
            out = head + "e|60|";
            return true;
        }
        // An account without an avatar gets an empty id here; when no avatar in the list has the
        // id, the time is sent empty.
        const std::string avatar = avatarOf[a->first];
        auto known = findAvatar(avatar);
        out = head + "s|un|" + a->second.uid + "|n|" + a->first + "|e|" + a->second.email + "|ef|0|c|" + a->second.country +
              "|a|" + avatar + "|at|" + (known != avatars.end() ? known->time : "") + "|r|3|fn||ln||sx|0|b||ot|0|tt|0|";
        return true;
    }
    case 82: {
        auto a = byId();
        if (a == accounts.end()) {
            out = head + "e|60|";
            return true;
        }
        // An empty or missing field leaves the stored value as it is, so a request can change just
        // one of the two.
        if (!r.Field("email").empty())
            a->second.email = r.Field("email");
        if (!r.Field("country").empty())
            a->second.country = r.Field("country");
        out = head + "s|";
        return true;
    }
    case 71: {
        auto a = byId();
        const std::string d = r.Field("d");
        if (a == accounts.end() || d.empty()) {
            out = head + "e|60|";
            return true;
        }
        // A leading quote marks an upload instead of an avatar id.
        if (d[0] == '"') {
            // An upload: a new picture of the user's own, not yet checked.
            ++uploads;
            // The first upload gets the id "c901", the next "c902". The stored picture is a
            // generated one, not the bytes sent. The account's chosen avatar does not change until
            // a request names the new id.
            avatars.push_back({"c" + std::to_string(900 + uploads), "2010-06-01 12:00:00", 1, MakePng(8, 8, 0x20a0f0ff)});
        } else {
            // A stock avatar is named without its time; a custom one whole.
            auto chosen = std::find_if(avatars.begin(), avatars.end(), [&](const Avatar& v) { return v.id == d; });
            if (chosen == avatars.end()) {
                out = head + "e|60|";
                return true;
            }
            avatarOf[a->first] = chosen->id;
        }
        out = head + "s|";
        return true;
    }
    case 101: {
        auto avatar = findAvatar(r.Field("d"));
        // Counted failures come before the lookup: with the counter at 2, the next two requests
        // get code 93, whatever id they name, and the third is answered normally.
        if (avatarDownloadFailures > 0) {
            --avatarDownloadFailures;
            out = head + "e|93|";
        } else if (avatar == avatars.end()) {
            out = head + "e|60|";
        } else {
            out = head + "s|#" + ServiceBase64(avatar->png);
        }
        return true;
    }
    case 102: {
        auto avatar = findAvatar(r.Field("d"));
        // Avatars whose id starts with "s" cannot be deleted and are refused just like unknown
        // ones.
        if (avatar == avatars.end() || avatar->id[0] == 's') {
            out = head + "e|60|";
        } else {
            avatars.erase(avatar);
            out = head + "s|";
        }
        return true;
    }
    case 103: {
        std::string list;
        // The separator goes only between records, so an empty list adds nothing after "s|".
        for (const Avatar& a : avatars)
            list += (list.empty() ? "" : "|") + a.id + "^" + a.time + "^" + std::to_string(a.state);
        out = head + "s|" + list;
        return true;
    }
    case 63: {
        std::string list;
        // The last part is the number of trophies won in that game, not the size of its full list.
        for (const Game& g : games)
            list += (list.empty() ? "" : "|") + std::to_string(g.id) + "^" + g.name + "^" + std::to_string(g.own.size());
        out = head + "s|" + list;
        return true;
    }
    case 90: {
        auto g = findGame(std::atoi(r.Field("p").c_str()));
        // An unknown game and a game without an icon get the same code.
        out = g == games.end() || g->iconPng.empty()
                  ? head + "e|60|"
                  : head + "s|d|" + ServiceBase64(g->iconPng) + "|k|png|n|" + std::to_string(g->id) + "|";
        return true;
    }
    case 86:
    case 87: {
        // Without a game id the request falls back to Answer's default, a bare success.
        if (r.Field("p").empty())
            return false;
        auto g = findGame(std::atoi(r.Field("p").c_str()));
        if (g == games.end()) {
            out = head + "e|60|";
            return true;
        }
        std::string list;
        for (const std::string& t : g->trophies) {
            // atoi stops at the first "^", so a record starting "12^" gives 12.
            const int id = std::atoi(t.c_str());
            // Function 87 lists only the trophies won, 86 all of the game's; both keep the order
            // of the full list.
            if (r.Function() == 87 && std::find(g->own.begin(), g->own.end(), id) == g->own.end())
                continue;
            list += (list.empty() ? "" : "|") + t;
        }
        out = head + "s|" + list;
        return true;
    }
    case 84: {
        auto icon = trophyPngs.find(std::atoi(r.Field("t").c_str()));
        // The icon follows as Base64 with no closing "|".
        out = icon == trophyPngs.end() ? head + "e|60|" : head + "s|" + ServiceBase64(icon->second);
        return true;
    }
    default:
        return false;
    }
}

} // namespace gvtest
