// Option-combination strategies: their codes as price types of combination orders, the exchange's list loaded
// from the quote server, and the two conversion strategies of the Shenzhen option market.
#include "helper/DataHelper.h"

#include <exception>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "bson/BsonText.h"
#include "market/QuoteServerReply.h"
#include "market/QuoteServerRequest.h"
#include "market/QuoteTableLoad.h"
#include "record/BsonGlue.h"
#include "records/InstrumentTableRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const char* const kLoader = "getOptionStrategyByDateTime";

struct CStrategyCode {
    const char* code;
    int priceType;
    int buildPriceType;    // the instruction that builds the combination
    int releasePriceType;  // the one that releases it
};

// The local conversions have no instructions of their own.
const CStrategyCode kStrategyCodes[] = {
    {"CNSJC", 50, 165, 173}, {"PXSJC", 51, 166, 174}, {"PNSJC", 52, 167, 175}, {"CXSJC", 53, 168, 176},
    {"KS", 54, 169, 177},    {"KKS", 55, 170, 178},   {"ZBD", 56, -1, -1},     {"ZXJ", 57, -1, -1},
};

const EPriceType kNoPriceType = static_cast<EPriceType>(-1);

// The side flags of the reply's columns "3" and "4" ('S', 'D', 'N') and "5" ('Y', 'N'); an unknown code keeps
// the record's default.
void readSideColumn(const bson::BSONObj& row, const char* column, int& out)
{
    int code = 0;
    if (!readBsonField(row, column, code)) {
        return;
    }
    switch (code) {
    case 'S': out = '1'; break;
    case 'D': out = '2'; break;
    case 'N': out = '0'; break;
    default: break;
    }
}

void readYesNoColumn(const bson::BSONObj& row, const char* column, int& out)
{
    int code = 0;
    if (!readBsonField(row, column, code)) {
        return;
    }
    if (code == 'Y') {
        out = '1';
    } else if (code == 'N') {
        out = '0';
    }
}

// A character code sent as a number, or as a one-character text.
bool readCharacterCode(const bson::BSONObj& document, const char* column, int& out)
{
    std::string text;
    if (readBsonField(document, column, text)) {
        if (text.size() != 1) {
            return false;
        }
        out = static_cast<unsigned char>(text[0]);
        return true;
    }
    return readBsonField(document, column, out);
}

boost::shared_ptr<COptionCombStrategyComponent> readComponent(const bson::BSONObj& leg, const std::string& market)
{
    const boost::shared_ptr<COptionCombStrategyComponent> component =
        boost::make_shared<COptionCombStrategyComponent>();
    component->m_strMarket = market;
    int callOrPut = 0;
    if (readCharacterCode(leg, "11", callOrPut)) {
        if (callOrPut == 'C') {
            component->m_nCallOrPut = '0';
        } else if (callOrPut == 'P') {
            component->m_nCallOrPut = '1';
        }
    }
    int side = 0;
    if (readBsonField(leg, "12", side)) {
        if (side == 1) {
            component->m_nSideFlag = '0';
        } else if (side == 2) {
            component->m_nSideFlag = '1';
        }
    }
    // A covered leg is marked apart and wins over the holder/writer side.
    int covered = 0;
    if (readBsonField(leg, "16", covered) && covered == '1') {
        component->m_nSideFlag = '2';
    }
    readBsonField(leg, "13", component->m_nRatio);
    readBsonField(leg, "14", component->m_nColumn14Value);
    readBsonField(leg, "15", component->m_nColumn15Value);
    return component;
}

// The underlying instruments of a strategy: entries of kind "102" name Shenzhen stocks.
void readInstruments(const bson::BSONObj& row, COptionCombStrategy& strategy,
                     const boost::shared_ptr<IInstrumentCenter>& instruments)
{
    std::vector<bson::BSONElement> entries;
    if (!readBsonField(row, "6", entries) || !instruments) {
        return;
    }
    for (const bson::BSONElement& entry : entries) {
        if (entry.type() != bson::kObject) {
            continue;
        }
        const bson::BSONObj fields = entry.embeddedObject();
        std::string code;
        std::string kind;
        if (!readBsonField(fields, "8", kind) || kind != "102" || !readBsonField(fields, "7", code)) {
            continue;
        }
        const boost::shared_ptr<CInstrumentDetail> instrument = instruments->getInstrument("SZ", code);
        if (instrument) {
            strategy.m_instruments.push_back(instrument);
        }
    }
}

boost::shared_ptr<COptionCombStrategy> readStrategy(const bson::BSONObj& row, const std::string& market,
                                                    const boost::shared_ptr<IInstrumentCenter>& instruments)
{
    const boost::shared_ptr<COptionCombStrategy> strategy = boost::make_shared<COptionCombStrategy>();
    strategy->m_strMarket = market;
    readBsonField(row, "0", strategy->m_strCode);
    readBsonField(row, "1", strategy->m_strName);
    strategy->m_nPriceType = DataHelper::getOptionCombStrategyPriceType(strategy->m_strCode);
    readBsonField(row, "2", strategy->m_nColumn2Value);
    readSideColumn(row, "3", strategy->m_nColumn3Flag);
    readSideColumn(row, "4", strategy->m_nColumn4Flag);
    readYesNoColumn(row, "5", strategy->m_nColumn5Flag);
    readInstruments(row, *strategy, instruments);
    std::vector<bson::BSONElement> legs;
    if (readBsonField(row, "10", legs)) {
        for (const bson::BSONElement& leg : legs) {
            if (leg.type() == bson::kObject) {
                strategy->m_components.push_back(readComponent(leg.embeddedObject(), market));
            }
        }
    }
    strategy->m_nLegCount = static_cast<int>(strategy->m_components.size());
    return strategy;
}

