// Black and white list rules: which securities, stock categories and counterparties may be traded, pledged or lent.
#include "riskcontrol/RCConfigDataHelper.h"

#include <set>
#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "helper/LogOnceKeys.h"
#include "riskcontrol/RCTexts.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Put in front of trade list texts only. With the flag set, the description is not empty even when
// all the lists are.
const char kNoSellLimitText[] = "不限制卖出/平仓 ";
const char kNoPutLimitText[] = "不限制回售 ";
// Trader type of offline IPO lists, whose trade list keeps the bare rule name.
const int kOfflineIpoTraderType = 268435456;
// A bit mask tested with &, so other option bits may be set at the same time: options 3 contains
// it, options 2 does not.
const int kNoPutLimitOption = 0x1;

// Selects which containers a description reads. The exchange describer treats a kind other than
// pledge as the trade list; the inter-bank one does so for a kind that is neither pledge nor
// counterparty.
enum EListKind { LIST_KIND_TRADE = 0, LIST_KIND_PLEDGE = 1, LIST_KIND_COUNTERPARTY = 2 };

// The entry sets of one description: ordered and unique, so each list prints once in ascending byte order.
struct CListTexts {
    // Category names and security codes go into the same set, so they are sorted together and two
    // entries with equal text print once. Pledge and counterparty descriptions reuse the black and
    // white sets.
    std::set<std::string> black;
    std::set<std::string> white;
    std::set<std::string> lendingBlack;
    std::set<std::string> lendingWhite;

    // Prints the sets in a fixed order and skips empty ones with their headings. Black {B, A} with
    // white {C} gives "黑名单: [A,B] 白名单: [C] "; four empty sets give an empty string.
    std::string print() const
    {
        std::ostringstream out;
        printSet(out, "黑名单: [", black);
        printSet(out, "白名单: [", white);
        printSet(out, "出借黑名单: [", lendingBlack);
        printSet(out, "出借白名单: [", lendingWhite);
        return out.str();
    }

    static void printSet(std::ostream& out, const char* heading, const std::set<std::string>& entries)
    {
        // The closing space separates this list from the next, so a non-empty text always ends
        // with a space.
        if (!entries.empty()) out << heading << boost::algorithm::join(entries, ",") << "] ";
    }
};

// Prefixes of pledged entries by repo type. Exchange lists: 0 pledge, 1 outright; inter-bank lists: 1 pledge,
// 2 outright, 3 both, others bare.
std::vector<std::string> exchangeRepoPrefixes(int repoType)
{
    if (repoType == 0) return {"质押式_"};
    if (repoType == 1) return {"买断式_"};
    // The result holds one empty prefix rather than being an empty vector: addPledged inserts one
    // entry per prefix, so an empty vector would drop the entry from the text.
    return {""};
}

// The inter-bank numbering is not the exchange lists' (0 is their pledge): a type that names none shows the entry
// bare, a plausible text. Said once per value.
[[gnu::cold, gnu::noinline]] void noteInterBankRepoType(int repoType)
{
    // Never destroyed: a text may be made from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    // The repo type is the key handed to onceLevel, so different unknown types are reported
    // separately.
    QN_LOG_FMT(said->onceLevel(std::to_string(repoType), "RCConfigDataHelper::genIBankBlackWhiteDesc :",
                               "repo types"),
               "RCConfigDataHelper::genIBankBlackWhiteDesc : a pledged entry of repo type {0} names no repo type "
               "in the inter-bank lists (1 pledge \"质押式_\", 2 outright \"买断式_\", 3 both; the exchange lists' 0 "
               "and 1 are pledge and outright): shown without a prefix",
               repoType);
}

// Type 3 yields two prefixes, so one pledged entry X becomes "质押式_X" and "买断式_X". The set sorts by
// the full text, so the two need not stand next to each other. Type 0 is not a pledge here: it is
// noted in the log and shown bare.
std::vector<std::string> interBankRepoPrefixes(int repoType)
{
    if (repoType == 1) return {"质押式_"};
    if (repoType == 2) return {"买断式_"};
    if (repoType == 3) return {"质押式_", "买断式_"};
    noteInterBankRepoType(repoType);
    return {""};
}

// Inter-bank codes carry the market "BANK", shown as "INTERBANK".
std::string interBankCode(std::string code)
{
    // Convert a code only once: "INTERBANK" itself contains "BANK", so a second pass would find it
    // again. The code is taken by value because it is edited in place.
    utils::string_replace(code, "BANK", "INTERBANK");
    return code;
}

