#pragma once
// The member list of a row of the sector table, and the keys of its members.
//
// A list is "market:entry,entry;market:entry": items split on ";", an item on ":" into its market and its
// entries, the entries on ",", an entry on "|" whose first piece is the instrument code. Every split keeps
// empty pieces, so an empty entry is an empty code.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qnservice {

// Empty pieces are kept: an empty text is one empty piece, a trailing separator leaves an empty last one.
std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator);

// Which items count: those splitting on ":" into exactly two pieces, or into two or more (the entries are
// then the second piece, the rest is ignored).
enum ESectorItemRule {
    SECTOR_ITEM_EXACTLY_TWO,
    SECTOR_ITEM_AT_LEAST_TWO,
};

// Calls `visit` with the market and the instrument code of every member of `members`, in list order.
void forEachSectorMember(const std::string& members, ESectorItemRule rule,
                         const std::function<void(const std::string& market, const std::string& code)>& visit);

// The CRC-64 of the market's bytes continued over the code's: the key the host tests index membership with.
// No separator between the two: ("SH6", "00000") has the key of ("SH", "600000"), utils::hash("SH600000").
uint64_t marketCodeKey(const std::string& market, const std::string& code);

}  // namespace qnservice
