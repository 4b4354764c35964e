// The online service configuration "oconf.bar": every address and id of the online client, from
// content/online/oconf.txt. The source is already in the file's own form ("key: value" lines);
// the generator checks it (known keys, full URLs where URLs belong, the access key's form) and
// writes it with LF line ends and no empty line before the end, since the reader stops at one.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"

#include <cctype>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::set<std::string> kUrlKeys = {"XPlayerURL", "DUdizDWURL", "RSSFeedEN", "RSSFeedFR", "RSSFeedSP", "RSSFeedJP"};
const std::set<std::string> kKeys = {"CVGI",          "XPlayerURL",     "XPPHPVerNo", "DUdizDWURL", "DUdizProductID",
                                     "DUdizAccessKey", "DUdizMPURL",    "ChatServer", "ChatDomian", "ChatRoomDomian",
                                     "RSSFeedEN",     "RSSFeedFR",      "RSSFeedSP",  "RSSFeedJP",  "TLSCAFile",
                                     "MailDomain"};

bool IsUrl(const std::string& v)
{
    const bool http = v.rfind("http://", 0) == 0, https = v.rfind("https://", 0) == 0;
    const std::size_t hostStart = https ? 8 : 7;
    return (http || https) && v.size() > hostStart && v.find('/', hostStart) != hostStart;
}

void GenerateOnlineConfig(ContentContext& ctx)
{
    std::string text;
    if (!ctx.ReadSourceText("online/oconf.txt", text))
        return;
    std::istringstream in(text);
    std::string line, out;
    std::set<std::string> seen;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            ctx.Error("online/oconf.txt:%d: no colon after the key", number);
            continue;
        }
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(value.begin());
        if (!kKeys.count(key))
            ctx.Error("online/oconf.txt:%d: unknown key \"%s\"", number, key.c_str());
        if (!seen.insert(key).second)
            ctx.Error("online/oconf.txt:%d: \"%s\" given twice", number, key.c_str());
        if (key.size() > 31 || value.empty() || value.size() > 255)
            ctx.Error("online/oconf.txt:%d: the key or its value is empty or too long", number);
        if (kUrlKeys.count(key) && !IsUrl(value))
            ctx.Error("online/oconf.txt:%d: \"%s\" is not a full http or https URL", number, key.c_str());
        if (key == "DUdizAccessKey") {
            bool ok = value.size() == 26;
            for (char c : value)
                ok = ok && (std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
            if (!ok)
                ctx.Error("online/oconf.txt:%d: the access key is not 26 small letters and digits", number);
        }
        out += key + ": " + value + "\n";
    }
    for (const char* required : {"CVGI", "XPlayerURL", "XPPHPVerNo", "DUdizDWURL"})
        if (!seen.count(required))
            ctx.Error("online/oconf.txt: \"%s\" is missing", required);
    ctx.WriteLooseFile("oconf.bar", std::vector<uint8_t>(out.begin(), out.end()));
}

ContentRegistration s_onlineConfig("oconf", 900, GenerateOnlineConfig);

} // namespace
