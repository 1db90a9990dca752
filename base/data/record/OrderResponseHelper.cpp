/*
 * Decides whether report a of an order should replace report b of the same type. The isNewer
 * overloads let bothPresent settle null pointers, then bring the status to a character code and
 * the dealt figures to -1, 0 or 1, and hand these to isNewerOrderReport. The report type compared
 * without a dealt figure goes to isNewerOrderStatus instead, and stock reports get an extra test
 * on their rejection texts. No state is kept between calls.
 */
#include "record/OrderResponseHelper.h"

#include "record/StkDataHelper.h"
#include "record/StockOptionDataHelper.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

const double kDealtTolerance = 1e-5;
const int kRejected = '9';
const int kCancelled = '6';

// A missing report is never newer; any report is newer than a missing one.
template <class R>
bool bothPresent(const boost::shared_ptr<R>& a, const boost::shared_ptr<R>& b, bool& answer)
{
    // Testing a first also settles the case of both being null: the answer is false.
    if (!a) {
        answer = false;
        return false;
    }
    if (!b) {
        answer = true;
        return false;
    }
    return true;
}

// The common rule on a report type whose status is a text and whose dealt figure is a double.
template <class R>
bool isNewerByAmount(const boost::shared_ptr<R>& a, const boost::shared_ptr<R>& b)
{
    bool answer = false;
    if (!bothPresent(a, b, answer)) {
        return answer;
    }
    return isNewerOrderReport(entrustStatusOfText(a->m_strEntrustStatus), entrustStatusOfText(b->m_strEntrustStatus),
                              compareDealtAmount(a->m_dBusinessAmount, b->m_dBusinessAmount));
}

// The same for an integer dealt figure.
template <class R>
bool isNewerByVolume(const boost::shared_ptr<R>& a, const boost::shared_ptr<R>& b)
{
    bool answer = false;
    if (!bothPresent(a, b, answer)) {
        return answer;
    }
    return isNewerOrderReport(entrustStatusOfText(a->m_strEntrustStatus), entrustStatusOfText(b->m_strEntrustStatus),
                              compareDealtVolume(a->m_nBusinessAmount, b->m_nBusinessAmount));
}

}  // namespace

int entrustStatusOfText(const std::string& statusText)
{
    // The explicit signed char gives the same code where plain char is unsigned. A first byte of
    // 0xFF becomes -1, so it cannot be mistaken for 255.
    return statusText.empty() ? kNoEntrustStatus : static_cast<int>(static_cast<signed char>(statusText[0]));
}

bool isFinalEntrustStatus(int entrustStatus)
{
    return entrustStatus == '5' || entrustStatus == '6' || entrustStatus == '8' || entrustStatus == '9';
}

bool isCancelPendingStatus(int entrustStatus)
{
    return entrustStatus == '3' || entrustStatus == '4';
}

int compareDealtAmount(double a, double b)
{
    // A difference has to exceed the tolerance: 100 against 100.000001 gives 0. So does a NaN on
    // either side, which leaves the decision to the statuses.
    if (b - a > kDealtTolerance) return -1;
    if (a - b > kDealtTolerance) return 1;
    return 0;
}

