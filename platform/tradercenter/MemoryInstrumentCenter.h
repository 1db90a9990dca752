#pragma once
// In-memory instrument centre. Instruments are filed under their ExchangeID and InstrumentID; their key is
// utils::kpStockKey of the two ("BANK.240215"), not CInstrumentDetail::getKey() ("BANK____240215"): an
// instrument's own getKey() does not find it again. The tables that come from other loaders are kept as handed over.
//
// Look-up rules of this centre:
//   getInstrumentByCode     the instrument with that InstrumentID (the first market in text order when several
//                           hold it); else an instrument key; else the InstrumentID compared without case
//   getFutureMainContractInstruments   instruments of the market whose MainContract is not 0
//   getTraderTypeInstruments           the table set for the trader type by setTraderTypeInstruments
//   getInstrumentsByFilter  instruments whose genSecu agrees with a filter code in category, class and kind
//                           (bits 44 to 61)
//   getCBondInfo(market, code)         the record under joinKeyParts({market, code})
//   getBondInterestPayInfo(first, code) the record under utils::hash(joinKeyParts({first, code}))
//   getConvertibleExpiresInfo(key)     the record under the key (market followed by code); else, for a bare
//                                      code, the first record under a market code followed by it
//   getCBondSameIssuer(code)           the entries of the issuer table (setCBondSameIssuer) listing the code
//   has<kind>(code)         an instrument with that InstrumentID on a market of the kind: stock SH SZ BJ, future
//                           and outer future per MarketPredicates, gold SHGE, option SHO SZO, future option
//                           IFO..GFO, NEEQ, HK stock HGT or HK, SK stock SGT, outer stock a foreign market that is
//                           not a futures one; hasCode any market

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tradercenter/IInstrumentCenter.h"
#include "utils/ReadMostlyMutex.h"

namespace qnservice {

class CMemoryInstrumentCenter : public IInstrumentCenter {
public:
    CMemoryInstrumentCenter();
    ~CMemoryInstrumentCenter() override;

    using IInstrumentCenter::getInstrument;

    void setInstrumentDetail(const std::vector<std::string>& markets,
                             const std::vector<InstrumentPtr>& instruments) override;
    void updateInstruments(const std::vector<InstrumentPtr>& instruments) override;
    InstrumentPtr getInstrument(const std::string& market, const std::string& code) override;
    InstrumentPtr getInstrumentByCode(const std::string& code) override;
    InstrumentPtr getInstrumentByKey(const std::string& instrumentKey) override;
    InstrumentMap getInstruments() override;
    InstrumentMap getExchangeInstruments(const std::string& market) override;
    InstrumentMap getFutureMainContractInstruments(const std::string& market) override;
    std::vector<InstrumentPtr> getProductInstruments(const std::string& productId) override;
    InstrumentMap getTraderTypeInstruments(int traderType) override;
    InstrumentMap getTraderType512Instruments() override;
    InstrumentMap getInstrumentsByFilter(const std::list<uint64_t>& filter) override;
    std::map<std::string, boost::shared_ptr<CIBankBondInfo>> getIBankBondInfos() override;

    void setConvertibleExpiresInfos(const std::map<std::string, boost::shared_ptr<CConvertibleExpires>>& infos) override;
    boost::shared_ptr<CConvertibleExpires> getConvertibleExpiresInfo(const std::string& key) override;
    std::map<std::string, boost::shared_ptr<CConvertibleExpires>> getConvertibleExpiresInfos() override;
    void setCBondInfos(const std::map<std::string, boost::shared_ptr<CBondInfo>>& infos) override;
    boost::shared_ptr<CBondInfo> getCBondInfo(const std::string& market, const std::string& code) override;
    std::map<std::string, boost::shared_ptr<CBondInfo>> getCBondInfos() override;
    std::map<std::string, std::vector<std::string>> getCBondSameIssuer(const std::string& code) override;
    void setBondInterestPayInfos(const std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>>& infos) override;
    boost::shared_ptr<CBondInterestPayInfo> getBondInterestPayInfo(const std::string& first,
                                                                   const std::string& code) override;
    std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>> getBondInterestPayInfos() override;

    bool hasStock(const std::string& code) override;
    bool hasFuture(const std::string& code) override;
    bool hasGold(const std::string& code) override;
    bool hasOption(const std::string& code) override;
    bool hasFutureOption(const std::string& code) override;
    bool hasNeeq(const std::string& code) override;
    bool hasHkstock(const std::string& code) override;
    bool hasSkstock(const std::string& code) override;
    bool hasOuterFuture(const std::string& code) override;
    bool hasOuterStock(const std::string& code) override;
    bool hasCode(const std::string& code) override;

    void setFundPlanInfos(std::vector<boost::shared_ptr<COTCFundPlanInfo>>& plans) override;
    void setETFDetails(std::vector<boost::shared_ptr<CETFDetail>>& etfs) override;

