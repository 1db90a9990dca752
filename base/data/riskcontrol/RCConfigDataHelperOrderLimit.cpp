// Order-limit rules: price-limit descriptors and the texts of operation-typed trade limits.
#include "riskcontrol/RCConfigDataHelper.h"

#include <ios>
#include <sstream>
#include <string>

#include "helper/LogOnceKeys.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Operators of the single-order price.
const char* const kOrderPriceOperators[] = {">", "<", "≥", "≤"};

// Where an operation bit lies: the operation mask, or an extra mask by its index.
const int kOperationMask = -1;

struct COperationBit {
    // Either kOperationMask or an index into m_vecExtraMasks; maskOf tells the two apart.
    int mask;
    int bit;
    // Ends with a blank, because the names are put one after another with no separator.
    const char* name;
};

// The order of the bits is the order in which the names appear in the text, so moving an entry
// changes what is shown. The rows differ in length, hence a vector.
struct CMarketOperations {
    int market;
    const char* header;
    std::vector<COperationBit> bits;
};

const std::vector<CMarketOperations>& marketOperations()
{
    const int op = kOperationMask;
    // Built on the first call and kept until exit, with the language guarding against two threads
    // building it at once. A bit has a meaning only together with its market and mask: bit 4 of
    // the operation mask is one operation in market 0 and another in market 3.
    static const std::vector<CMarketOperations> s_markets = {
        {0, "证券: ",
         {{op, 0, "买入 "}, {op, 3, "卖出 "}, {op, 16, "转股 "}, {op, 17, "回售 "}, {op, 18, "配股 "},
          {op, 28, "配债 "}, {op, 1, "融资买入 "}, {op, 2, "融券卖出 "}, {op, 4, "质押入库 "},
          {op, 5, "质押出库 "}, {op, 12, "基金申购 "}, {op, 13, "基金赎回 "}, {op, 6, "基金分拆 "},
          {op, 7, "基金合并 "}, {op, 8, "买券还券 "}, {op, 9, "直接还券 "}, {op, 10, "卖券还款 "},
          {op, 11, "直接还款 "}, {op, 14, "担保品转入 "}, {op, 15, "担保品转出 "}, {op, 29, "盘后定价买入 "},
          {op, 30, "盘后定价卖出 "}, {1, 0, "场外基金认购 "}, {1, 1, "场外基金申购 "}, {1, 2, "场外基金赎回 "},
          {1, 3, "场外基金转换 "}, {1, 4, "场外基金分红方式变更 "}, {3, 14, "基金认购 "},
          {3, 8, "非约定出借申报 "}, {3, 9, "约定出借申报 "}, {3, 10, "出借申报同意展期 "}, {3, 11, "提前了结 "},
          {4, 6, "互报确认买入 "}, {4, 7, "互报确认卖出 "}}},
        {1, "期货: ", {{op, 0, "开仓 "}, {op, 3, "平仓 "}}},
        {3, "个股期权: ",
         {{op, 4, "买开 "}, {op, 5, "卖开 "}, {op, 6, "买平 "}, {op, 7, "卖平 "}, {op, 8, "备兑开 "},
          {op, 9, "备兑平 "}, {op, 10, "单独行权 "}, {op, 12, "组合行权 "}, {op, 13, "组合构建 "},
          {op, 14, "组合解除 "}, {op, 11, "锁定 "}}},
        {4, "北证/股转: ",
         {{op, 0, "定价买入 "}, {op, 1, "定价卖出 "}, {op, 2, "做市转让-限价买入 "}, {op, 3, "做市转让-限价卖出 "},
          {op, 4, "确认买入 "}, {op, 5, "确认卖出 "}, {op, 6, "互报确认买入 "}, {op, 7, "互报确认卖出 "},
          {op, 8, "买入 "}, {op, 9, "卖出 "}, {op, 10, "两网及退市-限价买入 "}, {op, 11, "两网及退市-限价卖出 "},
          {op, 12, "集合竞价买入 "}, {op, 13, "集合竞价卖出 "}, {op, 14, "盘后协议买入 "},
          {op, 15, "盘后协议卖出 "}, {op, 16, "北交所买入 "}, {op, 17, "北交所卖出 "}, {op, 18, "询价申报 "},
          {op, 19, "申购申报 "}, {op, 20, "大宗交易买入 "}, {op, 21, "大宗交易卖出 "}}},
        // Bit 14 closes a long position, beside open long, close short and open short.
        {5, "期货期权: ", {{op, 12, "开多 "}, {op, 13, "平空 "}, {op, 14, "平多 "}, {op, 15, "开空 "}, {op, 10, "行权 "}}},
        {7, "沪港通: ", {{op, 0, "买入 "}, {op, 3, "卖出 "}}},
        {9, "外盘期货: ", {{op, 0, "买入 "}, {op, 3, "卖出 "}}},
        {11, "深港通: ", {{op, 0, "买入 "}, {op, 3, "卖出 "}}},
        {12, "IB外盘: ", {{op, 0, "买入 "}, {op, 3, "卖出 "}}},
        {14, "贵金属: ", {{op, 4, "开仓 "}, {op, 5, "平仓 "}}},
        {16, "大宗交易: ",
         {{op, 20, "意向买 "}, {op, 21, "意向卖 "}, {op, 22, "确定买 "}, {op, 23, "确定卖 "}, {op, 24, "定价买 "},
          {op, 25, "定价卖 "}, {op, 26, "盘后买 "}, {op, 27, "盘后卖 "}}},
        {17, "固收业务: ",
         {{0, 0, "报价回购买入 "}, {0, 1, "报价回购终止续做 "}, {0, 2, "报价回购提前购回 "}, {0, 3, "报价回购购回预约 "},
          {0, 4, "报价回购取消预约 "}, {0, 12, "现券买 "}, {0, 13, "现券卖 "}, {0, 5, "成交申报正回购 "},
          {0, 6, "成交申报逆回购 "}, {0, 7, "到期确认 "}, {0, 8, "提前购回正回购 "}, {0, 9, "提前购回逆回购 "},
          {0, 10, "正回购续作 "}, {0, 11, "逆回购续作 "}, {0, 14, "意向申报正回购 "}, {0, 15, "意向申报逆回购 "},
          {0, 20, "质押券变更 "}}},
        {18, "银行间: ",
         {{op, 0, "买入 "}, {op, 3, "卖出 "}, {op, 4, "质押式融资回购 "}, {op, 5, "质押式融券回购 "},
          {op, 6, "买断式融资回购 "}, {op, 7, "买断式融券回购 "}, {op, 14, "债券分销 "}, {op, 15, "同业拆入 "},
          {op, 16, "同业拆出 "}, {op, 17, "债券回售 "}, {op, 18, "债券借贷融入 "}, {op, 19, "债券借贷融出 "},
          {op, 20, "质押券置换 "}}},
        {19, "场外交易: ",
         {{1, 14, "基金认购 "}, {1, 12, "基金申购 "}, {1, 13, "基金赎回 "}, {1, 15, "基金转换 "},
          {1, 16, "基金分红方式变更 "}, {1, 5, "现货 "}, {1, 21, "资管计划认购 "}, {1, 22, "资管计划申购 "},
          {1, 23, "资管计划赎回 "}}},
        {20, "转托管: ", {{1, 17, "债券转托管 "}, {1, 18, "基金转托管 "}}},
        {21, "其他交易: ",
         {{1, 24, "协议存款 "}, {1, 25, "非协议存款 "}, {1, 26, "存单支取 "}, {1, 19, "固定利率换浮动利率 "},
          {1, 20, "浮动利率换固定利率 "}}},
        {22, "债券投标: ", {{2, 0, "债券投标 "}}},
        {23, "转融通: ", {{op, 8, "非约定申报 "}, {op, 9, "约定出借申报 "}, {op, 10, "出借申报同意展期 "}, {op, 11, "提前了结 "}}},
        {24, "网下申购: ", {{2, 2, "公开发行新股申购 "}, {2, 1, "非公开发行新股申购 "}}},
    };
    return s_markets;
}

