#pragma once
// Compressed table replies of the quote server.
//
// Format: the table document, deflated with zlib, travels as BSON binary data in the marker field "Z" (k-line
// replies use "B"). The daily form also carries the market it was cut for, as the text field "market"; reading
// a compressed daily reply for another market is an error, so its table never lands under the wrong market. A
// reply without "Z" is not read at all (below): its "market" is not compared.
//
// A reply without its marker is returned unchanged. A corrupt reply (marker not binary data, a broken or
// truncated deflate stream, inflated bytes that are not exactly one valid BSON document, more than 16 MiB, a
// daily reply of another market or without a "market" text) raises CZentarError after one WARN line naming the
// cause. The daily form looks for "Z" only. The compress calls raise CZentarError, without a line, when zlib
// fails.

#include <stdexcept>
#include <string>

#include "bson/bson.h"

namespace zentar {

constexpr const char* kTableMarker = "Z";
constexpr const char* kKLineMarker = "B";
constexpr const char* kMarketField = "market";

class CZentarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The table of a whole reply ("Z", or "B" when there is no "Z").
bson::BSONObj zentarDecompress(const bson::BSONObj& reply);
// The table of a daily reply cut for `market`.
bson::BSONObj zentarDailyDecompress(const std::string& market, const bson::BSONObj& reply);

// The counterparts, as the server makes them: `marker` is "Z" or "B".
bson::BSONObj zentarCompress(const bson::BSONObj& table, const char* marker = kTableMarker);
// A daily reply as the server makes it: the deflated table under "Z" and the text field "market"; raises
// CZentarError when zlib fails.
bson::BSONObj zentarDailyCompress(const std::string& market, const bson::BSONObj& table);

}  // namespace zentar
