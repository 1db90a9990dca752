/*
 * Loads five kinds of bond data from a quote server into the data center. Each InstrumentHelper
 * method here runs its body through CQuoteTableLoad::runOnDataCenter, asks for one numbered table
 * per market through requestTable, turns each row into a new or shared record by column number,
 * and hands the collection to an IDataCenter setter. The caller's callback then gets a server
 * document, except in the level load, where it is called after each market and before the store.
 * Columns that cannot be read leave defaults in the record, and two of the loaders count the rows
 * where this happened because of a type mismatch.
 */
#include "market/InstrumentHelper.h"

#include <algorithm>
#include <iterator>

#include <boost/make_shared.hpp>

#include "helper/ValueToString.h"
#include "market/QuoteServerReply.h"
#include "market/QuoteTableLoad.h"
#include "record/BsonGlue.h"
#include "records/BondRecords.h"
#include "tradercenter/IDataCenter.h"
#include "utils/Hash.h"

namespace qnservice {

namespace {

constexpr int kBondTradeTable = 2027;
constexpr int kBondInfoTable = 2006;   // both the level texts and the full information
constexpr int kConvertibleExpiresTable = 4004;
// Table ids as the server knows them. They go into the request unchanged, and the note texts in
// getConvertBondInfo and getBondInfo repeat 4004 and 2006 as literals, so a changed id has to be
// changed there too.
constexpr int kBondInterestTable = 2043;

// Bond rows may come as documents or as arrays.
constexpr bool kArraysAreRows = true;

// getBondLevelInfo passes over any market not listed here without sending a request.
const char* const kLevelMarkets[] = {"SZ", "SH", "BANK"};

// The field of CBondInfo that holds column c has the id kBondInfoFirstField + c.
constexpr int kBondInfoFirstField = 3080301;
// Columns run from 0 to 56, so the field ids run from 3080301 to 3080357; column 4, for instance,
// is field 3080305.
constexpr int kBondInfoColumns = 57;
// Integer columns that read 0 when absent or not numeric; the others keep the new record's value.
const int kBondInfoZeroedColumns[] = {4, 7, 19, 26, 33, 39, 41, 47, 50, 51};

// Consulted only for fields of integer type, so listing a column whose field is a text, a 64-bit
// integer or a double has no effect.
bool isZeroedColumn(int column)
{
    for (int zeroed : kBondInfoZeroedColumns) {
        if (zeroed == column) {
            return true;
        }
    }
    return false;
}

// One bond table of one market: the reply as it came, the table document and its rows.
struct CBondTable {
    // The reply and the table are kept beside the rows because the loaders differ in which of the
    // two they pass to the callback.
    bson::BSONObj reply;
    bson::BSONObj table;
    std::vector<bson::BSONObj> rows;
};

// With daily set, the table is picked out of the reply for the given market; otherwise the whole
// table of the reply is used. The trade and level loads ask for the daily form, the other three
// for the whole one.
CBondTable requestTable(const QuoteRequestFunction& request, const std::string& market, int metaId, long long timeTag,
                        bool daily)
{
    CBondTable result;
    result.reply = request(CQuoteServerRequest::tableRequest(market, metaId, timeTag));
    result.table =
        daily ? CQuoteServerReply::dailyTable(market, result.reply) : CQuoteServerReply::wholeTable(result.reply);
    result.rows = CQuoteServerReply::tableRows(result.table, kArraysAreRows);
    return result;
}

// An empty callback is accepted and means that the caller wants no document back.
void callBack(const QuoteReplyCallback& callback, const bson::BSONObj& document)
{
    if (callback) {
        callback(document);
    }
}

// Supplies the wording for the notes on mistyped columns. Any type other than the three listed is
// described as a double.
const char* fieldTypeName(int type)
{
    switch (type) {
    case FIELD_TYPE_STRING: return "a text";
    case FIELD_TYPE_INT: return "an integer";
    case FIELD_TYPE_INT64: return "a 64-bit integer";
    default: return "a double";
    }
}

// Fills the record from a row; answers the first column present in the row with a type its field does not take
// (-1 for none): that field keeps its value, so the load says so once.
int readBondInfoColumns(const bson::BSONObj& row, CBondInfo& info)
{
    int mistyped = -1;
    for (int column = 0; column < kBondInfoColumns; ++column) {
        const int fieldId = kBondInfoFirstField + column;
        // The record's own field description decides which type to read, so the table layout is
        // not repeated here. A column without a field is skipped and never counts as mistyped.
        const CFieldDes* field = info.getFieldDes(fieldId);
        if (field == nullptr) {
            continue;
        }
        // Columns are looked up by their decimal number as a name. BSON arrays name their elements
        // "0", "1" and so on, so the same lookup serves rows sent as arrays and rows sent as
        // documents.
        const std::string name = std::to_string(column);
        bool read = true;
        switch (field->m_eType) {
        case FIELD_TYPE_STRING: {
            std::string text;
            read = readBsonField(row, name, text);
            if (read) {
                info.setData(fieldId, text);
            }
            break;
        }
        case FIELD_TYPE_INT: {
            int value = 0;
            read = readBsonField(row, name, value);
            // A zeroed column is written even when the read failed, which stores the 0 that value
            // started with. For other integer columns a failed read writes nothing and the
            // record's initial value stands.
            if (read || isZeroedColumn(column)) {
                info.setData(fieldId, value);
            }
            break;
        }
        case FIELD_TYPE_INT64: {
            long long value = 0;
            read = readBsonField(row, name, value);
            if (read) {
                info.setData(fieldId, static_cast<int64_t>(value));
            }
            break;
        }
        case FIELD_TYPE_DOUBLE: {
            double value = 0.0;
            read = readBsonField(row, name, value);
            if (read) {
                info.setData(fieldId, value);
            }
            break;
        }
        default:
            break;
        }
        // A failed read alone does not tell an absent column from one of the wrong type; hasField
        // does. If column 3 is absent and columns 7 and 12 are present with unsuitable types, the
        // answer is 7. A zeroed column counts here too, although its field was set to 0.
        if (!read && mistyped < 0 && row.hasField(name)) {
            mistyped = column;
        }
    }
    return mistyped;
}

// Overload resolution on the field's static type picks the wording; the value itself is ignored.
// Reading a field of a further type through CMistypedColumn may need another overload here.
const char* kindName(const std::string&) { return fieldTypeName(FIELD_TYPE_STRING); }
const char* kindName(int) { return fieldTypeName(FIELD_TYPE_INT); }
const char* kindName(double) { return fieldTypeName(FIELD_TYPE_DOUBLE); }

// The first column of a row that is present with a type its field does not take: that field keeps its value.
struct CMistypedColumn {
    // Points at the name given to read, without a copy. The callers pass string literals, which is
    // why the struct can be copied out of the row loop and used later.
    const char* column = nullptr;
    const char* kind = nullptr;

