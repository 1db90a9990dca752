// Stock broker code tables: markets and exchange types, buy/sell codes, entrust properties in both directions,
// credit operations, predicates and operation names.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "record/StkDataHelper.h"

namespace qnservice {
namespace {

// ---- Markets and exchange types ---------------------------------------------------------------------------------

TEST(StkExchangeTypeTest, ByMarket)
{
    // The match is on the whole text and is case sensitive: "sh" and "SH " with a trailing space
    // both miss. A miss yields the number 0, not the character '0'. SHFI and HGT also miss here,
    // although the lookup that takes a code as well places them at '1' and 'I'.
    struct {
        const char* market;
        int type;
    } const cases[] = {
        {"SH", '1'}, {"SZ", '2'}, {"BJ", '4'}, {"NEEQ", '9'},
        {"sh", 0},   {"SHFI", 0}, {"HGT", 0},  {"SHO", 0},  {"", 0}, {"SH ", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, CStkDataHelper::getExchangeTypeByMarket(c.market)) << c.market;
    }
}

TEST(StkExchangeTypeTest, ByMarketAndCodeClassFirstThenMarket)
{
    // Some code classes outrank the market. In SH, 900901 gives 'D' while 600000 falls through to
    // the market's '1'; in SZ, 200011 gives 'H', 300750 gives '8' and 000001 gives '2'. An unknown
    // market yields the character '0', which is 48, so a caller testing for zero would miss it,
    // unlike with getExchangeTypeByMarket.
    struct {
        const char* market;
        const char* code;
        int type;
    } const cases[] = {
        {"SH", "600000", '1'}, {"SH", "688981", '1'}, {"SH", "900901", 'D'}, {"SH", "510300", '1'},
        {"SHFI", "019547", '1'}, {"SZ", "000001", '2'}, {"SZ", "200011", 'H'}, {"SZ", "300750", '8'},
        {"SZ", "159919", '2'}, {"NEEQ", "430001", '9'}, {"SGT", "00700", 'J'}, {"HGT", "00700", 'I'},
        {"OTC", "000001", 'L'}, {"SOTC", "x", 'L'},    {"BJ", "830799", '4'}, {"HK", "00700", '5'},
        {"IF", "IF2406", '0'}, {"", "600000", '0'},    {"sz", "000001", '0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, CStkDataHelper::getExchangeTypeByMarketAndCode(c.market, c.code))
            << c.market << " " << c.code;
    }
}

TEST(StkExchangeTypeTest, MarketOfExchangeType)
{
    // Several exchange types fold into one market ("2", "8" and "H" all give SZ), so going back
    // from the market cannot recover the code class. Case matters: "D" is SH, while "d" is unknown
    // and passes through unchanged.
    struct {
        const char* type;
        const char* market;
    } const cases[] = {
        {"1", "SH"},  {"D", "SH"},   {"2", "SZ"},  {"8", "SZ"},  {"H", "SZ"},  {"9", "NEEQ"}, {"A", "NEEQ"},
        {"I", "HGT"}, {"J", "SGT"},  {"3", "HK"},  {"5", "HK"},  {"K", "NYSE"}, {"L", "OTC"}, {"4", "BJ"},
        // Unknown single characters pass through; anything not one character is no exchange type.
        {"Z", "Z"},   {"0", "0"},    {"d", "d"},   {"12", ""},   {"", ""},     {"SH", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.market, CStkDataHelper::getMarketByExchangeType(c.type)) << c.type;
    }
}

TEST(StkExchangeTypeTest, MarketAndCodeRoundTripThroughExchangeType)
{
    for (const char* market : {"SH", "SZ", "BJ", "NEEQ"}) {
        // The forward lookup returns an int but the reverse reads text, so the character code is
        // narrowed to one char and wrapped in a string of length one. Passing the number as
        // decimal digits would give two characters, which the reverse maps to an empty market.
        const std::string type(1, static_cast<char>(CStkDataHelper::getExchangeTypeByMarket(market)));
        EXPECT_EQ(market, CStkDataHelper::getMarketByExchangeType(type));
    }
    // These markets go through the lookup with a code. HGT, for one, yields 0 from the market
    // alone and would not survive the trip. HK returns as '5', although "3" also maps to HK in the
    // reverse direction.
    for (const char* market : {"HGT", "SGT", "OTC", "HK"}) {
        const std::string type(1, static_cast<char>(CStkDataHelper::getExchangeTypeByMarketAndCode(market, "00700")));
        EXPECT_EQ(market, CStkDataHelper::getMarketByExchangeType(type));
    }
}

TEST(StkExchangeTypeTest, StockKey)
{
    // The key starts with the market behind the exchange type, not the type itself: "H" becomes
    // SZ, so a share from that class gets the same prefix as one of type "2".
    EXPECT_EQ("SZ_000001", CStkDataHelper::getStkKey("H", "000001"));
    EXPECT_EQ("SH_600000", CStkDataHelper::getStkKey("1", "600000"));
    EXPECT_EQ("Z_1", CStkDataHelper::getStkKey("Z", "1"));
    // The underscore stays even when the type yields no market, so a bad type gives "_000001"
    // rather than an empty key. Testing the key for emptiness therefore does not detect a bad
    // type.
    EXPECT_EQ("_000001", CStkDataHelper::getStkKey("12", "000001"));
    EXPECT_EQ("_", CStkDataHelper::getStkKey("", ""));
}

TEST(StkSecuAccountTest, ShareholderAccountByMarket)
{
    // Each account field gets a different value, so a market wired to the wrong field shows up as
    // a mismatch. BJ has no field of its own here and reads the NEEQ account.
    boost::shared_ptr<CAccountInfo> account(new CAccountInfo());
    account->m_strShAccount = "A123";
    account->m_strSzAccount = "0456";
    account->m_strNeeqAccount = "N789";
    account->m_strHgtAccount = "H111";
    account->m_strSgtAccount = "S222";
    struct {
        const char* market;
        const char* secu;
    } const cases[] = {
        {"SH", "A123"}, {"SZ", "0456"}, {"NEEQ", "N789"}, {"BJ", "N789"}, {"HGT", "H111"}, {"SGT", "S222"},
        {"SHFI", ""},   {"HK", ""},     {"sh", ""},       {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.secu, CStkDataHelper::getSecuAccount(account, c.market)) << c.market;
    }
    // A null account gives an empty string instead of being dereferenced, the same result as a
    // market without an account. Callers cannot tell the two apart by the result.
    EXPECT_EQ("", CStkDataHelper::getSecuAccount(boost::shared_ptr<CAccountInfo>(), "SH"));
}

// ---- Buy/sell codes ---------------------------------------------------------------------------------------------

TEST(StkEntrustBSTest, ForwardTableAndNames)
{
    // Offsets are character codes, so '0' is 48 and differs from the plain 0 in the last row.
    // Offsets outside the table still produce the code "1", but their name is empty. A "1" on the
    // wire is thus no proof that the offset was '0'.
    struct {
        int offset;
        const char* bs;
        const char* name;
    } const cases[] = {
        {'0', "1", "买入"}, {'1', "2", "卖出"}, {'2', "1", "卖出"}, {'3', "1", "卖出"}, {'4', "1", "卖出"},
        {'5', "1", "卖出"}, {'6', "1", "卖出"}, {'B', "C", ""},     {'C', "3", ""},     {'Q', "R", ""},
        {'7', "1", ""},     {'D', "1", ""},     {-1, "1", ""},      {0, "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(c.bs, CStkDataHelper::getEntrustBS(c.offset));
        EXPECT_EQ(c.name, CStkDataHelper::getEntrustBSName(c.offset));
    }
}

TEST(StkEntrustBSTest, ReverseByFirstCharacter)
{
    // The reverse of every code with its own wire text.
    for (int offset : {'0', '1', 'B', 'C', 'Q'}) {
        // Offsets and wire texts use overlapping letters with different meanings: offset 'B' is
        // sent as "C", while offset 'C' is sent as "3". The loop leaves out '2' to '6', since they
        // go out as "1" and would come back as '0'.
        EXPECT_EQ(offset, CStkDataHelper::getKpOffsetFlagByEntrustBS(CStkDataHelper::getEntrustBS(offset))) << offset;
    }
    // Only the first character counts, so "12" reads as "1" and "2x" as "2". Empty or unknown text
    // gives -1, and so does lower-case "r", although "R" reverses to 'Q'. The last row starts with
    // a byte above 127, which must not match a code either.
    struct {
        const char* bs;
        int offset;
    } const cases[] = {
        {"12", '0'}, {"2x", '1'}, {"", -1}, {"0", -1}, {"4", -1}, {"r", -1}, {"\xE4\xB9\xB0", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.offset, CStkDataHelper::getKpOffsetFlagByEntrustBS(c.bs)) << c.bs;
    }
}

TEST(StkEntrustBSTest, ReverseByWholeText)
{
    // Here the whole text must match, so "12" and "1 " give -1, although the first-character
    // reverse would accept them. "R" and "C" are also rejected, while that other reverse turns
    // them into 'Q' and 'B'. Swapping one function for the other changes results.
    struct {
        const char* bs;
        int opt;
    } const cases[] = {{"1", '0'}, {"2", '1'}, {"12", -1}, {"1 ", -1}, {"", -1}, {"R", -1}, {"C", -1}};
    for (const auto& c : cases) {
        // The second argument must not influence the result; the same expectation is checked with
        // a filled and an empty text.
        EXPECT_EQ(c.opt, CStkDataHelper::getOptByEntrustBS(c.bs, "ignored")) << c.bs;
        EXPECT_EQ(c.opt, CStkDataHelper::getOptByEntrustBS(c.bs, "")) << c.bs;
    }
}

TEST(StkEntrustBSTest, ByOperationAndDirection)
{
    // Operation 19 alone among those tested gives "2". The rest, including the invalid -1 and
    // 1019, fall back to "1", so an unknown operation is not reported as an error.
    EXPECT_EQ("2", CStkDataHelper::getEntrustBSByOpt(19));
    for (int op : {18, 0, -1, 20, 1019}) {
        EXPECT_EQ("1", CStkDataHelper::getEntrustBSByOpt(op)) << op;
    }
    // The direction is the character '0' whichever text is passed, known code or not.
    for (const char* bs : {"1", "2", "", "x"}) {
        EXPECT_EQ('0', CStkDataHelper::getKpDirectionByEntrustBS(bs)) << bs;
    }
}

TEST(StkEntrustBSTest, FirstCharacterCodesWithDefaults)
{
    // The three functions share one rule, the first byte as a number, and differ in what empty
    // text yields: '0', '2' and '1'. For high bytes the value is the byte minus 256, so 0xE4 gives
    // 228 - 256 = -28.
    struct {
        const char* text;
        int entrustType;
        int purchaseStatus;
        int replaceFlag;
    } const cases[] = {
        {"", '0', '2', '1'},
        {"7", '7', '7', '7'},
        {"9abc", '9', '9', '9'},
        {"0", '0', '0', '0'},
        // Bytes above 127 read as negative, whatever the platform's char.
        {"\xE4", -28, -28, -28},
        {"\x80", -128, -128, -128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.entrustType, CStkDataHelper::getKpEntrustTypeByEntrustType(c.text));
        EXPECT_EQ(c.purchaseStatus, CStkDataHelper::getKpNew3BoardPurchaseStatusByReturnType(c.text));
        EXPECT_EQ(c.replaceFlag, CStkDataHelper::getKpReplaceFlag(c.text));
    }
}

// ---- Entrust properties -----------------------------------------------------------------------------------------

TEST(StkEntrustPropTest, ForwardTable)
{
    // The text and number forms agree where both exist: type 52 gives "1", whose code is 49. Many
    // types sit at type minus 3, as 90 gives 87, but 115 stays 115, 143 gives 110 and 144 gives
    // 88, so no formula replaces the table. Types without a property yield "0" and 48, the code of
    // '0'. Others, such as 101 or 184, have a number but still "0" as text.
    struct {
        int type;
        int charProp;  // 0: "0", no character form
        int intProp;
    } const cases[] = {
        {49, 0, 48},     {50, 0, 48},     {51, 0, 48},     {52, 49, 49},    {55, 52, 52},    {65, 62, 62},
        {66, 0, 48},     {67, 0, 48},     {68, 65, 65},    {73, 70, 70},    {74, 0, 48},     {75, 72, 72},
        {90, 87, 87},    {91, 0, 48},     {100, 0, 48},    {101, 0, 98},    {102, 0, 99},    {103, 0, 48},
        {105, 0, 48},    {106, 103, 103}, {112, 109, 109}, {113, 0, 48},    {114, 0, 48},    {115, 115, 115},
        {116, 116, 116}, {117, 114, 114}, {118, 117, 117}, {119, 119, 119}, {122, 122, 122}, {123, 0, 48},
        {142, 0, 48},    {143, 110, 110}, {144, 88, 88},   {151, 95, 95},   {152, 123, 123}, {156, 127, 127},
        {157, 128, 128}, {163, 134, 134}, {164, 0, 48},    {181, 0, 48},    {182, 113, 113}, {183, 112, 112},
        {184, 0, 135},   {187, 0, 138},   {188, 0, 48},    {189, 0, 48},    {190, 0, 139},   {199, 0, 148},
        {200, 0, 48},    {204, 0, 48},    {205, 0, 154},   {206, 0, 156},   {207, 0, 157},   {208, 0, 158},
        {209, 0, 48},    {210, 0, 164},   {211, 0, 48},    {217, 0, 168},   {218, 0, 169},   {219, 0, 48},
        {0, 0, 48},      {-1, 0, 48},     {1000, 0, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Properties from 128 up do not fit a signed char, yet the cast yields the same single
        // byte the helper must produce: type 157 expects one byte 0x80.
        const std::string expected = c.charProp ? std::string(1, static_cast<char>(c.charProp)) : std::string("0");
        EXPECT_EQ(expected, CStkDataHelper::getEntrustProp(c.type));
        EXPECT_EQ(c.intProp, CStkDataHelper::getIntEntrustProp(c.type));
    }
}

TEST(StkEntrustPropTest, ReverseOfText)
{
    // Text without a known property comes back as 50, including empty text and bytes from 0x80 up.
    // Only the first character is read, so "4xyz" equals "4". The reverse knows more than the
    // forward table: "o" gives 114, while 114 itself goes out as "0".
    struct {
        const char* prop;
        int type;
    } const cases[] = {
        {"", 50},      {"0", 50},     {"/", 50},     {" ", 50},     {"1", 52},     {"4", 55},     {"W", 90},
        {"X", 144},    {"_", 151},    {"`", 99},     {"s", 115},    {"t", 116},    {"w", 119},    {"z", 122},
        {"{", 152},    {"\x7f", 156}, {"u", 118},    {"p", 183},    {"q", 182},    {"n", 143},    {"m", 112},
        {"o", 114},    {"r", 117},    {"v", 121},    {"\x80", 50},  {"\x86", 50},  {"\xFF", 50},  {"4xyz", 55},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, CStkDataHelper::getPriceTypeByEntrustProp(std::string(c.prop))) << c.prop;
    }
}

TEST(StkEntrustPropTest, ReverseOfNumber)
{
    // The number is the character code of the text form, so 52 corresponds to "4", and a plain 0
    // is merely unknown. Gaps inside the range, such as 149, 155 and 159, fall back to 50. Unlike
    // the text form, 127 is not the limit: 134 gives 163, whereas the byte 0x86 gives 50.
    struct {
        int prop;
        int type;
    } const cases[] = {
        {52, 55},   {48, 50},   {0, 50},    {-1, 50},   {-200, 50}, {49, 52},   {88, 144},  {110, 143},
        {126, 155}, {127, 156}, {134, 163}, {135, 184}, {138, 187}, {139, 190}, {148, 199}, {149, 50},
        {150, 201}, {153, 204}, {154, 205}, {155, 50},  {156, 206}, {158, 208}, {159, 50},  {164, 50},
        {167, 50},  {168, 217}, {169, 218}, {170, 50},  {1000, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, CStkDataHelper::getPriceTypeByEntrustProp(c.prop)) << c.prop;
    }
}

TEST(StkEntrustPropTest, RoundTrips)
{
    // The sweep starts below zero and runs past the highest type in the tables, so types added or
    // shifted in one direction only are caught here even if no table row names them.
    for (int type = -5; type <= 260; ++type) {
        SCOPED_TRACE(type);
        const std::string text = CStkDataHelper::getEntrustProp(type);
        // "0" is shared by many types, so it cannot be reversed to the one it came from and is
        // skipped.
        if (text != "0") {
            // Properties 128 to 134 have no text form the reverse reads (bytes above 127).
            const int expected = (type >= 157 && type <= 163) ? 50 : type;
            EXPECT_EQ(expected, CStkDataHelper::getPriceTypeByEntrustProp(text));
        }
        const int number = CStkDataHelper::getIntEntrustProp(type);
        // 48 is the number form of that shared default and is skipped for the same reason. Types
        // 157 to 163 need no exception here: 163 goes out as 134 and returns as 163.
        if (number != 48) {
            // 210 goes out as 164, which comes back as the ordinary limit order.
            EXPECT_EQ(type == 210 ? 50 : type, CStkDataHelper::getPriceTypeByEntrustProp(number));
        }
    }
}

TEST(StkEntrustPropTest, HongKongConnect)
{
    // Hong Kong connect has its own forward function with a narrow range. The types just outside
    // it, 91 and 95, and the ordinary 50 all give "0".
    struct {
        int type;
        const char* prop;
    } const cases[] = {{92, "d"}, {93, "e"}, {94, "f"}, {91, "0"}, {95, "0"}, {50, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.prop, CStkDataHelper::getHSGTEntrustProp(c.type)) << c.type;
    }
}

// ---- Credit operations ------------------------------------------------------------------------------------------

TEST(StkCreditOperationTest, EntrustTypeAndCashGroup)
{
    // The two results are independent: 1021 and 1022 share entrust type '6' but differ in cash
    // group, '0' against '1'. Unknown operations such as 0 and -1 yield '9' and '0', the same pair
    // as 19, so the result does not show whether the operation was recognised. Neighbours matter
    // too, since 1012 gives '7' and 1013 falls to '9'.
    struct {
        int op;
        int entrustType;
        int cashGroup;
    } const cases[] = {
        {19, '9', '0'},   {20, '6', '0'},   {21, '7', '0'},   {23, '7', '0'},   {24, '6', '0'},
        {25, '6', '0'},   {26, '9', '0'},   {1009, '9', '0'}, {1010, '7', '1'}, {1012, '7', '1'},
        {1013, '9', '0'}, {1020, '9', '0'}, {1021, '6', '0'}, {1022, '6', '1'}, {1024, '6', '1'},
        {1025, '9', '0'}, {1113, '7', '0'}, {0, '9', '0'},    {-1, '9', '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        EXPECT_EQ(c.entrustType, CStkDataHelper::getEntrustTypeByOperation(c.op));
        EXPECT_EQ(c.cashGroup, CStkDataHelper::getCashgroupByOperation(c.op));
    }
}

// ---- Predicates -------------------------------------------------------------------------------------------------

TEST(StkPredicateTest, PriceTypesAndProperties)
{
    // Checking a whole range rather than samples pins both ends of each interval. The groups may
    // overlap: 88 and 89 are market price types and also satisfy isAgreementProp, so callers must
    // not treat the predicates as exclusive.
    for (int t = 0; t <= 260; ++t) {
        SCOPED_TRACE(t);
        const bool market = t >= 84 && t <= 89;
        EXPECT_EQ(market, CStkDataHelper::isMarketPriceEntrustProp(t));
        EXPECT_EQ(market || t == 50, CStkDataHelper::isBizsPushNewEntrustProp(t));
        EXPECT_EQ((t >= 88 && t <= 94) || (t >= 123 && t <= 134), CStkDataHelper::isAgreementProp(t));
        EXPECT_EQ(t >= 139 && t <= 148, CStkDataHelper::isNewBondProp(t));
    }
}

TEST(StkPredicateTest, PushNewStatus)
{
    // The predicate works by exclusion: these three statuses are false, and the other values
    // tested, even 0 and 255, are true. A new status would therefore count as true until it is
    // excluded.
    for (int s : {'5', '6', '9'}) {
        EXPECT_FALSE(CStkDataHelper::isBizsPushNewStatus(s)) << s;
    }
    // The element type is spelled out because the list mixes char and int, from which a
    // range-based for cannot deduce a single type.
    for (int s : std::initializer_list<int>{'0', '1', '2', '3', '4', '7', '8', 255, 0}) {
        EXPECT_TRUE(CStkDataHelper::isBizsPushNewStatus(s)) << s;
    }
}

TEST(StkPredicateTest, RiskControlCheckedOperations)
{
    // The accepted operations are not one interval: 23 lies between 22 and 24 but is rejected
    // below. 1099 and 1100 are tested with their neighbours 1098 and 1101 to fix both edges.
    for (int op : {18, 19, 20, 21, 22, 24, 1099, 1100}) {
        EXPECT_TRUE(CStkDataHelper::isCheckOrderByRCBus(op)) << op;
    }
    for (int op : {17, 23, 25, 1098, 1101, 0, -1}) {
        EXPECT_FALSE(CStkDataHelper::isCheckOrderByRCBus(op)) << op;
    }
}

TEST(StkPredicateTest, QuickGeneratedOrders)
{
    // The broker type selects the set of price types, so one price type can differ between
    // brokers: 85 passes for 2 and 3 but not for 6, and 92 passes for 7 but not for 3 or 8. Sets
    // have holes, as 6 accepts 84 and 86 around 85. Broker types without a set, such as 1 or 1001,
    // are refused even for 50.
    struct {
        int brokerType;
        int priceType;
        bool quick;
    } const cases[] = {
        {2, 50, true},   {2, 54, true},   {2, 55, true},   {2, 56, false},  {2, 58, true},   {2, 59, true},
        {2, 81, true},   {2, 84, true},   {2, 85, true},   {2, 89, true},   {2, 90, false},  {2, 101, true},
        {2, 102, false}, {2, 117, true},  {2, 200, false}, {2, 201, true},  {2, 205, true},  {2, 206, false},
        {3, 85, true},   {3, 203, true},  {3, 92, false},  {6, 50, true},   {6, 84, true},   {6, 85, false},
        {6, 86, true},   {6, 89, true},   {6, 138, false}, {6, 139, true},  {6, 142, true},  {6, 143, false},
        {7, 92, true},   {7, 94, true},   {7, 50, false},  {11, 93, true},  {11, 95, false}, {10, 115, true},
        {10, 116, true}, {10, 117, false}, {10, 119, true}, {10, 122, true}, {10, 50, false}, {1, 50, false},
        {4, 50, false},  {5, 50, false},  {8, 92, false},  {9, 50, false},  {12, 50, false}, {1001, 50, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.quick, CStkDataHelper::canQuickGenerateOrder(c.brokerType, c.priceType))
            << c.brokerType << " " << c.priceType;
    }
}

// ---- Names ------------------------------------------------------------------------------------------------------

TEST(StkNameTest, BrokerPriceTypeNames)
{
    // The named types are not contiguous: 117 and 118 lie between named ones and yield an empty
    // string, as does the ordinary 50. Callers showing the name must cope with an empty one.
    struct {
        int type;
        const char* name;
    } const cases[] = {
        {84, "对手方最优价格"},         {85, "最优五档即时成交剩余转限价"}, {86, "本方最优价格"},
        {87, "即时成交剩余撤销"},       {88, "最优五档即时成交剩余撤销"},   {89, "全额成交或撤单"},
        {115, "集合竞价转让"},          {116, "盘后协议转让"},              {119, "协议定价"},
        {120, "协议成交确认"},          {121, "协议互报成交确认"},          {122, "限价"},
        {50, ""}, {83, ""}, {90, ""}, {117, ""}, {118, ""}, {123, ""}, {0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, CStkDataHelper::getBrokerPriceTypeName(c.type)) << c.type;
    }
}

TEST(StkNameTest, OperationNamesByEntrustType)
{
    // The names must come from side, entrust type and price type alone; the account pointer is
    // null in each row, so reading through it would crash the test.
    const boost::shared_ptr<CAccountInfo> noAccount;
    // The entrust type picks the group, then price type and side refine it. Under '6', price type
    // 102 gives the direct repayment name on both sides, but under '7' direct return applies to
    // side '0' only. Under '0', a business named for one side falls back to the plain name on the
    // other: 61 has its own name for '0' and the ordinary sell name for '1'. Sides 'Q' and 'B'
    // give pledge names there even with price types 58 and 61.
    struct {
        int side;
        int entrustType;
        int priceType;
        const char* name;
    } const cases[] = {
        // Plain buys and sells.
        {'0', '5', 50, "买入"}, {'1', '5', 102, "卖出"}, {'Q', '5', 50, ""},
        // Financing.
        {'0', '6', 50, "融资买入"}, {'1', '6', 50, "卖券还款"}, {'0', '6', 102, "直接还款"}, {'1', '6', 102, "直接还款"},
        {'2', '6', 50, ""},
        // Securities lending.
        {'0', '7', 50, "买券还券"}, {'1', '7', 50, "融券卖出"}, {'0', '7', 101, "直接还券"}, {'1', '7', 102, "融券卖出"},
        {'B', '7', 50, ""},
        // Collateral.
        {'0', '9', 107, "划入"}, {'1', '9', 107, "划出"}, {'2', '9', 107, ""}, {'0', '9', 58, ""}, {'1', '9', 59, ""},
        {'0', '9', 101, ""}, {'0', '9', 50, "担保品买入"}, {'1', '9', 102, "担保品卖出"}, {'Q', '9', 50, ""},
        // Ordinary orders: the price type names the business.
        {'0', '0', 50, "买入"}, {'1', '0', 50, "卖出"}, {'0', '0', 58, ""}, {'1', '0', 59, ""},
        {'0', '0', 61, "报价回购买入"}, {'1', '0', 61, "卖出"}, {'0', '0', 79, "基金申购"}, {'1', '0', 79, "基金赎回"},
        {'0', '0', 81, "ETF申购"}, {'1', '0', 81, "ETF赎回"}, {'0', '0', 90, "基金合并"}, {'1', '0', 90, "基金分拆"},
        {'0', '0', 118, "询价申报"}, {'1', '0', 118, "卖出"}, {'0', '0', 143, "大宗成交申报买入"},
        {'1', '0', 143, "大宗成交申报卖出"}, {'0', '0', 144, "协议回购正回购"}, {'1', '0', 144, "卖出"},
        {'0', '0', 145, "买入"}, {'1', '0', 145, "协议回购逆回购"}, {'0', '0', 146, "买入"}, {'0', '0', 147, "协议购回"},
        {'1', '0', 148, "协议购回"}, {'0', '0', 149, "协议续做"}, {'1', '0', 150, "协议续做"},
        {'0', '0', 182, "连续竞价买入"}, {'1', '0', 182, "连续竞价卖出"}, {'0', '0', 190, "点击成交报价申报买入"},
        {'1', '0', 194, "询价成交询价申报卖出"}, {'0', '0', 199, "竞买成交应价申报买入"}, {'1', '0', 200, "卖出"},
        {'Q', '0', 50, "质押入库"}, {'B', '0', 61, "质押出库"}, {'Q', '0', 58, "质押入库"}, {'2', '0', 50, ""},
        {'C', '0', 50, ""},
        // Entrust types without names.
        {'0', '1', 50, ""}, {'0', '8', 50, ""}, {'0', 'A', 50, ""}, {'0', 0, 50, ""},
    };
    for (const auto& c : cases) {
        // Side and entrust type are cast to char for the failure message, since as ints they would
        // print as 48 or 81 instead of 0 or Q.
        EXPECT_EQ(c.name, CStkDataHelper::getExOptName(c.side, c.entrustType, noAccount, c.priceType))
            << static_cast<char>(c.side) << " " << static_cast<char>(c.entrustType) << " " << c.priceType;
    }
}

TEST(StkNameTest, BusinessNamesByPriceType)
{
    // Here the price type comes before the side, the reverse of getExOptName; both are ints, so
    // swapped arguments compile unnoticed. There is no fallback to plain buy or sell names either:
    // 61 with side '1' is empty here but has a name there. The same type can also be worded
    // differently, as 144 with side '0' shows.
    struct {
        int priceType;
        int side;
        const char* name;
    } const cases[] = {
        // Side-independent businesses.
        {184, '0', "转融通出借"}, {185, 'Q', "转融通出借"}, {186, '1', "转融通出借展期"},
        {187, 0, "转融通出借提前了结"}, {217, '1', "基金配售"}, {218, '2', "基金公开发售"},
        // By side; no default names.
        {61, '0', "报价回购买入"}, {61, '1', ""}, {63, '0', "报价提前购回"}, {63, '1', ""},
        {79, '1', "基金赎回"}, {81, '0', "ETF申购"}, {82, '0', "现券交易买入"}, {82, '1', "现券交易卖出"},
        {90, '1', "基金分拆"}, {112, '0', "货币基金申购"}, {112, '1', "货币基金赎回"}, {115, '0', "集合竞价买入"},
        {116, '1', "盘后协议卖出"}, {118, '1', ""}, {144, '0', "协议回购成交申报正回购"}, {144, '1', ""},
        {145, '0', ""}, {145, '1', "协议回购成交申报逆回购"}, {146, '0', "协议回购到期确认"}, {146, '1', "协议回购到期确认"},
        {147, '0', "协议回购提前终止申报正回购"}, {148, '1', "协议回购提前终止申报逆回购"},
        {149, '0', "协议回购到期续做正回购"}, {150, '1', "协议回购到期续做逆回购"}, {151, '0', "协议回购意向申报正回购"},
        {151, '1', "协议回购意向申报逆回购"}, {152, '1', "协议回购成交申报确认"}, {153, '0', "协议回购成交申报拒绝"},
        {154, '1', "协议回购到期续做申报确认"}, {155, '0', "协议回购到期续做申报拒绝"}, {156, '1', "协议回购换券申报"},
        {157, '0', "协议回购换券申报确认"}, {158, '1', "协议回购换券申报拒绝"}, {159, '0', "协议回购提前终止申报确认"},
        {160, '1', "协议回购提前终止申报拒绝"}, {161, '0', "协议回购解除质押申报正回购"},
        {161, '1', "协议回购解除质押申报逆回购"}, {162, '1', "协议回购解除质押申报确认"},
        {163, '0', "协议回购解除质押申报拒绝"}, {183, '0', "申购申报"}, {183, '1', ""},
        {190, '0', "点击成交报价申报买入"}, {191, '1', "点击成交报价确认卖出"}, {195, '0', "询价成交询价回复买入"},
        {197, '1', "竞买成交竞买预约卖出"}, {199, '1', "竞买成交应价申报卖出"}, {201, '0', "场外认购买入"},
        {201, '1', "场外认购卖出"}, {202, '0', "场外申购"}, {202, '1', "场外赎回"}, {203, '1', "场外转换"},
        {204, '0', "场外分红方式变更"}, {206, '0', "交易解除申报买入"}, {206, '1', "交易解除申报卖出"},
        // Unlisted types and other sides.
        {50, '0', ""}, {143, '0', ""}, {182, '1', ""}, {205, '0', ""}, {79, 'Q', ""}, {152, '2', ""}, {190, 'B', ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, CStkDataHelper::getExOptNameByProp(c.priceType, c.side))
            << c.priceType << " " << static_cast<char>(c.side);
    }
}

}  // namespace
}  // namespace qnservice