// Each map entry pairs a code or category id with its repo type. The name function turns the key
// into text and the prefix function turns the type into one or more prefixes; the two numberings
// are kept apart by which prefix function the caller passes.
template <class Map, class Name, class Prefixes>
void addPledged(std::set<std::string>& to, const Map& entries, Name name, Prefixes prefixes)
{
    for (const auto& entry : entries)
        for (const std::string& prefix : prefixes(entry.second)) to.insert(prefix + name(entry.first));
}

// Inserts whatever the name function returns, an empty text included. Callers that want unnamed
// entries left out use addMappedNames instead.
template <class List, class Name>
void addNamed(std::set<std::string>& to, const List& entries, Name name)
{
    for (const auto& entry : entries) to.insert(name(entry));
}

// Only the entries the map names; the others are left out.
template <class List, class Map>
void addMappedNames(std::set<std::string>& to, const List& entries, const Map& names)
{
    for (const auto& entry : entries) {
        // Uses find rather than operator[], which could not be called on the const map and would
        // otherwise add empty names.
        auto it = names.find(entry);
        if (it != names.end()) to.insert(it->second);
    }
}

// The name of a counterparty code, empty when the map has none.
std::string nameOrEmpty(const std::map<std::string, std::string>& names, const std::string& code)
{
    auto it = names.find(code);
    return it == names.end() ? std::string() : it->second;
}

// Lets addNamed and addPledged print security codes unchanged through the same name parameter that
// turns category ids into names.
std::string sameCode(const std::string& code)
{
    return code;
}

}  // namespace

// Describes one category and code restriction pair for exchange lists. The pledge kind reads the
// pledge maps, and other kinds read the trade and lending vectors, so one call never mixes the
// two. With nothing to list the result is empty.
std::string RCConfigDataHelper::genBlackWhiteDesc(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                                  const CategoryInfoMap& categories, int kind)
{
    const auto categoryName = [&categories](int id) { return getCategoryName(id, categories); };
    CListTexts texts;
    // Lending lists are part of the trade description and get their own headings; they are not
    // printed for pledges.
    if (kind != LIST_KIND_PLEDGE) {
        addNamed(texts.black, category.m_vecBlackCategories, categoryName);
        addNamed(texts.white, category.m_vecWhiteCategories, categoryName);
        addNamed(texts.lendingBlack, category.m_vecLendingBlackCategories, categoryName);
        addNamed(texts.lendingWhite, category.m_vecLendingWhiteCategories, categoryName);
        addNamed(texts.black, list.m_vecBlackCodes, sameCode);
        addNamed(texts.white, list.m_vecWhiteCodes, sameCode);
        addNamed(texts.lendingBlack, list.m_vecLendingBlackCodes, sameCode);
        addNamed(texts.lendingWhite, list.m_vecLendingWhiteCodes, sameCode);
    } else {
        // Pledge maps carry a repo type per entry, here in the exchange numbering: a category with
        // type 1 is shown with "买断式_" before its name. The same value in the inter-bank describer
        // means "质押式_".
        addPledged(texts.black, category.m_mapPledgeBlackCategories, categoryName, exchangeRepoPrefixes);
        addPledged(texts.white, category.m_mapPledgeWhiteCategories, categoryName, exchangeRepoPrefixes);
        addPledged(texts.black, list.m_mapPledgeBlackCodes, sameCode, exchangeRepoPrefixes);
        addPledged(texts.white, list.m_mapPledgeWhiteCodes, sameCode, exchangeRepoPrefixes);
    }
    return texts.print();
}

