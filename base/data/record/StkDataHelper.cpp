#include "record/StkDataHelper.h"

#include <cstddef>

#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// The text absent from a table.
const char* const kNone = "";

const int kOrdinaryLimit = 50;
const int kNoIntEntrustProp = 48;  // '0'

// First byte of a wire text as a signed char; `fallback` for an empty text.
int firstChar(const std::string& text, int fallback)
{
    return text.empty() ? fallback : static_cast<int>(static_cast<signed char>(text[0]));
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

struct CSideNames {
    int m_nType;
    const char* m_szBuy;
    const char* m_szSell;
};

template <std::size_t N>
const CSideNames* findType(const CSideNames (&table)[N], int type)
{
    for (const CSideNames& row : table) {
        if (row.m_nType == type) return &row;
    }
    return nullptr;
}

// Ordinary (entrust type '0') orders whose price type names the business; other price types are plain buys and
// sells.
const CSideNames kOrdinaryNames[] = {
    {61, "报价回购买入", "卖出"},
    {79, "基金申购", "基金赎回"},
    {81, "ETF申购", "ETF赎回"},
    {90, "基金合并", "基金分拆"},
    {118, "询价申报", "卖出"},
    {143, "大宗成交申报买入", "大宗成交申报卖出"},
    {144, "协议回购正回购", "卖出"},
    {145, "买入", "协议回购逆回购"},
    {147, "协议购回", "卖出"},
    {148, "买入", "协议购回"},
    {149, "协议续做", "卖出"},
    {150, "买入", "协议续做"},
    {182, "连续竞价买入", "连续竞价卖出"},
    {190, "点击成交报价申报买入", "点击成交报价申报卖出"},
    {191, "点击成交报价确认买入", "点击成交报价确认卖出"},
    {192, "协商成交协商申报买入", "协商成交协商申报卖出"},
    {193, "协商成交协商确认买入", "协商成交协商确认卖出"},
    {194, "询价成交询价申报买入", "询价成交询价申报卖出"},
    {195, "询价成交询价回复买入", "询价成交询价回复卖出"},
    {196, "询价成交询价成交买入", "询价成交询价成交卖出"},
    {197, "竞买成交竞买预约买入", "竞买成交竞买预约卖出"},
    {198, "竞买成交竞买申报买入", "竞买成交竞买申报卖出"},
    {199, "竞买成交应价申报买入", "竞买成交应价申报卖出"},
};

// Special businesses by price type; a side the business does not have gets no name.
const CSideNames kBusinessNames[] = {
    {61, "报价回购买入", ""},
    {63, "报价提前购回", ""},
    {79, "基金申购", "基金赎回"},
    {81, "ETF申购", "ETF赎回"},
    {82, "现券交易买入", "现券交易卖出"},
    {90, "基金合并", "基金分拆"},
    {112, "货币基金申购", "货币基金赎回"},
    {115, "集合竞价买入", "集合竞价卖出"},
    {116, "盘后协议买入", "盘后协议卖出"},
    {118, "询价申报", ""},
    {144, "协议回购成交申报正回购", ""},
    {145, "", "协议回购成交申报逆回购"},
    {146, "协议回购到期确认", "协议回购到期确认"},
    {147, "协议回购提前终止申报正回购", ""},
    {148, "", "协议回购提前终止申报逆回购"},
    {149, "协议回购到期续做正回购", ""},
    {150, "", "协议回购到期续做逆回购"},
    {151, "协议回购意向申报正回购", "协议回购意向申报逆回购"},
    {152, "协议回购成交申报确认", "协议回购成交申报确认"},
    {153, "协议回购成交申报拒绝", "协议回购成交申报拒绝"},
    {154, "协议回购到期续做申报确认", "协议回购到期续做申报确认"},
    {155, "协议回购到期续做申报拒绝", "协议回购到期续做申报拒绝"},
    {156, "协议回购换券申报", "协议回购换券申报"},
    {157, "协议回购换券申报确认", "协议回购换券申报确认"},
    {158, "协议回购换券申报拒绝", "协议回购换券申报拒绝"},
    {159, "协议回购提前终止申报确认", "协议回购提前终止申报确认"},
    {160, "协议回购提前终止申报拒绝", "协议回购提前终止申报拒绝"},
    {161, "协议回购解除质押申报正回购", "协议回购解除质押申报逆回购"},
    {162, "协议回购解除质押申报确认", "协议回购解除质押申报确认"},
    {163, "协议回购解除质押申报拒绝", "协议回购解除质押申报拒绝"},
    {183, "申购申报", ""},
    {201, "场外认购买入", "场外认购卖出"},
    {202, "场外申购", "场外赎回"},
    {203, "场外转换", "场外转换"},
    {204, "场外分红方式变更", "场外分红方式变更"},
    {206, "交易解除申报买入", "交易解除申报卖出"},
};

std::string sideName(int offsetFlag, const char* buy, const char* sell)
{
    if (offsetFlag == '0') return buy;
    if (offsetFlag == '1') return sell;
    return kNone;
}

// The ordinary entrust type: pledges by side, buys and sells by price type.
std::string ordinaryOptName(int offsetFlag, int brokerPriceType)
{
    if (offsetFlag == 'Q') return "质押入库";
    if (offsetFlag == 'B') return "质押出库";
    if (offsetFlag != '0' && offsetFlag != '1') return kNone;
    if (brokerPriceType == 58 || brokerPriceType == 59) return kNone;
    if (const CSideNames* row = findType(kOrdinaryNames, brokerPriceType)) {
        return sideName(offsetFlag, row->m_szBuy, row->m_szSell);
    }
    return sideName(offsetFlag, "买入", "卖出");
}

// Forward entrust property of a price type; `charForm` is false where the counter takes only the number.
bool entrustPropOf(int t, int& prop, bool& charForm)
{
    charForm = true;
    if (inRange(t, 52, 65) || inRange(t, 68, 73) || inRange(t, 75, 90) || inRange(t, 106, 112) || t == 117) {
        prop = t - 3;
    } else if (t == 101 || t == 102) {
        prop = t - 3;
        charForm = false;
    } else if (t == 115 || t == 116 || inRange(t, 119, 122)) {
        prop = t;
    } else if (t == 118) {
        prop = 117;
    } else if (t == 143) {
        prop = 110;
    } else if (inRange(t, 144, 151)) {
        prop = t - 56;
    } else if (inRange(t, 152, 163)) {
        prop = t - 29;
    } else if (t == 182) {
        prop = 113;
    } else if (t == 183) {
        prop = 112;
    } else {
        charForm = false;
        if (inRange(t, 184, 187)) {
            prop = t - 49;
        } else if (inRange(t, 190, 199)) {
            prop = t - 51;
        } else if (t == 205) {
            prop = 154;
        } else if (inRange(t, 206, 208)) {
            prop = t - 50;
        } else if (t == 210) {
            prop = 164;
        } else if (t == 217 || t == 218) {
            prop = t - 49;
        } else {
            return false;
        }
    }
    return true;
}

// Price type of a one-character property (c read as a signed byte).
int priceTypeOfPropChar(int c)
{
    if (inRange(c, 88, 95)) return c + 56;
    if (c == 115 || c == 116 || inRange(c, 119, 122)) return c;
    if (inRange(c, 123, 127)) return c + 29;
    if (c == 'u') return 118;
    if (c == 'p') return 183;
    if (c == 'q') return 182;
    if (c == 'n') return 143;
    if (c >= 49) return c + 3;
    return kOrdinaryLimit;
}

}  // namespace

