// The record translator itself, the conversions between the text and numeric forms, and the translations of
// accounts, user info and order tags.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "record/CDataTranslator.h"
#include "record/VersionConversions.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"

namespace qnservice {

// Reads an optional sign and the digits at the start of the text, after any leading blanks, and
// ignores what follows: "12ab" gives 12, while empty or wordy text gives 0. The value is clamped
// before the cast because a plain narrowing would wrap: "99999999999" gives 2147483647, not an
// unrelated number.
int leadingNumber(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

// The time is taken by value because it is edited in place. Only the time loses its separators, so
// the date has to arrive as plain digits: leadingNumber would stop at the first dash and read
// "2024-01-02" as 2024.
long long dateTimeTextToSeconds(const std::string& date, std::string time)
{
    // "09:30:05" becomes "093005", which is read in base ten as 93005; the lost leading zero does
    // not change the number.
    for (const char separator : {'-', ' ', ':'}) {
        time.erase(std::remove(time.begin(), time.end(), separator), time.end());
    }
    return utils::timeToSeconds(leadingNumber(date), leadingNumber(time));
}

// Ids without a case, 7 among them, give an empty string, which callers have to tell from a real
// code. The mapping cannot be reversed from the code alone, since 32 and 33 share "WP" and 74 and
// 75 share "BJ".
std::string marketIdToExchangeCode(const MarketEnum& market)
{
    switch (static_cast<int>(market)) {
    case 0: return "SH";
    case 1: return "SZ";
    case 2: return "IF";
    case 3: return "SF";
    case 4: return "DF";
    case 5: return "ZF";
    case 6: return "GF";
    case 8: return "SHO";
    case 9: return "HGT";
    case 12: return "SGT";
    case 20: return "HK";
    case 26: return "CFFEX";
    case 27: return "SHFE";
    case 28: return "DCE";
    case 29: return "CZCE";
    case 31: return "GFEX";
    case 32:
    case 33: return "WP";
    case 71: return "SZO";
    case 74:
    case 75: return "BJ";
    case 76: return "BKZS";
    default: return std::string();
    }
}

// A null adapter is accepted. The order tag translation tests for it and then leaves the order
// reference number unset by this class.
CDataTranslator::CDataTranslator(IDataTranslatorAdapter* adapter) : m_pAdapter(adapter) {}

CDataTranslator::~CDataTranslator() = default;

long long CDataTranslator::genLocalID(int first, int second)
{
    // In unsigned arithmetic, so the shift of a negative second number is defined; the first is widened with
    // its sign, as the packed ids already stored were made.
    const uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(second)) << 32;
    // With first 5 and second 2 the id is 2 * 4294967296 + 5 = 8589934597. A negative first sets
    // all the upper bits when widened, so parseLocalID then answers -1 for the second number
    // whatever it was.
    const uint64_t low = static_cast<uint64_t>(static_cast<int64_t>(first));
    return static_cast<long long>(high | low);
}

// Takes apart what genLocalID packed: 8589934597 gives first 5 and second 2. Either pointer may be
// null when the caller wants only the other half.
void CDataTranslator::parseLocalID(long long id, int* first, int* second)
{
    if (first != nullptr) {
        *first = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(id)));
    }
    if (second != nullptr) {
        *second = static_cast<int>(id >> 32);
    }
}

// ---- Accounts ------------------------------------------------------------------------------------------------

namespace {

// Both versions of the account hold the same identity fields.
template <class From, class To>
void copyAccountFields(const From& src, To& dst)
{
    // This one list serves both directions, so a field added here must exist under the same name
    // in both account types. Members of the target that are not listed keep the values they had.
    dst.m_nBrokerType = src.m_nBrokerType;
    dst.m_nPlatformId = src.m_nPlatformId;
    dst.m_strBrokerID = src.m_strBrokerID;
    dst.m_strBrokerName = src.m_strBrokerName;
    dst.m_nAccountKind = src.m_nAccountKind;
    dst.m_strAccountID = src.m_strAccountID;
    dst.m_strAccountName = src.m_strAccountName;
    dst.m_strAccountRemark = src.m_strAccountRemark;
    dst.m_strSubAccount = src.m_strSubAccount;
}

}  // namespace

void CDataTranslator::translate2V2(const CAccountInfo& src, CAccountInfoV2& dst) const
{
    copyAccountFields(src, dst);
}

// Null in gives null out, so a missing account stays distinguishable from an empty one. Otherwise
// a new object is made and filled by the reference overload; the pointer overloads below follow
// the same pattern unless noted.
boost::shared_ptr<CAccountInfoV2> CDataTranslator::translate2V2(const boost::shared_ptr<CAccountInfo>& src) const
{
    if (!src) {
        return boost::shared_ptr<CAccountInfoV2>();
    }
    boost::shared_ptr<CAccountInfoV2> dst(new CAccountInfoV2());
    translate2V2(*src, *dst);
    return dst;
}

void CDataTranslator::translate2V1(const CAccountInfoV2& src, CAccountInfo& dst) const
{
    copyAccountFields(src, dst);
}

boost::shared_ptr<CAccountInfo> CDataTranslator::translate2V1(const boost::shared_ptr<CAccountInfoV2>& src) const
{
    if (!src) {
        return boost::shared_ptr<CAccountInfo>();
    }
    boost::shared_ptr<CAccountInfo> dst(new CAccountInfo());
    translate2V1(*src, *dst);
    return dst;
}

