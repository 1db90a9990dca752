/*
 * Validates numeric IP texts through inet_pton and cuts an address into host and port, with no
 * name lookup. Both getIpPort overloads turn away the empty text, let splitAddress find the two
 * parts and let parsePort judge the port; one hands back the number, the other the text.
 */
#include "utils/Network.h"

#include <arpa/inet.h>

namespace utils {

namespace {

bool parsePort(const std::string& text, int& port)
{
    // At most five digits keeps value at 99999 or below, so the sum cannot overflow before the
    // range test. Leading zeros count: "00080" gives 80, "000080" fails.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value > 65535) {
        return false;
    }
    port = value;
    return true;
}

}  // namespace

bool isIpAddressV4(const std::string& text)
{
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool isIpAddressV6(const std::string& text)
{
    in6_addr address{};
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// Host part and port text (empty when the address has no port); false for malformed brackets.
static bool splitAddress(const std::string& address, std::string& ip, std::string& portText)
{
    ip.clear();
    portText.clear();
    if (address[0] == '[') {
        const std::size_t close = address.find(']');
        if (close == std::string::npos) {
            ip = address.substr(1);
            return false;
        }
        ip = address.substr(1, close - 1);
        if (close + 1 == address.size()) {
            return true;
        }
        if (address[close + 1] != ':') {
            return false;
        }
        // In "[::1]:80" the bracket closes at index 4, so the port starts at 6.
        portText = address.substr(close + 2);
        return !portText.empty();
    }
    const std::size_t colon = address.rfind(':');
    // Without the IPv6 test, "::1" would split at its last colon into host ":" and port "1".
    if (colon == std::string::npos || isIpAddressV6(address)) {
        ip = address;
        return true;
    }
    ip = address.substr(0, colon);
    portText = address.substr(colon + 1);
    return !portText.empty();
}

bool getIpPort(const std::string& address, std::string& ip, int& port)
{
    port = 0;
    std::string portText;
    if (address.empty() || !splitAddress(address, ip, portText)) {
        if (address.empty()) {
            ip.clear();
        }
        return false;
    }
    int value = 0;
    if (!portText.empty() && !parsePort(portText, value)) {
        return false;
    }
    port = value;
    return true;
}

bool getIpPort(const std::string& address, std::string& ip, std::string& port)
{
    int number = 0;
    port.clear();
    std::string portText;
    if (address.empty() || !splitAddress(address, ip, portText)) {
        if (address.empty()) {
            ip.clear();
        }
        return false;
    }
    if (!portText.empty()) {
        if (!parsePort(portText, number)) {
            return false;
        }
        // Kept as written: "0080" stays "0080" here, while the int overload gives 80.
        port = portText;
    }
    return true;
}

}  // namespace utils