// ---- Display names ---------------------------------------------------------------------------------------------

std::string CStkDataHelper::getBrokerPriceTypeName(int brokerPriceType)
{
    switch (brokerPriceType) {
    case 84: return "对手方最优价格";
    case 85: return "最优五档即时成交剩余转限价";
    case 86: return "本方最优价格";
    case 87: return "即时成交剩余撤销";
    case 88: return "最优五档即时成交剩余撤销";
    case 89: return "全额成交或撤单";
    case 115: return "集合竞价转让";
    case 116: return "盘后协议转让";
    case 119: return "协议定价";
    case 120: return "协议成交确认";
    case 121: return "协议互报成交确认";
    case 122: return "限价";
    default: return kNone;
    }
}

std::string CStkDataHelper::getExOptName(int offsetFlag, int entrustType, const boost::shared_ptr<CAccountInfo>&,
                                         int brokerPriceType)
{
    switch (entrustType) {
    case '5':
        return sideName(offsetFlag, "买入", "卖出");
    case '6':
        if (brokerPriceType == 102) return "直接还款";
        return sideName(offsetFlag, "融资买入", "卖券还款");
    case '7':
        if (brokerPriceType == 101) return "直接还券";
        return sideName(offsetFlag, "买券还券", "融券卖出");
    case '9':
        if (brokerPriceType == 107) return sideName(offsetFlag, "划入", "划出");
        if (brokerPriceType == 58 || brokerPriceType == 59 || brokerPriceType == 101) return kNone;
        return sideName(offsetFlag, "担保品买入", "担保品卖出");
    case '0':
        return ordinaryOptName(offsetFlag, brokerPriceType);
    default:
        return kNone;
    }
}