// ---- User info -----------------------------------------------------------------------------------------------

void CDataTranslator::translate2V2(const CUserInfo&, CUserInfoV2&) const
{
    // Version 2 fills its user info from its own login; nothing of version 1 carries over.
}

void CDataTranslator::translate2V2(const CGetUserInfoResp& src, CGetUserInfoRespV2& dst) const
{
    // The target always gets a fresh user info object, so anything an earlier use of dst held
    // there is dropped and readers need not test for null.
    dst.m_userInfo.reset(new CUserInfoV2());
    dst.m_vecAccounts = src.m_vecAccounts;  // the accounts are shared, not copied
    // Cleared first because a map insert keeps an entry whose key is already present: in a reused
    // target, old settings would otherwise win over the new ones.
    dst.m_mapSettings.clear();
    dst.m_mapSettings.insert(src.m_mapSettings.begin(), src.m_mapSettings.end());
    dst.m_nUserRole = src.m_nUserRole;
    dst.m_nLoginType = src.m_nLoginType;
    dst.m_nSessionId = src.m_nSessionId;
}

boost::shared_ptr<CGetUserInfoRespV2> CDataTranslator::translate2V2(
    const boost::shared_ptr<CGetUserInfoResp>& src) const
{
    if (!src) {
        return boost::shared_ptr<CGetUserInfoRespV2>();
    }
    boost::shared_ptr<CGetUserInfoRespV2> dst(new CGetUserInfoRespV2());
    translate2V2(*src, *dst);
    return dst;
}

// ---- Order tags ----------------------------------------------------------------------------------------------

void CDataTranslator::translate2V2(const CKpOrderTag& src, CKpOrderTagV2& dst,
                                   const boost::shared_ptr<CAccountInfo>& account, const std::string& refText) const
{
    dst.m_nLocalId = genLocalID(src.m_nLocalId1, src.m_nLocalId2);
    dst.m_nType = src.m_nType;
    // Without an account or an adapter the reference number cannot be looked up, and the target
    // keeps the value it had before the call.
    if (account && m_pAdapter != nullptr) {
        dst.m_nOrderRef = m_pAdapter->getRefId(account, refText);
    }
}

boost::shared_ptr<CKpOrderTagV2> CDataTranslator::translate2V2(const boost::shared_ptr<CKpOrderTag>& src,
                                                               const boost::shared_ptr<CAccountInfo>& account,
                                                               const std::string& refText) const
{
    if (!src) {
        return boost::shared_ptr<CKpOrderTagV2>();
    }
    boost::shared_ptr<CKpOrderTagV2> dst(new CKpOrderTagV2());
    translate2V2(*src, *dst, account, refText);
    return dst;
}

void CDataTranslator::translate2V2(const CKpOrderTag& src, CKpOrderTagExV2& dst) const
{
    dst.m_nCommandId = src.m_nCommandId;
    dst.m_strTaskId = src.m_strTaskId;
    dst.m_nTaskNo = src.m_nTaskNo1;
    dst.m_strExtraText = src.m_strExtraText;
    dst.m_nExtraValue = src.m_nExtraValue;
    // The text is read leniently and its exact form is lost: "007" becomes 7, and the way back to
    // version 1 writes "7".
    dst.m_nNumber = leadingNumber(src.m_strNumberText);
}

// Unlike the other pointer overloads, this one never returns null: a missing source tag still
// yields an extended tag that carries the reference text, with the other fields as constructed.
boost::shared_ptr<CKpOrderTagExV2> CDataTranslator::translate2ExV2(const boost::shared_ptr<CKpOrderTag>& src,
                                                                   const std::string& refText) const
{
    boost::shared_ptr<CKpOrderTagExV2> dst(new CKpOrderTagExV2());
    dst->m_strOrderRef = refText;
    if (src) {
        translate2V2(*src, *dst);
    }
    return dst;
}

// Fills only the local ids and the type. The overload for the extended tag writes the remaining
// fields, with no overlap, so one version 1 tag can be built from both in either order.
void CDataTranslator::translate2V1(const CKpOrderTagV2& src, CKpOrderTag& dst) const
{
    // The order-reference number goes back through the order or deal, which turns it into its text.
    parseLocalID(src.m_nLocalId, &dst.m_nLocalId1, &dst.m_nLocalId2);
    dst.m_nType = src.m_nType;
}

boost::shared_ptr<CKpOrderTag> CDataTranslator::translate2V1(const boost::shared_ptr<CKpOrderTagV2>& src) const
{
    if (!src) {
        return boost::shared_ptr<CKpOrderTag>();
    }
    boost::shared_ptr<CKpOrderTag> dst(new CKpOrderTag());
    translate2V1(*src, *dst);
    return dst;
}

void CDataTranslator::translate2V1(const CKpOrderTagExV2& src, CKpOrderTag& dst) const
{
    // The reference text belongs to the order or deal, which takes it from the extended tag itself.
    dst.m_nCommandId = src.m_nCommandId;
    dst.m_strTaskId = src.m_strTaskId;
    dst.m_nTaskNo1 = src.m_nTaskNo;
    dst.m_strExtraText = src.m_strExtraText;
    dst.m_nExtraValue = src.m_nExtraValue;
    dst.m_strNumberText = std::to_string(src.m_nNumber);
}

}  // namespace qnservice