// The pointer leads into the static table, so it stays valid after the call. Null means a market
// without a row, which genOrderLimitRCDesc shows under a header of its own.
const CMarketOperations* findMarket(int market)
{
    for (const auto& row : marketOperations())
        if (row.market == market) return &row;
    return nullptr;
}

// The mask a bit lies in; false when that extra mask is absent.
bool maskOf(const COperationTypedStockRC& entry, int mask, int& value)
{
    if (mask == kOperationMask) {
        value = entry.m_nOperationMask;
        return true;
    }
    // The negative test comes before the cast, which would turn a negative index into a huge
    // number. An entry may carry fewer masks than the table refers to: with one extra mask, index
    // 1 gives false and the operations of that mask are left out. The output is not written in
    // that case.
    if (mask < 0 || static_cast<size_t>(mask) >= entry.m_vecExtraMasks.size()) return false;
    value = entry.m_vecExtraMasks[mask];
    return true;
}

bool bitSet(int mask, int bit)
{
    // The shift is done on an unsigned value, so a mask with its top bit set, a negative int, is
    // read correctly too. The bit must be from 0 to 31. Mask 9 has bits 0 and 3 set.
    return (static_cast<unsigned int>(mask) >> bit) & 1u;
}

// Markets whose operations live in an extra mask decide by it when it is there, else by the operation mask.
bool tradingAllowed(const COperationTypedStockRC& entry)
{
    // The index used for a market matches the one its rows have in the table: 0 for 17, 1 for 19
    // to 21, and 2 for 22 and 24. Market 17 with a first extra mask of 0 is not allowed even if
    // its operation mask is 5; without extra masks the 5 decides. Market 0 also has names in extra
    // masks, but its answer comes from the operation mask.
    const std::vector<int>& extra = entry.m_vecExtraMasks;
    const int market = entry.m_nMarket;
    if (market == 17 && extra.size() >= 1) return extra[0] != 0;
    if ((market == 19 || market == 20 || market == 21) && extra.size() >= 2) return extra[1] != 0;
    if ((market == 22 || market == 24) && extra.size() >= 3) return extra[2] != 0;
    return entry.m_nOperationMask != 0;
}

