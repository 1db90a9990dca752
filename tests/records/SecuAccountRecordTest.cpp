// The shareholder-account record: registered under its type id, keyed by market and account.
#include <gtest/gtest.h>

#include "records/Records.h"
#include "tessor/KeySplitter.h"
#include "utils/Hash.h"

namespace qnservice {
namespace {

TEST(SecuAccountRecordTest, KeyedByMarketAndAccount)
{
    CSecuAccount secu;
    secu.m_strExchangeID = "SH";
    secu.m_strSecuAccount = "A123";
    secu.m_nMainFlag = '1';
    EXPECT_EQ(723, secu.getBaseId());
    EXPECT_EQ(std::string("SH") + KEY_SPLITTER + "A123", secu.getKey());
    EXPECT_EQ(utils::hash(secu.getKey()), CSecuAccount::genHashKey("SH", "A123", 0));
    EXPECT_NE(CSecuAccount::genHashKey("SZ", "A123", 0), CSecuAccount::genHashKey("SH", "A123", 0));
    EXPECT_EQ(33000, CAccountOrderStaticsData().getBaseId());
}

}  // namespace
}  // namespace qnservice