std::string CStkDataHelper::getExOptNameByProp(int brokerPriceType, int offsetFlag)
{
    switch (brokerPriceType) {
    case 184:
    case 185: return "转融通出借";
    case 186: return "转融通出借展期";
    case 187: return "转融通出借提前了结";
    case 217: return "基金配售";
    case 218: return "基金公开发售";
    default: break;
    }
    if (inRange(brokerPriceType, 190, 199)) {
        const CSideNames* row = findType(kOrdinaryNames, brokerPriceType);
        return row ? sideName(offsetFlag, row->m_szBuy, row->m_szSell) : std::string();
    }
    if (const CSideNames* row = findType(kBusinessNames, brokerPriceType)) {
        return sideName(offsetFlag, row->m_szBuy, row->m_szSell);
    }
    return kNone;
}

std::string CStkDataHelper::getEntrustBSName(int offsetFlag)
{
    if (offsetFlag == '0') return "买入";
    if (inRange(offsetFlag, '1', '6')) return "卖出";
    return kNone;
}

// ---- Markets and exchange types --------------------------------------------------------------------------------

int CStkDataHelper::getExchangeTypeByMarket(const std::string& market)
{
    if (market == "SH") return '1';
    if (market == "SZ") return '2';
    if (market == "BJ") return '4';
    if (market == "NEEQ") return '9';
    return 0;
}

int CStkDataHelper::getExchangeTypeByMarketAndCode(const std::string& market, const std::string& code)
{
    if (isShanghaiStockA(market, code)) return '1';
    if (isShanghaiStockB(market, code)) return 'D';
    if (isShenzhenStockA(market, code)) return '2';
    if (isShenzhenStockB(market, code)) return 'H';
    if (isShenzhenStartup(market, code)) return '8';
    if (isShanghaiMarket(market)) return '1';
    if (isShenzhenMarket(market)) return '2';
    if (isNew3BoardMarket(market)) return '9';
    if (isSGTMarket(market)) return 'J';
    if (isHGTMarket(market)) return 'I';
    if (isOtcMarket(market)) return 'L';
    if (isBJMarket(market)) return '4';
    if (isHKMarket(market)) return '5';
    return '0';
}

std::string CStkDataHelper::getMarketByExchangeType(const std::string& exchangeType)
{
    if (exchangeType.size() != 1) return kNone;
    switch (static_cast<signed char>(exchangeType[0])) {
    case '1':
    case 'D': return "SH";
    case '2':
    case '8':
    case 'H': return "SZ";
    case '9':
    case 'A': return "NEEQ";
    case 'I': return "HGT";
    case 'J': return "SGT";
    case '3':
    case '5': return "HK";
    case 'K': return "NYSE";
    case 'L': return "OTC";
    case '4': return "BJ";
    default: return exchangeType;
    }
}

std::string CStkDataHelper::getStkKey(const std::string& exchangeType, const std::string& code)
{
    return getMarketByExchangeType(exchangeType) + "_" + code;
}

std::string CStkDataHelper::getSecuAccount(const boost::shared_ptr<CAccountInfo>& account, const std::string& market)
{
    if (!account) return kNone;
    if (market == "SH") return account->m_strShAccount;
    if (market == "SZ") return account->m_strSzAccount;
    if (market == "NEEQ" || market == "BJ") return account->m_strNeeqAccount;
    if (market == "HGT") return account->m_strHgtAccount;
    if (market == "SGT") return account->m_strSgtAccount;
    return kNone;
}

// ---- Buy/sell codes --------------------------------------------------------------------------------------------

std::string CStkDataHelper::getEntrustBS(int offsetFlag)
{
    switch (offsetFlag) {
    case '1': return "2";
    case 'B': return "C";
    case 'C': return "3";
    case 'Q': return "R";
    default: return "1";  // buys, and the close kinds '2' to '6'
    }
}

int CStkDataHelper::getOptByEntrustBS(const std::string& entrustBS, const std::string&)
{
    if (entrustBS == "1") return '0';
    if (entrustBS == "2") return '1';
    return -1;
}

std::string CStkDataHelper::getEntrustBSByOpt(int operationType)
{
    return operationType == 19 ? "2" : "1";
}

int CStkDataHelper::getKpDirectionByEntrustBS(const std::string&)
{
    return '0';
}

int CStkDataHelper::getKpOffsetFlagByEntrustBS(const std::string& entrustBS)
{
    switch (firstChar(entrustBS, 0)) {
    case '1': return '0';
    case '2': return '1';
    case 'R': return 'Q';
    case 'C': return 'B';
    case '3': return 'C';
    default: return -1;
    }
}

