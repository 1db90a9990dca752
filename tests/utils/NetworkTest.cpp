/*
 * Feeds literal address texts to the two address checks and to both overloads of getIpPort, one
 * giving the port as a number and the other as text. The split is driven by a table whose rows go
 * through both overloads, so the two must agree on what counts as a valid address.
 */
#include <string>

#include <gtest/gtest.h>

#include "utils/Network.h"

namespace {

TEST(NetworkTest, AddressKinds)
{
    EXPECT_TRUE(utils::isIpAddressV4("10.1.2.3"));
    EXPECT_FALSE(utils::isIpAddressV4("10.1.2.3:80"));
    EXPECT_FALSE(utils::isIpAddressV4("::1"));
    EXPECT_FALSE(utils::isIpAddressV4(""));
    EXPECT_TRUE(utils::isIpAddressV6("::1"));
    EXPECT_TRUE(utils::isIpAddressV6("2001:db8::1"));
    EXPECT_FALSE(utils::isIpAddressV6("[::1]"));
    EXPECT_FALSE(utils::isIpAddressV6("10.1.2.3"));
}

TEST(NetworkTest, HostAndPort)
{
    struct Case {
        const char* address;
        bool ok;
        const char* ip;
        int port;
        const char* portText;
    };
    // A port after an IPv6 address needs brackets: "2001:db8::1" is taken whole as the host, with
    // port 0.
    const Case cases[] = {
        {"10.1.2.3:8080", true, "10.1.2.3", 8080, "8080"},
        {"10.1.2.3", true, "10.1.2.3", 0, ""},
        {"[2001:db8::1]:443", true, "2001:db8::1", 443, "443"},
        {"[::1]", true, "::1", 0, ""},
        {"2001:db8::1", true, "2001:db8::1", 0, ""},
        {"host.example:21", true, "host.example", 21, "21"},
        {"10.1.2.3:99999", false, "10.1.2.3", 0, ""},
        {"10.1.2.3:", false, "10.1.2.3", 0, ""},
        {"10.1.2.3:x1", false, "10.1.2.3", 0, ""},
        {"[::1", false, "::1", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string ip = "stale";
        int port = -1;
        EXPECT_EQ(c.ok, utils::getIpPort(c.address, ip, port)) << c.address;
        EXPECT_EQ(c.ip, ip) << c.address;
        EXPECT_EQ(c.port, port) << c.address;
        std::string portText = "stale";
        EXPECT_EQ(c.ok, utils::getIpPort(c.address, ip, portText)) << c.address;
        EXPECT_EQ(c.portText, portText) << c.address;
    }
}

}  // namespace
