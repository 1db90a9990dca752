#pragma once
// Instrument centre of the client: the reference data of every instrument the client knows, by market and code,
// by code alone and by instrument key (utils::kpStockKey of market and code), with the bond, fund and ETF tables
// that come with it.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CBondInfo;
class CBondInterestPayInfo;
class CConvertibleExpires;
class CETFDetail;
class CIBankBondInfo;
class CInstrumentDetail;
class COTCFundPlanInfo;

// Market of a code in one of the centre's code tables (bonds, subscriptions). The market number is the
// exchange number of the quote server: the readers map it to market codes themselves.
struct CCodeMarketInfo {
    std::string m_strCode;
    int m_nMarket = -1;
};

class IInstrumentCenter {
public:
    // Member types: outside the class write IInstrumentCenter::InstrumentPtr (the call index shows the signatures
    // as declared, unqualified).
    typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;
    // Instrument key to instrument.
    typedef std::map<std::string, InstrumentPtr> InstrumentMap;
    // Pairs of instrument ids, in pairing order.
    typedef std::vector<std::pair<std::string, std::string>> InstrumentPairs;

    virtual ~IInstrumentCenter();

    // Replaces the instruments of `markets` by those of `instruments` (instruments of other markets in the list are
    // added too); other markets keep theirs. Empty entries are skipped. CMemoryInstrumentCenter does it under one
    // hold of its write lock, so a concurrent reader sees the old or the new instruments, never a part.
    virtual void setInstrumentDetail(const std::vector<std::string>& markets,
                                     const std::vector<InstrumentPtr>& instruments) = 0;
    // Adds or replaces each instrument under its market and code.
    virtual void updateInstruments(const std::vector<InstrumentPtr>& instruments) = 0;

    // The instrument of the market and code, or empty for one the centre does not hold. The market is matched as
    // spelt: a futures instrument the loaders filed under "CZCE" is not found as "ZF" (nor "SHFE" as "SF"), and
    // the centre writes no line; DataCenter::getInstrument says once which spelling holds it.
    virtual InstrumentPtr getInstrument(const std::string& market, const std::string& code) = 0;
    // The instrument of a code whatever its market (the centre decides which when several markets hold it), or
    // empty when none holds it.
    virtual InstrumentPtr getInstrumentByCode(const std::string& code) = 0;
    // The instrument of an instrument key (utils::kpStockKey of market and code), or empty for an unknown key.
    virtual InstrumentPtr getInstrumentByKey(const std::string& instrumentKey) = 0;

    // Out forms of the look-ups: true when found.
    bool getInstrument(InstrumentPtr& instrument, const std::string& market, const std::string& code);

    // Every instrument the centre holds, by instrument key; empty when it holds none.
    virtual InstrumentMap getInstruments() = 0;
    // The instruments of one market (ExchangeID), by instrument key; empty for a market without any.
    virtual InstrumentMap getExchangeInstruments(const std::string& market) = 0;
    // The main contracts among the instruments of a futures market, by instrument key; empty when there are none.
    virtual InstrumentMap getFutureMainContractInstruments(const std::string& market) = 0;
    // The instruments of one product (ProductID); empty for an unknown product.
    virtual std::vector<InstrumentPtr> getProductInstruments(const std::string& productId) = 0;
    // The instruments the centre keeps for exactly this EKpTraderType value (no bits combined), by instrument key;
    // the memory centre answers the table the host filed with setTraderTypeInstruments. 512 has its own operation.
    virtual InstrumentMap getTraderTypeInstruments(int traderType) = 0;
    // The instruments of trader type 512, by instrument key: getTraderTypeInstruments(512); empty when there are
    // none.
    virtual InstrumentMap getTraderType512Instruments() = 0;
    // Instruments whose packed security code (genSecu) agrees with one of the filter codes in category, class and
    // kind (bits 44 to 61), not in the code: a filter code stands for a kind of security, not for one instrument.
    virtual InstrumentMap getInstrumentsByFilter(const std::list<uint64_t>& filter) = 0;

    // Inter-bank bonds by key.
    virtual std::map<std::string, boost::shared_ptr<CIBankBondInfo>> getIBankBondInfos() = 0;

