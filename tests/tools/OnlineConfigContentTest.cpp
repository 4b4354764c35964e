// The built oconf.bar: every key the online client reads is there, every address is a full URL
// of an invented host under the reserved .invalid domain, and the access key has its form.
#include "link/service/OnlineConfig.h"
#include "link/service/VXPlayerHttp.h"
#include "platform/AppPath.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(OnlineConfigContent, TheBuiltConfigurationNamesOnlyReservedHosts)
{
    setApplicationPath(GV_GAME_DIR "/goalvex");
    std::string value;
    for (const char* key : {"XPlayerURL", "DUdizDWURL", "RSSFeedEN", "RSSFeedFR", "RSSFeedSP", "RSSFeedJP"}) {
        ASSERT_TRUE(GetOnlineConfigValue(key, value)) << key;
        std::string host, path;
        bool secure = false;
        ASSERT_TRUE(CVXPlayerHttp::SplitURL(value.c_str(), host, path, secure)) << key;
        EXPECT_TRUE(secure) << key << ": the service is spoken to over https";
        EXPECT_GE(host.size(), 8u);
        EXPECT_EQ(host.substr(host.size() - 8), ".invalid") << key;
    }
    for (const char* key : {"DUdizMPURL", "ChatServer", "ChatDomian", "ChatRoomDomian"}) {
        ASSERT_TRUE(GetOnlineConfigValue(key, value)) << key;
        EXPECT_EQ(value.substr(value.size() - 8), ".invalid") << key;
    }
    ASSERT_TRUE(GetOnlineConfigValue("CVGI", value));
    EXPECT_GT(std::stoi(value), 0);
    ASSERT_TRUE(GetOnlineConfigValue("DUdizAccessKey", value));
    EXPECT_EQ(value.size(), 26u);
    for (char c : value)
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
    EXPECT_FALSE(GetOnlineConfigValue("TLSCAFile", value)) << "the system's authorities by default";
    setApplicationPath(nullptr);
}

} // namespace
