/*
 * Tests values against ranges with a tolerance, sorts record lists in place and does small
 * calculations on position, order and deal records. The range functions share one epsilon and the
 * bound types below, and the shorter isValueInRange hands that epsilon to the longer one.
 * QuickSort orders a span of records by a comparison the caller supplies, and compPos has the
 * signature it expects. The functions keep no state of their own between calls.
 */
#include "helper/DataHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "account/CAccountData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/COrderDetailHelper.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RiskControlRecords.h"

namespace qnservice {

namespace {

const double kRangeEpsilon = 1e-5;
const int kBoundInclusive = 3;
const int kBoundEquals = 4;
const int kBoundNone = -1;
const int kExerciseOperation = 59;

bool equalWithin(double first, double second)
{
    return std::fabs(first - second) <= kRangeEpsilon;
}

// Bounds configured beyond 1e300 stand for "unbounded" whatever their sign.
bool isOpenBound(double value)
{
    return std::fabs(value) - 1e300 > kRangeEpsilon;
}

}  // namespace

bool DataHelper::isValueInRange(double value, const CValueRange& range)
{
    return isValueInRange(value, range, kRangeEpsilon);
}

bool DataHelper::isValueInRange(double value, const CValueRange& range, double tolerance)
{
    if (std::isnan(value)) return false;
    // An equality range is judged by lowerValue alone; the upper bound is not consulted.
    if (range.lowerType == kBoundEquals) return std::fabs(value - range.lowerValue) <= kRangeEpsilon;
    const double lower = range.lowerType == kBoundNone ? -DBL_MAX : range.lowerValue;
    const double upper = range.upperType == kBoundNone ? DBL_MAX : range.upperValue;
    // With tolerance 0.00001 and a lower bound of 10, an inclusive bound accepts 9.999995, while
    // an exclusive one rejects 10.000005, because the value must exceed it by more than the
    // tolerance. The upper bound mirrors this.
    const bool belowLower =
        range.lowerType == kBoundInclusive ? lower - value > tolerance : value - lower <= tolerance;
    if (belowLower) return false;
    const bool aboveUpper =
        range.upperType == kBoundInclusive ? value - upper > tolerance : upper - value <= tolerance;
    return !aboveUpper;
}

bool DataHelper::isSameRange(const CValueRange& first, const CValueRange& second)
{
    if (first.upperType != second.upperType || first.lowerType != second.lowerType) return false;
    const bool sameLower = equalWithin(first.lowerValue, second.lowerValue);
    const bool sameUpper = equalWithin(first.upperValue, second.upperValue);
    const bool openLower = isOpenBound(first.lowerValue) && isOpenBound(second.lowerValue);
    const bool openUpper = isOpenBound(first.upperValue) && isOpenBound(second.upperValue);
    // Each side must match either in value or by both bounds being open. Upper bounds of 1e301 and
    // DBL_MAX therefore count as the same although their difference is huge.
    return (sameLower && sameUpper) || (sameUpper && openLower) || (sameLower && openUpper) ||
           (openLower && openUpper);
}

void DataHelper::QuickSort(std::vector<boost::shared_ptr<IData> >& records, int left, int right,
                           const boost::function<bool(boost::shared_ptr<IData>, boost::shared_ptr<IData>)>& less)
{
    // The sum in 64 bits: two large indexes would overflow an int.
    if (static_cast<long long>(left) + right < 0 || !less) return;
    // Both indexes are inclusive. An empty list, or an index outside it, makes the call do
    // nothing.
    if (left < 0 || right < 0 || static_cast<size_t>(left) >= records.size() ||
        static_cast<size_t>(right) >= records.size()) {
        return;
    }
    // The smaller part is sorted by recursion and the larger one by the loop, so the depth stays logarithmic.
    while (left < right) {
        // Holds its own pointer to the pivot, since the swaps below may move another record into
        // that slot.
        const boost::shared_ptr<IData> pivot = records[left + (right - left) / 2];
        int i = left;
        int j = right;
        // Exchanges misplaced records until the indexes cross; left..j and i..right are then the
        // parts still to sort. The checks against left and right stop the scans at the ends
        // whatever the comparison answers. Records that compare equal may change their order.
        do {
            while (less(records[i], pivot) && i < right) ++i;
            while (less(pivot, records[j]) && j > left) --j;
            if (i <= j) {
                std::swap(records[i], records[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - left < right - i) {
            if (left < j) QuickSort(records, left, j, less);
            left = i;
        } else {
            if (i < right) QuickSort(records, i, right, less);
            right = j;
        }
    }
}

// Orders by open date and then by trade ID, both compared as text, so trade ID 10 comes before 9.
// If either record is not a position detail the answer is false both ways round, which a sort
// reads as equal.
bool DataHelper::compPos(boost::shared_ptr<IData> first, boost::shared_ptr<IData> second)
{
    const boost::shared_ptr<CPositionDetail> a = boost::dynamic_pointer_cast<CPositionDetail>(first);
    const boost::shared_ptr<CPositionDetail> b = boost::dynamic_pointer_cast<CPositionDetail>(second);
    if (!a || !b) return false;
    const int byDate = a->m_strOpenDate.compare(b->m_strOpenDate);
    if (byDate != 0) return byDate < 0;
    return a->m_strTradeID < b->m_strTradeID;
}

// Counts up the number after the first underscore: T1 becomes T1_0, T1_0 becomes T1_1, and A_2_7
// becomes A_3, because what follows the parsed number is dropped. Without digits after the
// underscore the number reads as 0, so the result ends in 1.
std::string DataHelper::getNextTradeId(const std::string& tradeId)
{
    const std::string::size_type split = tradeId.find('_');
    if (split == std::string::npos) return tradeId + "_0";
    // atol semantics, but a number too large for a long saturates instead of overflowing.
    const long long number = std::strtoll(tradeId.c_str() + split + 1, nullptr, 10);
    const long long next = number == std::numeric_limits<long long>::max() ? number : number + 1;
    return tradeId.substr(0, split + 1) + std::to_string(next);
}

// Returns an amount, not a yes or no: the larger of fee and 100. So 30 gives 100 and 250 gives
// 250.
double DataHelper::isGreaterThanhgtFee(double fee)
{
    const double minimum = 100.0;
    return fee > minimum ? fee : minimum;
}

// Both results are reset first, so an empty list leaves its total at 0. The frozen part covers the
// remaining volume of orders that are neither completed nor of the exercise operation type. Deals
// are subtracted, so dealRoyalty carries the opposite sign of the fee helper's figures.
void DataHelper::calcRoyalty(const std::vector<boost::shared_ptr<IData> >& orders,
                             const std::vector<boost::shared_ptr<IData> >& deals, double& dealRoyalty,
                             double& frozenRoyalty, boost::shared_ptr<CAccountData> account)
{
    dealRoyalty = 0.0;
    frozenRoyalty = 0.0;
    for (const boost::shared_ptr<IData>& record : orders) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record);
        if (!order || COrderDetailHelper::completed(*order) || order->m_nOperationType == kExerciseOperation) {
            continue;
        }
        double royalty = 0.0;
        CInstrumentFeeHelper::calcFrozenRoyalty(account, order->m_strExchangeID, order->m_strInstrumentID,
                                                order->m_nDirection, order->m_nHedgeFlag, order->m_dLimitPrice,
                                                order->m_nVolumeRemain, royalty);
        frozenRoyalty += royalty;
    }
    for (const boost::shared_ptr<IData>& record : deals) {
        const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record);
        if (!deal) continue;
        double royalty = 0.0;
        CInstrumentFeeHelper::calcRoyalty(account, deal->m_strExchangeID, deal->m_strInstrumentID,
                                          deal->m_nDirection, deal->m_nHedgeFlag, deal->m_dPrice, deal->m_nVolume,
                                          royalty);
        dealRoyalty -= royalty;
    }
}

}  // namespace qnservice