// Covers three kinds of inter-bank list from the same settings; the kind decides which parameters
// are read. Categories matter to the trade and pledge kinds, the counterparty lists and name maps
// only to the counterparty kind.
std::string RCConfigDataHelper::genIBankBlackWhiteDesc(const CStkRestrictCategory& category,
                                                       const CStkRestrictList& tradeList,
                                                       const CStkRestrictList& counterparties,
                                                       const CategoryInfoMap& categories,
                                                       const NameByCode& counterpartyNames,
                                                       const CStkRestrictList& secondCounterparties,
                                                       const NameByCode& secondCounterpartyNames, int kind)
{
    const auto categoryName = [&categories](int id) { return getCategoryName(id, categories); };
    CListTexts texts;
    if (kind == LIST_KIND_PLEDGE) {
        addPledged(texts.black, category.m_mapPledgeBlackCategories, categoryName, interBankRepoPrefixes);
        addPledged(texts.white, category.m_mapPledgeWhiteCategories, categoryName, interBankRepoPrefixes);
        // Codes go through interBankCode before the prefix is put on, so only the code part is
        // rewritten.
        addPledged(texts.black, tradeList.m_mapPledgeBlackCodes, interBankCode, interBankRepoPrefixes);
        addPledged(texts.white, tradeList.m_mapPledgeWhiteCodes, interBankCode, interBankRepoPrefixes);
    } else if (kind == LIST_KIND_COUNTERPARTY) {
        // A counterparty code without a name becomes an empty text and still counts as an entry,
        // so its list is printed. This differs from the bank lists, where unnamed codes are
        // skipped.
        const auto firstName = [&counterpartyNames](const std::string& c) { return nameOrEmpty(counterpartyNames, c); };
        const auto secondName = [&secondCounterpartyNames](const std::string& c) {
            return nameOrEmpty(secondCounterpartyNames, c);
        };
        // First and second counterparties are merged under the same black and white headings, each
        // looked up in its own name map. A name present in both lists appears once.
        addNamed(texts.black, counterparties.m_vecBlackCodes, firstName);
        addNamed(texts.white, counterparties.m_vecWhiteCodes, firstName);
        addNamed(texts.black, secondCounterparties.m_vecBlackCodes, secondName);
        addNamed(texts.white, secondCounterparties.m_vecWhiteCodes, secondName);
    } else {
        // The inter-bank trade text covers black and white entries only; lending lists are not
        // read here, unlike in the exchange describer.
        addNamed(texts.black, category.m_vecBlackCategories, categoryName);
        addNamed(texts.white, category.m_vecWhiteCategories, categoryName);
        addNamed(texts.black, tradeList.m_vecBlackCodes, interBankCode);
        addNamed(texts.white, tradeList.m_vecWhiteCodes, interBankCode);
    }
    return texts.print();
}

// Shows only entries that have a name in the given maps. A list whose codes and categories are all
// unnamed therefore prints no heading at all, just like an empty list.
std::string RCConfigDataHelper::genBankBlackWhiteDesc(const CStkRestrictCategory& category,
                                                      const CStkRestrictList& list, const NameByCode& codeNames,
                                                      const NameByCategory& categoryNames)
{
    CListTexts texts;
    addMappedNames(texts.black, list.m_vecBlackCodes, codeNames);
    addMappedNames(texts.white, list.m_vecWhiteCodes, codeNames);
    addMappedNames(texts.black, category.m_vecBlackCategories, categoryNames);
    addMappedNames(texts.white, category.m_vecWhiteCategories, categoryNames);
    return texts.print();
}

// Common last step of the list rules below. The description has to be set before appendDescribed,
// which receives the finished key and the output list.
void RCConfigDataHelper::appendListRule(RCTypeKeyList& out, EKPRCScopeType scope, EKPRCStatusType category,
                                        const std::string& objectKey, const std::string& objectName, int ruleId,
                                        const std::string& ruleName, const std::string& description)
{
    boost::shared_ptr<CRCTypeKey> key = newRCTypeKey(scope, category, objectKey, objectName, ruleId, ruleName);
    key->m_strDescription = description;
    appendDescribed(key, out);
}

// Produces a trade rule and a pledge rule for one object. Their ids, -1 and -2, are fixed numbers
// that tell the two apart, not ids taken from a configuration.
void RCConfigDataHelper::genRCTypeFromBlackWhiteRC(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                                   RCTypeKeyList& out, EKPRCScopeType scope,
                                                   const std::string& objectKey, const std::string& objectName,
                                                   const CategoryInfoMap& categories, bool noSellLimit,
                                                   const std::string& ruleName, const EKpTraderType& traderType)
{
    const std::string sell = noSellLimit ? kNoSellLimitText : "";
    // Only the trade rule's name depends on the trader type; the pledge rule below always gets its
    // suffix.
    const std::string tradeRuleName = traderType == kOfflineIpoTraderType ? ruleName : ruleName + "-交易黑白名单";
    appendListRule(out, scope, RC_STATUS_STK_BLACK_WHITE, objectKey, objectName, -1, tradeRuleName,
                   sell + genBlackWhiteDesc(category, list, categories, LIST_KIND_TRADE));
    // The pledge rule is filed under the inter-bank status although its entries use the exchange
    // repo numbering. It gets no selling note, which concerns trading only.
    appendListRule(out, scope, RC_STATUS_IBANK_BLACK_WHITE, objectKey, objectName, -2, ruleName + "-质押券黑白名单",
                   genBlackWhiteDesc(category, list, categories, LIST_KIND_PLEDGE));
}

