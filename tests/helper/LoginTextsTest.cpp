// Login state and result texts, the external-address choice and the repairs of an order's local info.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helper/DataHelper.h"
#include "records/CommandRecords.h"

namespace {

using namespace qnservice;

// Numbers without a text, such as 5, 7 and -2, give an empty string and no general message.
TEST(LoginTexts, StatusTexts)
{
    const std::pair<int, const char*> table[] = {
        {-1, "尚未登录"}, {0, "登录成功"}, {1, "准备登录"}, {2, "登录中"}, {3, "登录失败"},
        {4, "初始化中"},  {5, ""},         {6, "休市中"},   {7, ""},     {-2, ""},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.second, loginStatusToString(row.first)) << row.first;
    }
    // UTF-8 bytes, not a local code page: 登 is E7 99 BB.
    EXPECT_EQ("\xE7\x99\xBB\xE5\xBD\x95\xE4\xB8\xAD", loginStatusToString(2));

    // Ready means 0 or 6. Status 6 is the market break, during which the login still counts as
    // usable.
    for (int status = -1; status <= 7; ++status) {
        EXPECT_EQ(status == 0 || status == 6, isLoginStatusReady(EBROKER_LOGIN_STATUS(status))) << status;
    }
}

// Unlike the status texts, a number without an entry gets the general error text here. That
// includes 0, which is a successful login as a status, so the two sets of numbers must not be
// mixed.
TEST(LoginTexts, ResultTexts)
{
    const std::pair<int, const char*> table[] = {
        {5, "版本过低"},      {6, "没有准备好服务"}, {7, "版本被禁用"},         {8, "密码错误"},
        {9, "用户未启用"},    {12, "数据库查询错误"}, {13, "登录参数错误"},     {16, "用户登录ip地址非法"},
        {18, "该角色在该机构禁止登录"}, {0, "未知错误"}, {14, "未知错误"}, {999, "未知错误"}, {-1, "未知错误"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.second, DataHelper::getLoginMsg(row.first)) << row.first;
    }
}

TEST(LoginAddresses, GlobalIpV6)
{
    // These are compared as plain text at the start of the address, so "fd" also covers "fd00::5".
    const std::vector<std::string> prefixes = {"fe80", "fd"};
    struct Case {
        const char* ip;
        bool global;
    };
    // The address must be bare: the bracketed form is refused, so brackets and port have to come
    // off beforehand. Loopback, IPv4-mapped and malformed texts are refused as well.
    const Case cases[] = {
        {"2001:db8::1", true}, {"::1", false},      {"::ffff:1.2.3.4", false}, {"fe80::1", false},
        {"fd00::5", false},    {"10.1.2.3", false}, {"2001:db8::1:80:x", false}, {"", false},
        {"2001:::1", false},   {"[2001:db8::1]", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.global, DataHelper::isGlobalIpV6(c.ip, prefixes)) << c.ip;
    }
    // An empty prefix matches every text.
    EXPECT_FALSE(DataHelper::isGlobalIpV6("2001:db8::1", {"", "x"}));
    // With no prefixes to exclude, a well-formed global address passes.
    EXPECT_TRUE(DataHelper::isGlobalIpV6("2001:db8::1", {}));
}