    boost::shared_ptr<CCodeMarketInfo> getBondMarketInfo(const std::string& code) override;
    boost::shared_ptr<CCodeMarketInfo> getSubscribeMarketInfo(const std::string& code) override;
    void getDCEFirstPairList(InstrumentPairs& pairs) override;
    void getDCESecondPairList(InstrumentPairs& pairs) override;

    // Host side: the tables no loader of the library fills.
    // The table of getTraderTypeInstruments(traderType), replaced whole; updateInstruments never fills it.
    // InstrumentHelper::getMatchedCodesByInstrument reads only its values: key it by utils::kpStockKey.
    void setTraderTypeInstruments(int traderType, const InstrumentMap& instruments);
    // Replaces the inter-bank bond table that getIBankBondInfos answers, keys kept as given; no loader calls it.
    // DataCenter::getIBankInstrument builds its cache from this table once.
    void setIBankBondInfos(const std::map<std::string, boost::shared_ptr<CIBankBondInfo>>& infos);
    // Issuer to the bond codes of the issuer.
    void setCBondSameIssuer(const std::map<std::string, std::vector<std::string>>& issuers);
    // A market below 0 removes the code.
    void setBondMarketInfo(const std::string& code, int market);
    // Files the market number of a subscription code for getSubscribeMarketInfo; a market below 0 removes the
    // code.
    void setSubscribeMarketInfo(const std::string& code, int market);
    // Replaces both DCE pair lists: `first` for getDCEFirstPairList, `second` for getDCESecondPairList.
    void setDCEPairLists(const InstrumentPairs& first, const InstrumentPairs& second);
    // What the loaders handed over last.
    std::vector<boost::shared_ptr<COTCFundPlanInfo>> getFundPlanInfos() const;
    // The ETF details handed over last by setETFDetails; empty before.
    std::vector<boost::shared_ptr<CETFDetail>> getETFDetails() const;
    // Forgets every instrument (the other tables stay).
    void clearInstruments();

private:
    typedef std::pair<std::string, std::string> MarketCode;
    typedef std::map<MarketCode, InstrumentPtr> InstrumentTable;

    // One slot of the hash index: an entry of m_instruments and the hashOf of its key; empty without entry.
    struct CHashSlot {
        uint64_t hash = 0;
        const InstrumentTable::value_type* entry = nullptr;
    };

    static uint64_t hashOf(std::string_view market, std::string_view code);
    void indexEntry(const InstrumentTable::value_type* entry, uint64_t hash);    // under the exclusive lock
    void unindexEntry(const InstrumentTable::value_type* entry, uint64_t hash);  // under the exclusive lock
    void fileInstrument(const InstrumentPtr& instrument);  // under the exclusive lock
    void unfileInstrument(const MarketCode& marketCode);   // under the exclusive lock
    InstrumentPtr findLocked(std::string_view market, std::string_view code) const;
    template <class Predicate>
    bool hasCodeOn(const std::string& code, Predicate marketTest) const;
    template <class Predicate>
    InstrumentMap collect(Predicate keep) const;

    // Asked by every order, deal and statistic that lacks its instrument texts, on every feeding thread.
    mutable utils::CReadMostlyMutex m_mutex;
    // In (market, code) order, which the listings and the replacement of a market follow.
    InstrumentTable m_instruments;
    // The entries of m_instruments by hashOf(market, code), open addressing: linear probing from hash & (size - 1)
    // in a table of a power of two slots, at most half of them filled. A look-up hashes the pair once and compares
    // the texts of the entries of that hash only, instead of text pairs along a path of the tree.
    std::vector<CHashSlot> m_hashSlots;
    std::size_t m_hashFilled = 0;
    // InstrumentID to the markets that hold it, and the same without case.
    std::map<std::string, std::set<std::string>> m_codeMarkets;
    std::map<std::string, std::set<MarketCode>> m_lowerCodes;

    std::map<int, InstrumentMap> m_traderTypeInstruments;
    std::map<std::string, boost::shared_ptr<CIBankBondInfo>> m_iBankBondInfos;
    std::map<std::string, boost::shared_ptr<CConvertibleExpires>> m_convertibleExpires;
    std::map<std::string, boost::shared_ptr<CBondInfo>> m_bondInfos;
    std::map<std::string, std::vector<std::string>> m_sameIssuer;
    std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>> m_interestPayInfos;
    std::vector<boost::shared_ptr<COTCFundPlanInfo>> m_fundPlans;
    std::vector<boost::shared_ptr<CETFDetail>> m_etfDetails;
    std::map<std::string, int> m_bondMarkets;
    std::map<std::string, int> m_subscribeMarkets;
    InstrumentPairs m_dceFirstPairs;
    InstrumentPairs m_dceSecondPairs;
};

}  // namespace qnservice