// Global variant: the scope and the object name are fixed, the caller still chooses the object
// key, and only the trade kind is described. The rule name is used as given, with no suffix.
void RCConfigDataHelper::genRCTypeFromBlackWhiteRCForGlobal(const CStkRestrictCategory& category,
                                                            const CStkRestrictList& list, bool noSellLimit,
                                                            const std::string& objectKey, const std::string& ruleName,
                                                            RCTypeKeyList& out, const CategoryInfoMap& categories)
{
    const std::string sell = noSellLimit ? kNoSellLimitText : "";
    appendListRule(out, RC_SCOPE_GLOBAL, RC_STATUS_STK_BLACK_WHITE, objectKey, kRCGlobalObjectName, -1, ruleName,
                   sell + genBlackWhiteDesc(category, list, categories, LIST_KIND_TRADE));
}

// Shares the exchange description, lending lists included, and differs from the stock rule in its
// status. No pledge rule is made for futures.
void RCConfigDataHelper::genRCTypeFromFtBlackWhiteRC(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                                     RCTypeKeyList& out, EKPRCScopeType scope,
                                                     const std::string& objectKey, const std::string& objectName,
                                                     const CategoryInfoMap& categories, bool noSellLimit,
                                                     const std::string& ruleName)
{
    const std::string sell = noSellLimit ? kNoSellLimitText : "";
    appendListRule(out, scope, RC_STATUS_FT_BLACK_WHITE, objectKey, objectName, -1, ruleName,
                   sell + genBlackWhiteDesc(category, list, categories, LIST_KIND_TRADE));
}

// Bank lists use the stock status and the fixed rule name "银行", and are described through the name
// maps instead of the category tree.
void RCConfigDataHelper::genRCTypeFromBankBlackWhiteRC(const CStkRestrictCategory& category,
                                                       const CStkRestrictList& list, RCTypeKeyList& out,
                                                       EKPRCScopeType scope, const std::string& objectKey,
                                                       const std::string& objectName, bool noSellLimit,
                                                       const NameByCode& codeNames,
                                                       const NameByCategory& categoryNames)
{
    const std::string sell = noSellLimit ? kNoSellLimitText : "";
    appendListRule(out, scope, RC_STATUS_STK_BLACK_WHITE, objectKey, objectName, -1, "银行",
                   sell + genBankBlackWhiteDesc(category, list, codeNames, categoryNames));
}

// Appends three rules in the order trade, pledge, counterparty. All share one status and object
// key, so the ids -1, -2 and -3 are what keeps them apart; a further list needs an id of its own.
void RCConfigDataHelper::genRCTypeFromIBankBlackWhiteRC(
    const CStkRestrictCategory& category, const CStkRestrictList& tradeList, const CStkRestrictList& counterparties,
    RCTypeKeyList& out, EKPRCScopeType scope, const std::string& objectKey, const std::string& objectName,
    const CategoryInfoMap& categories, bool noSellLimit, int options, const CStkRestrictList& secondCounterparties,
    const NameByCode& secondCounterpartyNames, const NameByCode& counterpartyNames)
{
    // Captures the parameters by reference, which is fine because the lambda is used only within
    // this call. It fixes the long argument list once so the three rules differ just in the kind.
    const auto describe = [&](int kind) {
        return genIBankBlackWhiteDesc(category, tradeList, counterparties, categories, counterpartyNames,
                                      secondCounterparties, secondCounterpartyNames, kind);
    };
    const std::string sell = noSellLimit ? kNoSellLimitText : "";
    // Both notes precede the trade lists, selling first: with both set and black list {A} the text
    // is "不限制卖出/平仓 不限制回售 黑名单: [A] ". The pledge and counterparty rules do not carry them.
    const std::string put = (options & kNoPutLimitOption) ? kNoPutLimitText : "";
    appendListRule(out, scope, RC_STATUS_IBANK_BLACK_WHITE, objectKey, objectName, -1, "银行间-交易黑白名单",
                   sell + put + describe(LIST_KIND_TRADE));
    appendListRule(out, scope, RC_STATUS_IBANK_BLACK_WHITE, objectKey, objectName, -2, "银行间-质押券黑白名单",
                   describe(LIST_KIND_PLEDGE));
    appendListRule(out, scope, RC_STATUS_IBANK_BLACK_WHITE, objectKey, objectName, -3, "银行间-交易对手黑白名单",
                   describe(LIST_KIND_COUNTERPARTY));
}

}  // namespace qnservice