// The first address is the default. The second wins when the first is empty, or when the second is
// IPv6 and the first is not a global IPv6 address.
TEST(LoginAddresses, RealExtranet)
{
    const std::vector<std::string> prefixes = {"fe80"};
    struct Case {
        const char* first;
        const char* second;
        const char* chosen;
    };
    // An IPv6 second need not be global itself: "[fe80::2]:80" still replaces an IPv4 first. Text
    // that is no address, like "garbage", stays when the second is IPv4.
    const Case cases[] = {
        {"", "", ""},
        {"", "10.0.0.2:80", "10.0.0.2:80"},
        {"10.0.0.1:81", "10.0.0.2:80", "10.0.0.1:81"},
        {"[2001:db8::1]:81", "[2001:db8::2]:80", "[2001:db8::1]:81"},
        {"[fe80::1]:81", "[2001:db8::2]:80", "[2001:db8::2]:80"},  // a local first gives way to an IPv6 second
        {"10.0.0.1:81", "[fe80::2]:80", "[fe80::2]:80"},
        {"[fe80::1]:81", "10.0.0.2:80", "[fe80::1]:81"},
        {"garbage", "10.0.0.2:80", "garbage"},
        {"10.0.0.1:81", "", "10.0.0.1:81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.chosen, DataHelper::getRealExtranet(c.first, c.second, prefixes)) << c.first << " " << c.second;
    }
}

// Each parameter has a text of its own, so a swapped field shows at once. The MAC lands in field 1
// and the LAN address in field 10, counted from 0, which are the places the repairs in the next
// test write to.
TEST(LocalInfo, GenerateInFieldOrder)
{
    COrderUserParam p;
    p.infoText1 = "t1";
    p.macAddress = "mac";
    p.netAddress = "1.2.3.4:5";
    p.infoText4 = "t4";
    p.infoText5 = "t5";
    p.infoText6 = "t6";
    p.infoText7 = "t7";
    p.infoText8 = "t8";
    p.infoText9 = "t9";
    p.infoText10 = "not used";
    p.infoText11 = "t11";
    p.lanIp = "lan";
    EXPECT_EQ("1.2.3.4:5|mac|t6|t7|t8|t5|t9|t4|t1|t11|lan", DataHelper::genLocalInfo(p));
    // Empty values keep their separators: eleven fields always give ten bars, so positions stay
    // fixed.
    EXPECT_EQ("||||||||||", DataHelper::genLocalInfo(COrderUserParam()));
}

TEST(LocalInfo, Repairs)
{
    struct FixCase {
        const char* before;
        const char* address;
        const char* mac;
        const char* after;
    };
    // The two fields follow different rules. The address is written only where field 0 is empty,
    // while a given MAC replaces whatever field 1 holds. "n|" counts as two fields, so its empty
    // second one is filled.
    const FixCase fixes[] = {
        {"", "1.1.1.1:2", "", "1.1.1.1:2"},
        {"", "1.1.1.1:2", "m2", "1.1.1.1:2"},  // one field: no MAC field to write
        {"", "", "", ""},
        {"|m1|x", "a", "m2", "a|m2|x"},
        {"n|m1|x", "a", "m2", "n|m2|x"},
        {"n|m2|x", "a", "m2", "n|m2|x"},
        {"n||x", "a", "", "n||x"},
        {"n|", "a", "m2", "n|m2"},
    };
    for (const FixCase& c : fixes) {
        // The repair works in place and needs a string it can write to.
        std::string text = c.before;
        DataHelper::fixLocalInfo(text, c.address, c.mac);
        EXPECT_EQ(c.after, text) << c.before;
    }

    struct LanCase {
        const char* before;
        const char* after;
    };
    // Field 10 is replaced only if it exists and field 0 holds no IPv4 address. Fields after it,
    // like the x in the third row, are kept.
    const LanCase lans[] = {
        {"1.2.3.4:5|m|2|3|4|5|6|7|8|9|old", "1.2.3.4:5|m|2|3|4|5|6|7|8|9|old"},  // IPv4 address: unchanged
        {"|m|2|3|4|5|6|7|8|9|old", "|m|2|3|4|5|6|7|8|9|lan"},
        {"[2001:db8::1]:5|m|2|3|4|5|6|7|8|9|old|x", "[2001:db8::1]:5|m|2|3|4|5|6|7|8|9|lan|x"},
        {"bad|m|2|3|4|5|6|7|8|9|", "bad|m|2|3|4|5|6|7|8|9|lan"},
        {"|m|2|3|4|5|6|7|8|9", "|m|2|3|4|5|6|7|8|9"},  // ten fields: unchanged
        {"", ""},
    };
    for (const LanCase& c : lans) {
        std::string text = c.before;
        DataHelper::fixLanIp(text, "lan");
        EXPECT_EQ(c.after, text) << c.before;
    }
}

}  // namespace