// A deviation is a fraction (0.1 for 10 %): one written as a percentage (10) reads as 1000 %, a plausible text.
// Said once per label.
[[gnu::cold, gnu::noinline]] void noteRatioAboveOne(const char* label, double ratio)
{
    // Never destroyed: a text may be made from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    std::string name(label);
    // The labels start with a blank that separates them in the rule text; it is cut off so that
    // the log line and the key for logging once hold the bare label.
    name.erase(0, name.find_first_not_of(' '));
    QN_LOG_FMT(said->onceLevel(name, "RCConfigDataHelper::genPriceLimitDesc :", "deviations"),
               "RCConfigDataHelper::genPriceLimitDesc : deviation \"{0}\" is {1}, shown as {2}%: the deviations are "
               "fractions (0.1 for 10 %)",
               name, ratio, ratio * 100);
}

void appendRatio(std::ostream& out, const char* label, double ratio)
{
    // The hint keeps the common case on the straight path. Exactly 1.0, shown as 100 %, is not
    // noted. The note changes nothing in the text, which is written either way.
    if (__builtin_expect(ratio > 1.0, 0)) {
        noteRatioAboveOne(label, ratio);
    }
    // The number format comes from the stream: genPriceLimitDesc sets std::fixed, so 0.1 appears
    // as 10.000000%.
    out << label << ratio * 100 << "% ";
}

// The four flags of a per-order volume or amount limit.
void appendOrderFlags(std::ostream& out, bool buy, bool sell, bool noBlock, bool noFixedIncome)
{
    // The four flags are independent, and each one that is set adds its text with a leading comma,
    // so this has to follow directly after the limit it qualifies.
    if (buy) out << ",限制买入";
    if (sell) out << ",限制卖出";
    if (noBlock) out << ",不限制大宗交易";
    if (noFixedIncome) out << ",不限制固收现券交易";
}

}  // namespace

