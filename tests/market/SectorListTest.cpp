// Member codes of the three index lists from the sector table.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "helper/DataHelper.h"

namespace qnservice {
namespace {

using Codes = std::vector<std::string>;

// Column "0" is the code a list is looked up by and column "4" holds its members as one string.
// Column "1" is filler that the expected lists never show.
bson::BSONObj sectorRow(const std::string& code, const std::string& members)
{
    return BSON("0" << code << "1" << "name" << "4" << members);
}

TEST(SectorListTest, MembersOfEveryMatchingRowInOrder)
{
    bson::BSONObjBuilder table;
    // Items are split at ";", the codes of an item at ",", and whatever follows "|" is cut off.
    // This string gives 600000, 600001 and 000001; the market before ":" is dropped.
    table.append("0", sectorRow("000300", "SH:600000|a,600001;SZ:000001"));
    table.append("1", 5);   // no row
    table.append("2", sectorRow("000905", "SH:600100"));
    // No ":" is no item; of "SH:1:2" the second piece counts; a trailing "," leaves an empty code.
    table.append("3", sectorRow("000300", "SH;SH:1:2;SZ:000002,"));
    table.append("4", BSON_ARRAY("000852" << "n" << "x" << "y" << "SH:688001"));
    const bson::BSONObj reply = table.obj();
    bson::BSONObj sent;
    Codes hs300{"old"};
    Codes zz500{"old"};
    Codes zz1000{"old"};
    // A reply without rows empties the lists.
    DataHelper::getSectorParamListFromNet([&](bson::BSONObj request) {
        // The copy keeps the request readable after the call that delivered it has returned.
        sent = request.getOwned();
        return BSON("0" << 1);
    }, hs300, zz500, zz1000);
    // Comparing the text of both documents checks names, order and values in one step.
    EXPECT_EQ(sent.toString(), BSON("market" << "SH" << "stock" << "XXXXXX" << "metaId" << 2009 << "period"
                                             << 86400000LL << "timeTag" << std::numeric_limits<long long>::max()
                                             << "compress" << true << "platform_id" << 10000 << "model" << 1)
                                   .toString());
    EXPECT_EQ(hs300, Codes{});
    EXPECT_EQ(zz1000, Codes{});

    bson::BSONObjBuilder plain;
    for (bson::BSONObjIterator it(reply); it.more();) {
        const bson::BSONElement element = it.next();
        if (std::string(element.fieldName()) != "4") {
            plain.append(element);
        }
    }
    plain.append("5", BSON_ARRAY("000852" << "n" << "x" << "y" << "SH:688001"));
    // obj() finishes the builder, so this function can serve a single request. All three lists
    // must come out of that one reply.
    DataHelper::getSectorParamListFromNet([&](bson::BSONObj) { return plain.obj(); }, hs300, zz500, zz1000);
    // The first row gives three codes and the later 000300 row adds "1", "000002" and the empty
    // code, in table order.
    EXPECT_EQ(hs300, (Codes{"600000", "600001", "000001", "1", "000002", ""}));
    EXPECT_EQ(zz500, Codes{"600100"});
    EXPECT_EQ(zz1000, Codes{"688001"});
}

TEST(SectorListTest, FailureKeepsListsAssignedBefore)
{
    bson::BSONObjBuilder table;
    table.append("0", sectorRow("000300", "SH:600000"));
    table.append("1", BSON("0" << "000905"));   // a matching row without members throws
    const bson::BSONObj reply = table.obj();
    Codes hs300{"old"};
    Codes zz500{"old"};
    Codes zz1000{"old"};
    EXPECT_THROW(DataHelper::processAllSectorList(reply, "000905"), std::exception);
    // The loader catches what the direct call above throws. The first list was already assigned,
    // the second fails, and the third is never reached, so the last two keep "old".
    DataHelper::getSectorParamListFromNet([&](bson::BSONObj) { return reply; }, hs300, zz500, zz1000);
    EXPECT_EQ(hs300, Codes{"600000"});
    EXPECT_EQ(zz500, Codes{"old"});
    EXPECT_EQ(zz1000, Codes{"old"});

    // When the request itself throws, no list is touched, not even emptied.
    DataHelper::getSectorParamListFromNet([](bson::BSONObj) -> bson::BSONObj { throw std::runtime_error("down"); },
                                          hs300, zz500, zz1000);
    EXPECT_EQ(hs300, Codes{"600000"});
}

}  // namespace
}  // namespace qnservice