    // Convertible-bond expiries, keyed by market followed by code.
    virtual void setConvertibleExpiresInfos(const std::map<std::string, boost::shared_ptr<CConvertibleExpires>>& infos) = 0;
    // The convertible-bond expiry under the key (market followed by code), or empty when there is none.
    virtual boost::shared_ptr<CConvertibleExpires> getConvertibleExpiresInfo(const std::string& key) = 0;
    // Every convertible-bond expiry, as set last by setConvertibleExpiresInfos; empty before.
    virtual std::map<std::string, boost::shared_ptr<CConvertibleExpires>> getConvertibleExpiresInfos() = 0;

    // Bond information records, keyed by IData::getKey of the record.
    virtual void setCBondInfos(const std::map<std::string, boost::shared_ptr<CBondInfo>>& infos) = 0;
    // The bond information record of a market and code, or empty when there is none.
    virtual boost::shared_ptr<CBondInfo> getCBondInfo(const std::string& market, const std::string& code) = 0;
    // Every bond information record, as set last by setCBondInfos; empty before.
    virtual std::map<std::string, boost::shared_ptr<CBondInfo>> getCBondInfos() = 0;
    // Bonds of the same issuer as the given bond code: issuer to bond codes.
    virtual std::map<std::string, std::vector<std::string>> getCBondSameIssuer(const std::string& code) = 0;

    // Interest payments, keyed by CBondInterestPayInfo::genHashKey. Replaces the whole table: a second call (of
    // another market, say) drops the payments of the first; merge them into one map first.
    virtual void setBondInterestPayInfos(const std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>>& infos) = 0;
    // The interest payment filed under genHashKey(first key, code, 0), or empty when there is none: the first
    // argument is the record's first key text (as filed), not necessarily a market.
    virtual boost::shared_ptr<CBondInterestPayInfo> getBondInterestPayInfo(const std::string& firstKey,
                                                                           const std::string& code) = 0;
    // Every interest payment, as set last by setBondInterestPayInfos; empty before.
    virtual std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>> getBondInterestPayInfos() = 0;

    // Whether the centre holds the code as an instrument of a stock market (isStockMarket).
    virtual bool hasStock(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of a domestic futures market (isFutureMarket).
    virtual bool hasFuture(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of the gold market SHGE.
    virtual bool hasGold(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of a stock option market (SHO, SZO).
    virtual bool hasOption(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of a futures option market (IFO SFO DFO ZFO GFO).
    virtual bool hasFutureOption(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of NEEQ, the new third board.
    virtual bool hasNeeq(const std::string& code) = 0;
    // Whether the centre holds the code as a Hong Kong stock (HGT or HK).
    virtual bool hasHkstock(const std::string& code) = 0;
    // Whether the centre holds the code as a Hong Kong stock of the Shenzhen connect (SGT).
    virtual bool hasSkstock(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of a foreign futures market (isForeignFuture).
    virtual bool hasOuterFuture(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of a foreign market that is no futures market.
    virtual bool hasOuterStock(const std::string& code) = 0;
    // Whether the centre holds the code as an instrument of any market.
    virtual bool hasCode(const std::string& code) = 0;

    // Lists handed over by the reference-data loaders; the centre keeps them for the client.
    virtual void setFundPlanInfos(std::vector<boost::shared_ptr<COTCFundPlanInfo>>& plans) = 0;
    // Keeps the ETF details handed over by the loader, replacing those kept before. The interface has no getter:
    // CMemoryInstrumentCenter::getETFDetails() answers them; another centre keeps them its own way.
    virtual void setETFDetails(std::vector<boost::shared_ptr<CETFDetail>>& etfs) = 0;

    // The market of a bond code, or empty for a code the centre does not list as a bond: a subscription code
    // answers only getSubscribeMarketInfo (the two tables are apart).
    virtual boost::shared_ptr<CCodeMarketInfo> getBondMarketInfo(const std::string& code) = 0;
    // The market of a subscription code, or empty for a code the centre does not list.
    virtual boost::shared_ptr<CCodeMarketInfo> getSubscribeMarketInfo(const std::string& code) = 0;

    // The two lists of DCE instrument pairs that may be margined together, asked in this order. The memory
    // centre's are empty until CMemoryInstrumentCenter::setDCEPairLists fills them; no loader does.
    virtual void getDCEFirstPairList(InstrumentPairs& pairs) = 0;
    // The second list of DCE instrument pairs that may be margined together, into `pairs` (replacing its content).
    virtual void getDCESecondPairList(InstrumentPairs& pairs) = 0;
};

}  // namespace qnservice