// Adds to the list without clearing it, so several sources can be collected in one. The category
// map is unnamed because these texts name no categories.
void RCConfigDataHelper::genRCTypeFromOrderLimitRC(const std::vector<COrderPriceLimitRule>& rules, RCTypeKeyList& out,
                                                   EKPRCScopeType scope, const std::string& objectKey,
                                                   const std::string& objectName, const CategoryInfoMap&)
{
    if (rules.empty()) {
        // No rules still leaves one descriptor, with an empty object name, so that the object has
        // an entry in this category. fileRCTypeKeys keeps or drops it according to its
        // dropPlaceholders argument.
        out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_PRICE_LIMIT, objectKey));
        return;
    }
    for (const auto& rule : rules) {
        boost::shared_ptr<CRCTypeKey> key =
            newConditionedRCTypeKey(scope, RC_STATUS_PRICE_LIMIT, objectKey, objectName, rule.m_nRuleId,
                                    rule.m_strRuleName, rule.m_timeRange, rule.m_triggerCondition);
        // The descriptor is added even when this text is empty, as it is for a rule with no flag
        // set; appendDescribed would leave it out.
        key->m_strDescription = genPriceLimitDesc(rule);
        out.push_back(key);
    }
}

// Writes the parts in a fixed order, each under its own flag, so a value whose flag is off does
// not appear whatever it holds. The parts bring their own blanks and commas, and a rule with no
// flag on gives an empty text.
std::string RCConfigDataHelper::genPriceLimitDesc(const COrderPriceLimitRule& rule)
{
    std::stringstream out;
    // Without this, large amounts would switch to exponent form: 1234567.5 would read 1.23457e+06
    // instead of 1234567.500000. It affects floating-point values and leaves whole-number
    // quantities as they are.
    out << std::fixed;
    if (rule.m_bNoMarketPrice) out << " 禁止市价 ";
    if (rule.m_bNoLimitUpPrice) out << " 禁止涨停价 ";
    if (rule.m_bNoLimitDownPrice) out << " 禁止跌停价 ";
    if (rule.m_bDailyAverageBuy) out << " 禁止买入不超过日均价 ";
    if (rule.m_bDailyAverageSell) out << " 禁止卖出不低于日均价 ";
    if (rule.m_bCurrentDeviation) {
        appendRatio(out, " 禁止当前价偏离", rule.m_dCurrentDeviation);
        if (rule.m_bCurrentDeviationActiveOnly) out << ",只限制主动成交报单";
    }
    if (rule.m_bPreCloseDeviation) {
        appendRatio(out, " 禁止昨收盘偏离", rule.m_dPreCloseDeviation);
        // The addition about active orders depends on the deviation's own flag, so it can't appear
        // without the limit it narrows.
        if (rule.m_bPreCloseDeviationActiveOnly) out << ",只限制主动成交报单";
    }
    if (rule.m_bMaxVolume) {
        out << " 单笔最大委托数量" << rule.m_nMaxVolume;
        appendOrderFlags(out, rule.m_bMaxVolumeBuy, rule.m_bMaxVolumeSell, rule.m_bMaxVolumeNoBlock,
                         rule.m_bMaxVolumeNoFixedIncome);
    }
    if (rule.m_bMaxAmount) {
        out << " 单笔最大委托金额" << rule.m_dMaxAmount;
        // An amount of 500000 with just the sell flag set gives the amount as 500000.000000,
        // followed by the sell text.
        appendOrderFlags(out, rule.m_bMaxAmountBuy, rule.m_bMaxAmountSell, rule.m_bMaxAmountNoBlock,
                         rule.m_bMaxAmountNoFixedIncome);
    }
    if (rule.m_bSingleStockLimit) {
        out << " 单股价格限制: ";
        for (size_t i = 0; i < rule.m_vecSingleStockLimits.size(); ++i) {
            const CSingleStockPriceLimit& limit = rule.m_vecSingleStockLimits[i];
            if (i > 0) out << ", ";
            out << limit.m_strStock << " ";
            // The upper price is shown for operator 3 and the lower price for operator 2. With
            // other values the stock still appears, by its code alone. The two tests are
            // independent, so a stock can show both bounds.
            if (limit.m_nUpperOperator == 3) out << " 买入上限" << limit.m_dUpper;
            if (limit.m_nLowerOperator == 2) out << " 卖出下限" << limit.m_dLower;
        }
    }
    // The six valuation deviations are fractions like the two above and go through appendRatio as
    // well, so they get the same percentage form and the same note for values above 1.
    if (rule.m_bCbFullDeviation) appendRatio(out, " 禁止中债估值前一日全价偏离", rule.m_dCbFullDeviation);
    if (rule.m_bCbNetDeviation) appendRatio(out, " 禁止中债估值前一日净价偏离", rule.m_dCbNetDeviation);
    if (rule.m_bCsFullDeviation) appendRatio(out, " 禁止中证估值前一日全价偏离", rule.m_dCsFullDeviation);
    if (rule.m_bCsNetDeviation) appendRatio(out, " 禁止中证估值前一日净价偏离", rule.m_dCsNetDeviation);
    if (rule.m_bShchFullDeviation) appendRatio(out, " 禁止上清所估值前一日全价偏离", rule.m_dShchFullDeviation);
    if (rule.m_bShchNetDeviation) appendRatio(out, " 禁止上清所估值前一日净价偏离", rule.m_dShchNetDeviation);
    if (rule.m_bIBankRateFloor) out << " 禁止银行间逆回购利率及拆出利率低于保障利率 ";
    if (rule.m_bOnlyWarn) out << " 只告警不禁止";
    if (rule.m_bOrderPrice) {
        out << "限制单笔委托价";
        const int code = rule.m_nOrderPriceOperator;
        // The range is tested before the table is read. A code outside 0 to 3 leaves out the sign,
        // but the price and the buy and sell texts still follow.
        if (code >= 0 && code < static_cast<int>(sizeof(kOrderPriceOperators) / sizeof(kOrderPriceOperators[0])))
            out << kOrderPriceOperators[code];
        out << rule.m_dOrderPrice;
        if (rule.m_bOrderPriceBuy) out << ", 限制买入";
        if (rule.m_bOrderPriceSell) out << ", 限制卖出";
    }
    return out.str();
}