int CStkDataHelper::getKpEntrustTypeByEntrustType(const std::string& entrustType)
{
    return firstChar(entrustType, '0');
}

int CStkDataHelper::getKpNew3BoardPurchaseStatusByReturnType(const std::string& returnType)
{
    return firstChar(returnType, '2');
}

int CStkDataHelper::getKpReplaceFlag(const std::string& replaceFlag)
{
    return firstChar(replaceFlag, '1');
}

// ---- Entrust properties ----------------------------------------------------------------------------------------

std::string CStkDataHelper::getEntrustProp(int brokerPriceType)
{
    int prop = 0;
    bool charForm = false;
    if (!entrustPropOf(brokerPriceType, prop, charForm) || !charForm) return "0";
    return std::string(1, static_cast<char>(prop));
}

int CStkDataHelper::getIntEntrustProp(int brokerPriceType)
{
    int prop = 0;
    bool charForm = false;
    return entrustPropOf(brokerPriceType, prop, charForm) ? prop : kNoIntEntrustProp;
}

int CStkDataHelper::getPriceTypeByEntrustProp(const std::string& entrustProp)
{
    if (entrustProp.empty()) return kOrdinaryLimit;
    return priceTypeOfPropChar(static_cast<signed char>(entrustProp[0]));
}

int CStkDataHelper::getPriceTypeByEntrustProp(int entrustProp)
{
    const int p = entrustProp;
    if (p > 126) {
        if (inRange(p, 127, 134)) return p + 29;
        if (inRange(p, 135, 138)) return p + 49;
        if (inRange(p, 139, 148)) return p + 51;
        if (inRange(p, 150, 154)) return p + 51;
        if (inRange(p, 156, 158)) return p + 50;
        if (p == 168 || p == 169) return p + 49;
        return kOrdinaryLimit;
    }
    // Small numbers are the character codes of the text form. A negative number is no character code.
    if (p < 0) return kOrdinaryLimit;
    return priceTypeOfPropChar(p);
}

std::string CStkDataHelper::getHSGTEntrustProp(int brokerPriceType)
{
    if (inRange(brokerPriceType, 92, 94)) return std::string(1, static_cast<char>(brokerPriceType + 8));
    return "0";
}

// ---- Credit operations -----------------------------------------------------------------------------------------

int CStkDataHelper::getEntrustTypeByOperation(int operationType)
{
    const int op = operationType;
    if (op == 20 || op == 24 || op == 25 || inRange(op, 1021, 1024)) return '6';
    if (inRange(op, 21, 23) || inRange(op, 1010, 1012) || op == 1113) return '7';
    return '9';
}

int CStkDataHelper::getCashgroupByOperation(int operationType)
{
    return inRange(operationType, 1010, 1012) || inRange(operationType, 1022, 1024) ? '1' : '0';
}

// ---- Predicates ------------------------------------------------------------------------------------------------

bool CStkDataHelper::isBizsPushNewEntrustProp(int brokerPriceType)
{
    return brokerPriceType == kOrdinaryLimit || isMarketPriceEntrustProp(brokerPriceType);
}

bool CStkDataHelper::isMarketPriceEntrustProp(int brokerPriceType)
{
    return inRange(brokerPriceType, 84, 89);
}

bool CStkDataHelper::isBizsPushNewStatus(int entrustStatus)
{
    return entrustStatus != '5' && entrustStatus != '6' && entrustStatus != '9';
}

bool CStkDataHelper::isAgreementProp(int entrustProp)
{
    return inRange(entrustProp, 88, 94) || inRange(entrustProp, 123, 134);
}

bool CStkDataHelper::isNewBondProp(int entrustProp)
{
    return inRange(entrustProp, 139, 148);
}

bool CStkDataHelper::isCheckOrderByRCBus(int operationType)
{
    return inRange(operationType, 18, 22) || operationType == 24 || operationType == 1099 || operationType == 1100;
}

bool CStkDataHelper::canQuickGenerateOrder(int brokerType, int brokerPriceType)
{
    const int t = brokerPriceType;
    switch (brokerType) {
    case 2:
    case 3:
        return t == 50 || t == 54 || t == 55 || t == 58 || t == 59 || t == 81 || inRange(t, 84, 89) || t == 101 ||
               t == 117 || inRange(t, 201, 205);
    case 6:
        return t == 50 || t == 84 || inRange(t, 86, 89) || inRange(t, 139, 142);
    case 7:
    case 11:
        return inRange(t, 92, 94);
    case 10:
        return t == 115 || t == 116 || inRange(t, 119, 122);
    default:
        return false;
    }
}

}  // namespace qnservice
