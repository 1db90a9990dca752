#include "market/SectorMemberList.h"

#include <boost/algorithm/string/split.hpp>

#include "utils/Hash.h"

namespace qnservice {

std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    boost::algorithm::split(pieces, text, [separator](char c) { return c == separator; });
    return pieces;
}

void forEachSectorMember(const std::string& members, ESectorItemRule rule,
                         const std::function<void(const std::string& market, const std::string& code)>& visit)
{
    for (const std::string& item : splitKeepingEmpty(members, ';')) {
        const std::vector<std::string> pieces = splitKeepingEmpty(item, ':');
        if (pieces.size() < 2 || (rule == SECTOR_ITEM_EXACTLY_TWO && pieces.size() != 2)) {
            continue;
        }
        for (const std::string& entry : splitKeepingEmpty(pieces[1], ',')) {
            visit(pieces[0], splitKeepingEmpty(entry, '|').front());
        }
    }
}

uint64_t marketCodeKey(const std::string& market, const std::string& code)
{
    const uint64_t seed =
        crc64(0, reinterpret_cast<const unsigned char*>(market.data()), static_cast<uint64_t>(market.size()));
    return crc64(seed, reinterpret_cast<const unsigned char*>(code.data()), static_cast<uint64_t>(code.size()));
}

}  // namespace qnservice