// Joins one bracketed block per entry, in the order given. Market 1 with operation mask 9 and no
// categories gives "[ 期货: 允许开仓 平仓  ] ", as bits 0 and 3 are set. No entries give an empty text.
std::string RCConfigDataHelper::genOrderLimitRCDesc(const std::vector<COperationTypedStockRC>& entries,
                                                    const CategoryInfoMap& categories)
{
    std::string text;
    for (const auto& entry : entries) {
        text += "[ ";
        // Collected apart from the result, because the categories are put together later but stand
        // before the operations in the block. The opening word comes from the whole mask, so it is
        // right even for bits that have no name in the table.
        std::string operations = tradingAllowed(entry) ? "允许" : "不允许交易";
        const CMarketOperations* row = findMarket(entry.m_nMarket);
        if (row) {
            text += row->header;
            for (const auto& bit : row->bits) {
                int mask = 0;
                // The mask is tested for presence first; a missing one counts as having no bit
                // set.
                if (maskOf(entry, bit.mask, mask) && bitSet(mask, bit.bit)) operations += bit.name;
            }
        } else {
            // For a market without a row no bit can be named, so the block shows just the
            // categories and whether trading is allowed, as the operation mask tells.
            text += "未知类型: ";
        }

        std::string categoryText;
        for (size_t i = 0; i < entry.m_vecCategoryIds.size(); ++i) {
            // An id without a negation entry is not negated.
            const bool negated = i < entry.m_vecCategoryNegations.size() && entry.m_vecCategoryNegations[i] != 0;
            // The negation stands directly before its own category. Ids named A and B with
            // negations 0 and 1 give "A且非B"; with the second negation entry absent they give
            // "A且B".
            const std::string part = (negated ? "非" : "") + getCategoryName(entry.m_vecCategoryIds[i], categories);
            if (categoryText.empty())
                categoryText = part;
            else
                categoryText += "且" + part;
        }
        // Puts the block together in the order in which it is read: header, categories,
        // permission, operations. The blank after the bracket separates it from the next entry and
        // also remains after the last one.
        text += categoryText + operations + " ] ";
    }
    return text;
}

}  // namespace qnservice
