#pragma once
// Address texts.

#include <string>

namespace utils {

// Dotted-quad IPv4 address ("10.1.2.3"), as inet_pton reads it: no port, no blanks.
bool isIpAddressV4(const std::string& text);
// IPv6 address in any standard form ("2001:db8::1", "::1", "::ffff:1.2.3.4"): no brackets, no port.
bool isIpAddressV6(const std::string& text);

// Splits an address text into its host part and port. Accepted forms: "host:port", "[ipv6]:port", "[ipv6]"
// (the brackets are not checked to hold an IPv6 address: "[1.2.3.4]:80" and "[name]:80" are accepted too),
// a bare IPv6 address (its colons are not a port) and a host without port (port 0, or the empty text). The
// result is false, with `ip` holding the host part as far as it was found and no port, for an empty text, an
// unclosed "[", or a port that is not a number from 0 to 65535. An empty host before the port (":80") is
// accepted: true, `ip` empty; test `ip` when a host is required.
bool getIpPort(const std::string& address, std::string& ip, int& port);
bool getIpPort(const std::string& address, std::string& ip, std::string& port);

}  // namespace utils
