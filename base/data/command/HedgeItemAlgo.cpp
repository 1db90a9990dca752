/*
 * Carries the working method of a hedge leg between its BSON form, its comma-separated text and
 * the order leg itself. Both readers write straight into the object's four fields, so whatever
 * they do not supply keeps its earlier value. Only the algorithm shapes the leg, by way of its
 * price type and super price; the three counts are just stored, written out and shown.
 */
#include "command/HedgeItemAlgo.h"

#include <climits>
#include <vector>

#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "command/CHedgeItemAlgoHelper.h"
#include "command/OtherParamFields.h"
#include "record/ClassicNumberText.h"
#include "record/TradeEnums.h"
#include "records/CommandRecords.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

const char* const kAlgoTypeKey = "m_eAlgoType";
const char* const kPatchCountKey = "m_nPatchCount";
const char* const kSuperTickKey = "m_nSuperTick";
const char* const kMaxOrderCountKey = "m_nMaxOrderCount";

// The super-price type that counts price ticks.
const int kSuperPriceByTicks = 3;

// The absence check is needed because the codec would turn a missing element into 0 and so
// overwrite the default.
void readInt32(const bson::BSONObj& document, const char* key, int32_t& field)
{
    const bson::BSONElement element = document.getField(key);
    if (!element.eoo()) {
        COtherParamCodec<int>::read(element, field);
    }
}

// One piece of the text: the empty piece is 0; anything else must be one whole decimal number. Its low 32 bits
// are stored even when it does not fit, as the text's writers expect of a failed read.
bool readPiece(const std::string& piece, int32_t& field)
{
    long long number = 0;
    const bool whole = piece.empty() || classicReadWholeInt64(piece, number);
    // Going through unsigned types keeps the low 32 bits without a signed overflow: 4294967297 is
    // stored as 1, and the range check below still answers false.
    field = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(number)));
    return whole && number >= INT_MIN && number <= INT_MAX;
}

void setPriceWithoutSuperPrice(CCodeOrderParam& leg, int priceType)
{
    leg.m_nPriceType = priceType;
    leg.m_dSuperPrice = 0.0;
    leg.m_superPriceSetting.reset();
}

}  // namespace

void CHedgeItemAlgoParam::bsonValueFromObj(bson::BSONObj document)
{
    // The enum cannot be bound to an int32_t reference, hence the local. Starting from the current
    // value keeps the algorithm when the key is absent.
    int32_t algo = m_eAlgoType;
    readInt32(document, kAlgoTypeKey, algo);
    m_eAlgoType = static_cast<EHedgeItemAlgo>(algo);
    readInt32(document, kPatchCountKey, m_nPatchCount);
    readInt32(document, kSuperTickKey, m_nSuperTick);
    readInt32(document, kMaxOrderCountKey, m_nMaxOrderCount);
}

void CHedgeItemAlgoParam::appendElements(bson::BSONObjBuilder& builder) const
{
    builder.append(kAlgoTypeKey, static_cast<int32_t>(m_eAlgoType));
    builder.append(kPatchCountKey, m_nPatchCount);
    builder.append(kSuperTickKey, m_nSuperTick);
    builder.append(kMaxOrderCountKey, m_nMaxOrderCount);
}

std::string CHedgeItemAlgoParam::toString() const
{
    return fmt::format("{},{},{},{}", static_cast<int32_t>(m_eAlgoType), m_nPatchCount, m_nSuperTick,
                       m_nMaxOrderCount);
}

bool CHedgeItemAlgoParam::fromString(const std::string& text, std::string* error)
{
    std::vector<std::string> pieces;
    bool valid = utils::split(pieces, text, ",") >= 3;
    if (valid) {
        int32_t algo = m_eAlgoType;
        valid = readPiece(pieces[0], algo);
        m_eAlgoType = static_cast<EHedgeItemAlgo>(algo);
    }
    // The && chain stops at the first bad piece, so later fields stay untouched. With only three
    // pieces the largest order count keeps its value.
    valid = valid && readPiece(pieces[1], m_nPatchCount) && readPiece(pieces[2], m_nSuperTick) &&
            (pieces.size() < 4 || readPiece(pieces[3], m_nMaxOrderCount));
    if (!valid && error != nullptr) {
        *error = fmt::format("format error: {}", text);
    }
    return valid;
}

std::string CHedgeItemAlgoParam::getTipMsg() const
{
    const std::string name = CHedgeItemAlgoHelper::getHedgeItemAlgoName(m_eAlgoType);
    // The comparison is numeric, so the text depends on the order of the enum values, and a number
    // past 8 gets the counts too.
    if (m_eAlgoType > HEDGE_ITEM_ALGO_COUNTER) {
        return fmt::format("{},超价{},次数{}", name, m_nSuperTick, m_nPatchCount);
    }
    return name;
}

void CHedgeItemAlgoParam::fillOrderParam(CCodeOrderParam& leg) const
{
    switch (m_eAlgoType) {
    case HEDGE_ITEM_ALGO_QUEUE:
    case HEDGE_ITEM_ALGO_QUEUE_CHASE_AT_ONCE:
        setPriceWithoutSuperPrice(leg, PRICE_TYPE_OWN_BEST);
        break;
    case HEDGE_ITEM_ALGO_QUEUE_SUPER_TICK: {
        // One tick past the queue price; the tick itself is applied where the order's price is worked out.
        boost::shared_ptr<CSupperPriceSetting> setting = boost::make_shared<CSupperPriceSetting>();
        // A new setting is made on each call, so legs filled from the same parameter do not share
        // one.
        setting->m_nSuperPriceType = kSuperPriceByTicks;
        setting->m_dSuperPriceValue = 1.0;
        leg.m_nPriceType = PRICE_TYPE_OWN_BEST;
        leg.m_superPriceSetting = setting;
        break;
    }
    case HEDGE_ITEM_ALGO_COUNTER:
    case HEDGE_ITEM_ALGO_COUNTER_CHASE_PARTIAL:
    case HEDGE_ITEM_ALGO_COUNTER_NO_BOOK_SPLIT:
    case HEDGE_ITEM_ALGO_COUNTER_CHASE_AT_ONCE:
    case HEDGE_ITEM_ALGO_COUNTER_CHASE_OPPORTUNE:
        setPriceWithoutSuperPrice(leg, PRICE_TYPE_COUNTER_BEST);
        break;
    // No algorithm, or an unknown number: the leg keeps the price type and super price it came
    // with.
    default:
        break;
    }
}

}  // namespace qnservice