boost::shared_ptr<COptionCombStrategy> conversionStrategy(const std::string& market, int priceType,
                                                          const char* code, const char* name, int side)
{
    const boost::shared_ptr<COptionCombStrategy> strategy = boost::make_shared<COptionCombStrategy>();
    strategy->m_strMarket = market;
    strategy->m_nPriceType = priceType;
    strategy->m_strCode = code;
    strategy->m_strName = name;
    strategy->m_nColumn2Value = 0;
    const boost::shared_ptr<COptionCombStrategyComponent> leg = boost::make_shared<COptionCombStrategyComponent>();
    leg->m_strMarket = market;
    leg->m_nCallOrPut = '0';
    leg->m_nSideFlag = side;
    leg->m_nRatio = 1;
    strategy->m_components.push_back(leg);
    strategy->m_nLegCount = 1;
    return strategy;
}

}  // namespace

EPriceType DataHelper::getOptionCombStrategyPriceType(const std::string& code)
{
    for (const CStrategyCode& entry : kStrategyCodes) {
        if (code == entry.code) {
            return static_cast<EPriceType>(entry.priceType);
        }
    }
    return kNoPriceType;
}

EPriceType DataHelper::getOptionCombStrategyPriceTypeByBrokerPriceType(EBrokerPriceType brokerPriceType)
{
    const int value = static_cast<int>(brokerPriceType);
    for (const CStrategyCode& entry : kStrategyCodes) {
        if (entry.buildPriceType != -1 && (value == entry.buildPriceType || value == entry.releasePriceType)) {
            return static_cast<EPriceType>(entry.priceType);
        }
    }
    return kNoPriceType;
}

std::string DataHelper::getOptionCombStrategyCode(EPriceType priceType)
{
    for (const CStrategyCode& entry : kStrategyCodes) {
        if (static_cast<int>(priceType) == entry.priceType) {
            return entry.code;
        }
    }
    return std::string();
}

void DataHelper::getOptionCombStrategyByDateTime(const boost::function<bson::BSONObj(bson::BSONObj)>& request,
                                                 int64_t dateTimeMs, const std::string& market,
                                                 boost::function<void(const bson::BSONObj&)> callback)
{
    const std::string date = std::to_string(utils::millisecondsToDate(dateTimeMs));
    QN_LOG_PF(QN_LOG_INFO, "[getOptionStrategyByDateTime] %s get %s option comb strategy list ...", date.c_str(),
              market.c_str());
    try {
        const boost::shared_ptr<IDataCenter> centre = CQuoteTableLoad::dataCenter(kLoader);
        if (!centre) {
            return;
        }
        const bson::BSONObj reply = request(CQuoteServerRequest::optionStrategyRequest(market));
        const bson::BSONObj table = CQuoteServerReply::dailyTable(market, reply);
        const boost::shared_ptr<IInstrumentCenter> instruments = TraderCenter::instance()->getInstCenter();
        std::vector<boost::shared_ptr<COptionCombStrategy> > strategies;
        // A row that is no document fails the whole load: half a strategy list is never stored.
        CQuoteServerReply::forEachTableRow(table, false, [&](const bson::BSONObj& row) {
            strategies.push_back(readStrategy(row, market, instruments));
        });
        QN_LOG_PF(QN_LOG_INFO, "[getOptionStrategyByDateTime] %s get %s OptionStrategy sucess, size is %d",
                  date.c_str(), market.c_str(), static_cast<int>(strategies.size()));
        centre->setOptionCombStrategies(strategies);
        if (callback) {
            callback(reply);
        }
    } catch (const bson::BSONObj& error) {
        QN_LOG_BF(QN_LOG_ERROR, "[getOptionStrategyByDateTime]:%1%", bson::jsonText(error));
    } catch (const std::exception& e) {
        QN_LOG_PF(QN_LOG_INFO,
                  "[getOptionStrategyByDateTime] exchange = %s, get stock list unknown error, exception = %s.",
                  market.c_str(), e.what());
    } catch (...) {
        QN_LOG_PF(QN_LOG_INFO, "[getOptionStrategyByDateTime] exchange = %s, get stock list unknown error.",
                  market.c_str());
    }
}

void DataHelper::createOptionCombStrategy(const std::string& market)
{
    if (market != "SZO") {
        return;
    }
    const boost::shared_ptr<IDataCenter> centre = CQuoteTableLoad::dataCenter("createOptionCombStrategy");
    if (!centre) {
        return;
    }
    centre->setOptionCombStrategies({
        conversionStrategy(market, 56, "ZBD", "认购期权普通卖出开仓转备兑开仓", '1'),
        conversionStrategy(market, 57, "ZXJ", "认购期权备兑开仓转普通卖出开仓", '2'),
    });
}

}  // namespace qnservice