int compareDealtVolume(int64_t a, int64_t b)
{
    // Compared rather than subtracted, because the difference of two int64_t values can overflow
    // and need not fit the int result.
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool isNewerOrderReport(int statusA, int statusB, int dealtOrder)
{
    // Nothing replaces a final report, and a final report replaces anything else.
    if (isFinalEntrustStatus(statusB)) return false;
    // Reached only when b is not final, so the first final report sticks: a '8' against b '6' has
    // already been refused.
    if (isFinalEntrustStatus(statusA)) return true;
    if (statusB == kNoEntrustStatus) return statusA != kNoEntrustStatus;
    if (statusA == kNoEntrustStatus) return false;
    // The dealt figure outranks the status character: '2' with 300 dealt replaces '7' with 200,
    // although '2' is the lower code.
    if (dealtOrder < 0) return false;
    if (dealtOrder > 0) return true;
    // Equally dealt: an identical report is not newer, and a cancel request in flight outranks the live statuses.
    if (statusA == statusB || isCancelPendingStatus(statusB)) return false;
    if (!isCancelPendingStatus(statusA)) return statusA > statusB;
    // Here a is cancel-pending and b is not: '4' replaces '7', which the character comparison
    // above would have refused.
    return true;
}

bool isNewerOrderStatus(int statusA, int statusB)
{
    if (isFinalEntrustStatus(statusB)) return false;
    if (isFinalEntrustStatus(statusA)) return true;
    // Without a dealt figure the live statuses have no ranking: '2' replaces '7' and '7' replaces
    // '2', so the report passed as a wins whenever the two differ.
    return statusA != kNoEntrustStatus && statusA != statusB;
}

// ---- CStkDataHelper ------------------------------------------------------------------------------------------

bool CStkDataHelper::isNewer(const boost::shared_ptr<COrderDetail>& a, const boost::shared_ptr<COrderDetail>& b)
{
    bool answer = false;
    if (!bothPresent(a, b, answer)) {
        return answer;
    }
    // The status is a number in this type, so entrustStatusOfText is not needed. Volumes go
    // through the double comparison, where a difference of 1 is far above the tolerance.
    return isNewerOrderReport(a->m_nEntrustStatus, b->m_nEntrustStatus,
                              compareDealtAmount(static_cast<double>(a->m_nVolumeTraded),
                                                 static_cast<double>(b->m_nVolumeTraded)));
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<AbroadFutureQueryOrderResp>& a,
                             const boost::shared_ptr<AbroadFutureQueryOrderResp>& b)
{
    return isNewerByVolume(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<DigiCoinQueryOrderResp>& a,
                             const boost::shared_ptr<DigiCoinQueryOrderResp>& b)
{
    return isNewerByAmount(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<StockQueryOrderResp>& a,
                             const boost::shared_ptr<StockQueryOrderResp>& b)
{
    bool answer = false;
    if (!bothPresent(a, b, answer)) {
        return answer;
    }
    // The counter may first reject an order without a reason and then report the reason.
    if (entrustStatusOfText(a->m_strEntrustStatus) == kRejected &&
        entrustStatusOfText(b->m_strEntrustStatus) == kRejected &&
        utils::trimmedSpace(b->m_strRejectText).empty() && !utils::trimmedSpace(a->m_strRejectText).empty()) {
        // Has to be decided before the common rule, which refuses to replace a final b. Once b
        // carries a reason, a further rejection no longer gets through.
        return true;
    }
    return isNewerByAmount(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<HGTQueryOrderResp>& a,
                             const boost::shared_ptr<HGTQueryOrderResp>& b)
{
    return isNewerByVolume(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<SgtQueryOrderResp>& a,
                             const boost::shared_ptr<SgtQueryOrderResp>& b)
{
    return isNewerByVolume(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<IncomeSwapQueryOrderResp>& a,
                             const boost::shared_ptr<IncomeSwapQueryOrderResp>& b)
{
    return isNewerByVolume(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<OtcQueryOrderResp>& a,
                             const boost::shared_ptr<OtcQueryOrderResp>& b)
{
    return isNewerByVolume(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<PbtQueryOrderResp>& a,
                             const boost::shared_ptr<PbtQueryOrderResp>& b)
{
    return isNewerByAmount(a, b);
}

bool CStkDataHelper::isNewer(const boost::shared_ptr<OSBQueryOsbOrderResp>& a,
                             const boost::shared_ptr<OSBQueryOsbOrderResp>& b)
{
    bool answer = false;
    if (!bothPresent(a, b, answer)) {
        return answer;
    }
    return isNewerOrderStatus(entrustStatusOfText(a->m_strEntrustStatus), entrustStatusOfText(b->m_strEntrustStatus));
}

// Picks out a rejection set against a cancelled report. isNewer answers false for this pair, since
// '6' is final, so a caller that wants to notice it has to ask here. A null on either side gives
// false.
bool CStkDataHelper::isjunkOrderUpdate(const boost::shared_ptr<StockQueryOrderResp>& a,
                                       const boost::shared_ptr<StockQueryOrderResp>& b)
{
    return a && b && entrustStatusOfText(a->m_strEntrustStatus) == kRejected &&
           entrustStatusOfText(b->m_strEntrustStatus) == kCancelled;
}

// ---- CStockOptionDataHelper ----------------------------------------------------------------------------------

bool CStockOptionDataHelper::isNewer(const boost::shared_ptr<StockOptionQueryOrderResp>& a,
                                     const boost::shared_ptr<StockOptionQueryOrderResp>& b)
{
    return isNewerByVolume(a, b);
}

}  // namespace qnservice
