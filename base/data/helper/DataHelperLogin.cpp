// Texts of broker login states and results, the choice of the external address, and the terminal information
// text (local info) an order carries.
#include <map>
#include <string>
#include <vector>

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/split.hpp>

#include "helper/DataHelper.h"
#include "records/CommandRecords.h"
#include "utils/Network.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const char kFieldSeparator[] = "|";
constexpr std::size_t kMacField = 1;
constexpr std::size_t kLanIpField = 10;

// Empty fields are kept; an empty text is one empty field.
std::vector<std::string> splitFields(const std::string& localInfo)
{
    std::vector<std::string> fields;
    boost::algorithm::split(fields, localInfo, [](char c) { return c == '|'; });
    return fields;
}

std::string hostOf(const std::string& address)
{
    std::string host;
    int port = 0;
    utils::getIpPort(address, host, port);
    return host;
}

}  // namespace

bool isLoginStatusReady(EBROKER_LOGIN_STATUS status)
{
    return status == BROKER_LOGIN_STATUS_OK || status == BROKER_LOGIN_STATUS_CLOSED;
}

std::string loginStatusToString(int status)
{
    static const std::map<int, std::string> kTexts = {
        {-1, "尚未登录"}, {0, "登录成功"}, {1, "准备登录"}, {2, "登录中"},
        {3, "登录失败"},  {4, "初始化中"}, {6, "休市中"},
    };
    const auto found = kTexts.find(status);
    return found == kTexts.end() ? std::string() : found->second;
}

std::string DataHelper::getLoginMsg(int code)
{
    static const std::map<int, std::string> kTexts = {
        {5, "版本过低"},         {6, "没有准备好服务"}, {7, "版本被禁用"},
        {8, "密码错误"},         {9, "用户未启用"},     {12, "数据库查询错误"},
        {13, "登录参数错误"},    {16, "用户登录ip地址非法"}, {18, "该角色在该机构禁止登录"},
    };
    const auto found = kTexts.find(code);
    return found == kTexts.end() ? std::string("未知错误") : found->second;
}

bool DataHelper::isGlobalIpV6(const std::string& ip, const std::vector<std::string>& localPrefixes)
{
    if (!utils::isIpAddressV6(ip) || boost::algorithm::starts_with(ip, "::")) {
        return false;
    }
    for (const std::string& prefix : localPrefixes) {
        if (boost::algorithm::starts_with(ip, prefix)) {
            return false;
        }
    }
    return true;
}

std::string DataHelper::getRealExtranet(const std::string& first, const std::string& second,
                                        const std::vector<std::string>& localPrefixes)
{
    if (first.empty() && second.empty()) {
        return std::string();
    }
    if (isGlobalIpV6(hostOf(first), localPrefixes)) {
        return first;
    }
    if (utils::isIpAddressV6(hostOf(second))) {
        return second;
    }
    return first.empty() ? second : first;
}

std::string DataHelper::genLocalInfo(const COrderUserParam& param)
{
    const std::vector<std::string> fields = {
        param.netAddress, param.macAddress, param.infoText6, param.infoText7, param.infoText8, param.infoText5,
        param.infoText9,  param.infoText4,  param.infoText1, param.infoText11, param.lanIp,
    };
    return boost::algorithm::join(fields, kFieldSeparator);
}

void DataHelper::fixLocalInfo(std::string& localInfo, const std::string& address, const std::string& mac)
{
    std::vector<std::string> fields = splitFields(localInfo);
    if (fields[0].empty()) {
        fields[0] = address;
    }
    if (!mac.empty() && fields.size() > kMacField && fields[kMacField] != mac) {
        QN_LOG_FMT(QN_LOG_DEBUG, "fixOrderMac: before = {0}, after = {1}", fields[kMacField], mac);
        fields[kMacField] = mac;
    }
    localInfo = boost::algorithm::join(fields, kFieldSeparator);
}

void DataHelper::fixLanIp(std::string& localInfo, const std::string& lanIp)
{
    std::vector<std::string> fields = splitFields(localInfo);
    if (fields.size() > kLanIpField) {
        // An IPv4 network address already tells where the order came from.
        if (utils::isIpAddressV4(hostOf(fields[0]))) {
            return;
        }
        fields[kLanIpField] = lanIp;
    }
    localInfo = boost::algorithm::join(fields, kFieldSeparator);
}

}  // namespace qnservice