    // Reads the column and remembers only the first mismatch, in the order of the calls and not of
    // the column numbers. An absent column is not a mismatch.
    template <class T>
    void read(const bson::BSONObj& row, const char* name, T& value)
    {
        if (!readBsonField(row, name, value) && column == nullptr && row.hasField(name)) {
            column = name;
            kind = kindName(value);
        }
    }
};

}  // namespace

// Loads the trading parameters of one market's bonds. The answer is false when the table had no
// rows, but by then the empty list has already been stored and the callback called.
bool InstrumentHelper::getBondTradeInfo(const QuoteRequestFunction& request, const std::string& market,
                                        QuoteReplyCallback callback)
{
    const char* const loader = "getBondTradeInfo";
    // The lambda captures the arguments and locals by reference, so it must run before this method
    // returns. The same holds for the other loaders.
    return CQuoteTableLoad::runOnDataCenter(loader, &market, [&](IDataCenter& dataCenter) {
        const CBondTable bonds =
            requestTable(request, market, kBondTradeTable, CQuoteServerRequest::kLatestTimeTagMs, true);
        std::vector<boost::shared_ptr<CBondTradeInfo> > infos;
        infos.reserve(bonds.rows.size());
        for (const bson::BSONObj& row : bonds.rows) {
            const boost::shared_ptr<CBondTradeInfo> info = boost::make_shared<CBondTradeInfo>();
            info->m_strMarket = market;
            readBsonField(row, "0", info->m_strCode);
            readBsonField(row, "1", info->m_nBondTradeType);
            readBsonField(row, "2", info->m_dPriceTick);
            readBsonField(row, "3", info->m_dValue3);
            readBsonField(row, "4", info->m_dValue4);
            // The 64-bit columns go through a long long that starts with the field's present value
            // and is written back only after a successful read, so a failed read leaves the field
            // as it was.
            long long value = info->m_nValue5;
            if (readBsonField(row, "5", value)) {
                info->m_nValue5 = value;
            }
            readBsonField(row, "6", info->m_nValue6);
            readBsonField(row, "7", info->tradeUnit);
            value = info->m_nValue8;
            if (readBsonField(row, "8", value)) {
                info->m_nValue8 = value;
            }
            readBsonField(row, "9", info->m_nValue9);
            readBsonField(row, "10", info->m_nValue10);
            // Columns 11 to 14 are read for SH only. For a market other than SH and SZ these four
            // fields keep the new record's values.
            if (market == "SH") {
                value = info->m_nValue11;
                if (readBsonField(row, "11", value)) {
                    info->m_nValue11 = value;
                }
                readBsonField(row, "12", info->m_nValue12);
                value = info->m_nValue13;
                if (readBsonField(row, "13", value)) {
                    info->m_nValue13 = value;
                }
                readBsonField(row, "14", info->m_nValue14);
            } else if (market == "SZ") {
                // SZ sends no columns 11 to 14: they repeat 5, 6, 8 and 9.
                info->m_nValue11 = info->m_nValue5;
                info->m_nValue12 = info->m_nValue6;
                info->m_nValue13 = info->m_nValue8;
                info->m_nValue14 = info->m_nValue9;
            }
            infos.push_back(info);
        }
        dataCenter.setBondTradeInfos(market, infos);
        callBack(callback, bonds.reply);
        return !infos.empty();
    });
}

// Gathers the level texts of several markets into one table and stores it once at the end. The
// answer is true even if no market was accepted or no row arrived.
bool InstrumentHelper::getBondLevelInfo(const QuoteRequestFunction& request, std::set<std::string> markets,
                                        QuoteReplyCallback callback)
{
    const char* const loader = "getBondLevelInfo";
    std::string loading;
    // The address of loading is passed while the string is still empty; the loop sets it before
    // each request, so it names the market in progress.
    return CQuoteTableLoad::runOnDataCenter(loader, &loading, [&](IDataCenter& dataCenter) {
        IDataCenter::BondLevelTable levels;
        for (const std::string& market : markets) {
            if (std::find(std::begin(kLevelMarkets), std::end(kLevelMarkets), market) == std::end(kLevelMarkets)) {
                continue;
            }
            loading = market;
            const CBondTable bonds =
                requestTable(request, market, kBondInfoTable, CQuoteServerRequest::kBondTablesTimeTagMs, true);
            for (const bson::BSONObj& row : bonds.rows) {
                const boost::shared_ptr<BondInfo> level = boost::make_shared<BondInfo>();
                readBsonField(row, "2", level->m_strColumn2Text);
                readBsonField(row, "0", level->m_strCode);
                readBsonField(row, "1", level->m_strColumn1Text);
                readBsonField(row, "11", level->m_strFirstLevel);
                readBsonField(row, "17", level->m_strColumn17Text);
                level->m_strColumn17Hash = valueToString(utils::hash(level->m_strColumn17Text));
                readBsonField(row, "20", level->m_strSecondLevel);
                readBsonField(row, "28", level->m_nIssuingMethod);
                readBsonField(row, "29", level->m_strColumn29Text);
                readBsonField(row, "30", level->m_strGuarantee);
                // The key is the code without the market, so a code that occurs twice keeps the
                // later row. The set is sorted, which makes the order BANK, SH, SZ: a code found
                // in both SH and SZ ends with the SZ record.
                levels[level->m_strCode] = level;
            }
            callBack(callback, bonds.reply);
        }
        // With nothing gathered the setter is not called at all, unlike in the other loaders,
        // which store even an empty collection.
        if (!levels.empty()) {
            dataCenter.setBondLevelInfos(levels);
        }
        return true;
    });
}

// Loads the convertible bond records of one market, keyed by market and code, and notes once how
// many rows held a column of an unexpected type.
bool InstrumentHelper::getConvertBondInfo(const QuoteRequestFunction& request, const std::string& market,
                                          QuoteReplyCallback callback)
{
    const char* const loader = "getConvertBondInfo";
    return CQuoteTableLoad::runOnDataCenter(loader, nullptr, [&](IDataCenter& dataCenter) {
        IDataCenter::ConvertibleExpiresMap expiries;
        const CBondTable bonds =
            requestTable(request, market, kConvertibleExpiresTable, CQuoteServerRequest::kBondTablesTimeTagMs, false);
        std::size_t mistypedRows = 0;
        CMistypedColumn first;
        for (const bson::BSONObj& row : bonds.rows) {
            const boost::shared_ptr<CConvertibleExpires> expiry = boost::make_shared<CConvertibleExpires>();
            CMistypedColumn mistyped;
            // The order of these reads decides which column the note names: a row mistyped in both
            // 2 and 25 is reported as 25, because 25 is read first.
            mistyped.read(row, "0", expiry->m_strCode);
            mistyped.read(row, "1", expiry->m_strColumn1);
            mistyped.read(row, "3", expiry->m_strColumn3);
            mistyped.read(row, "23", expiry->m_nColumn23);
            mistyped.read(row, "10", expiry->m_nColumn10);
            mistyped.read(row, "24", expiry->m_nColumn24);
            mistyped.read(row, "6", expiry->m_dColumn6);
            mistyped.read(row, "21", expiry->m_dColumn21);
            mistyped.read(row, "25", expiry->m_dColumn25);
            mistyped.read(row, "2", expiry->m_strColumn2);
            if (mistyped.column != nullptr) {
                ++mistypedRows;
                // Each row counts once however many of its columns are mistyped, and the first
                // such row supplies the example for the note.
                first = first.column != nullptr ? first : mistyped;
            }
            // For market SH and code 123 the key is SH123. Rows without a readable code share the
            // bare market as key, so only the last of them remains.
            expiries[market + expiry->m_strCode] = expiry;
        }
        if (first.column != nullptr) {
            const std::string what = std::string("of table 4004 hold a column of another type than "
                                                 "CConvertibleExpires reads (first: column \"") +
                                     first.column + "\", read as " + first.kind +
                                     "): its field keeps the new record's value (0 or empty)";
            CQuoteTableLoad::noteUnreadRows(loader, market, mistypedRows, bonds.rows.size(), what.c_str());
        }
        dataCenter.setConvertibleExpiresInfos(expiries);
        callBack(callback, bonds.reply);
        return true;
    });
}

// Loads the full records of the table that getBondLevelInfo also reads, here in its whole form and
// with the fields driven by the record's descriptions.
bool InstrumentHelper::getBondInfo(const QuoteRequestFunction& request, const std::string& market,
                                   QuoteReplyCallback callback)
{
    const char* const loader = "getBondInfo";
    return CQuoteTableLoad::runOnDataCenter(loader, nullptr, [&](IDataCenter& dataCenter) {
        IDataCenter::CBondInfoMap infos;
        const CBondTable bonds =
            requestTable(request, market, kBondInfoTable, CQuoteServerRequest::kBondTablesTimeTagMs, false);
        std::size_t uncoded = 0;
        std::size_t mistypedRows = 0;
        int firstMistyped = -1;
        for (const bson::BSONObj& row : bonds.rows) {
            const boost::shared_ptr<CBondInfo> info = boost::make_shared<CBondInfo>();
            // The key is market and code: the market goes in first.
            info->m_strMarket = market;
            const int mistyped = readBondInfoColumns(row, *info);
            if (mistyped >= 0) {
                ++mistypedRows;
                firstMistyped = firstMistyped < 0 ? mistyped : firstMistyped;
            }
            uncoded += info->m_strColumn0.empty() ? 1 : 0;
            // The key can be taken only now, after the columns have supplied the code. Rows with
            // equal keys replace one another, and the last one stays.
            infos[info->getKey()] = info;
        }
        CQuoteTableLoad::noteUnreadRows(loader, market, uncoded, bonds.rows.size(),
                                        "of table 2006 have no code (column \"0\"): filed under an empty code (each "
                                        "bond is one top-level element of the table)");
        if (firstMistyped >= 0) {
            const CFieldDes* field = CBondInfo().getFieldDes(kBondInfoFirstField + firstMistyped);
            const std::string what =
                "of table 2006 hold a column of another type than CBondInfo reads (first: column \"" +
                std::to_string(firstMistyped) + "\", read as " +
                fieldTypeName(field != nullptr ? field->m_eType : FIELD_TYPE_DOUBLE) +
                "): its field keeps the new record's value (0 or empty)";
            CQuoteTableLoad::noteUnreadRows(loader, market, mistypedRows, bonds.rows.size(), what.c_str());
        }
        dataCenter.setCBondInfos(infos);
        // The callback receives the table document here, not the complete reply.
        callBack(callback, bonds.table);
        return true;
    });
}

// Groups the rows of the interest table by columns 1 and 0, so one record collects the payments of
// several rows.
bool InstrumentHelper::getBondInterestPaymentInfo(const QuoteRequestFunction& request, const std::string& market,
                                                  QuoteReplyCallback callback)
{
    const char* const loader = "getBondInterestPaymentInfo";
    return CQuoteTableLoad::runOnDataCenter(loader, nullptr, [&](IDataCenter& dataCenter) {
        IDataCenter::BondInterestPayMap payments;
        const CBondTable bonds =
            requestTable(request, market, kBondInterestTable, CQuoteServerRequest::kBondTablesTimeTagMs, false);
        for (const bson::BSONObj& row : bonds.rows) {
            std::string firstKey;
            std::string code;
            readBsonField(row, "1", firstKey);
            readBsonField(row, "0", code);
            // A reference into the map: operator[] adds a null pointer for a new key, and the
            // assignment below fills that entry in place. Later rows with the same key find the
            // record and extend it.
            boost::shared_ptr<CBondInterestPayInfo>& info =
                payments[CBondInterestPayInfo::genHashKey(firstKey, code, 0)];
            if (!info) {
                info = boost::make_shared<CBondInterestPayInfo>();
            }
            info->m_strFirstKey = firstKey;
            info->m_strCode = code;
            int payment = 0;
            readBsonField(row, "2", payment);
            // Payments keep the order of the rows: two rows of one key with 3 and 5 in column 2
            // give 3, 5. A row whose column 2 cannot be read still adds an entry, so the list has
            // one entry per row.
            info->m_vecPayments.push_back(payment);
        }
        dataCenter.setBondInterestPayInfos(payments);
        callBack(callback, bonds.table);
        return true;
    });
}

}  // namespace qnservice
