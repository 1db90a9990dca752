// Extra parameters of order parameters, and the BSON field helpers the data helper services share.
#include "helper/DataHelper.h"

#include <exception>
#include <string>
#include <vector>

#include "bson/BsonText.h"
#include "helper/BsonFieldHelpers.h"
#include "record/BsonGlue.h"
#include "records/CommandRecords.h"
#include "records/ExtraParamRecords.h"
#include "records/OptionCombRecords.h"
#include "tessor/IData.h"
#include "tessor/TypeManager.h"
#include "utils/Encoding.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Which extra type each record class is stored as.
template <class R>
struct CExtraTypeOf;
// The enum value serves twice: as a bit tested in m_nExtraParamFlags and, written as text, as the
// field name in the BSON. A new record class needs its own specialization, since the general
// template has no body and fails to compile.
template <>
struct CExtraTypeOf<CSpreadLimitExtraParam> {
    static constexpr EKpExtraOrderParamType value = KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT;
};
template <>
struct CExtraTypeOf<COptionCombExerciseParam> {
    static constexpr EKpExtraOrderParamType value = KP_EXTRA_ORDER_PARAM_COMB_EXERCISE;
};
template <>
struct CExtraTypeOf<COptionCombStrategyParam> {
    static constexpr EKpExtraOrderParamType value = KP_EXTRA_ORDER_PARAM_COMB_STRATEGY;
};

// Reads the record of type R from its field. An absent field returns false before out is touched;
// any exception is caught, logged at debug level and also answered with false, so callers need no
// handler of their own.
template <class R>
bool parseExtra(const bson::BSONObj& params, boost::shared_ptr<R>& out)
{
    const EKpExtraOrderParamType type = CExtraTypeOf<R>::value;
    try {
        if (!DataHelper::isExitsExtraType(params, type)) {
            return false;
        }
        newRecordFromBsonField<R>(params, extraParamKey(type), out);
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "parserExtraParam type %d failure.", static_cast<int>(type));
    }
    return false;
}

// A record is returned only if both its flag bit is set and its field can be read; otherwise the
// pointer is null.
template <class R>
boost::shared_ptr<R> extraParamOf(const CCodeOrderParam& param)
{
    boost::shared_ptr<R> out;
    if ((param.m_nExtraParamFlags & CExtraTypeOf<R>::value) == 0) {
        return out;
    }
    // The result can be ignored: a missing field leaves out null, as it was created.
    parseExtra<R>(param.m_extraParams, out);
    return out;
}

// The text the BSON library's strict JSON gives DBL_MAX (16 digits) reads back as infinity; 17 digits do not.
const char* const kDblMaxJson16 = "1.797693134862316e+308";
const char* const kDblMaxJson17 = "1.7976931348623157e+308";

}  // namespace

// ---- Extra order parameters ----------------------------------------------------------------------------------

std::string extraParamKey(EKpExtraOrderParamType type)
{
    // Writer and readers both take the field name from here, so a change of format would hide
    // parameters that are already stored.
    return utils::formatIntNumber(static_cast<long long>(type), 0);
}

// Replaces params with a rebuilt document that carries the record under its type's key. Only the
// document is changed: getCombExerciseParam and its sibling also test m_nExtraParamFlags, which
// the caller has to set.
bool DataHelper::fillExtraParam(bson::BSONObj& params, EKpExtraOrderParamType type, boost::shared_ptr<IData> record)
{
    try {
        const std::string key = extraParamKey(type);
        if (key.empty()) {
            return false;
        }
        rebuildBsonWithField(params, key,
                             [&](bson::BSONObjBuilder& builder) { appendDataObject(builder, key, record); });
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "fillExtraParam type %d failure.", static_cast<int>(type));
    }
    return false;
}

// Tests presence only; a field of the wrong kind still counts as there and is dealt with when it
// is parsed.
bool DataHelper::isExitsExtraType(const bson::BSONObj& params, EKpExtraOrderParamType type)
{
    return params.hasField(extraParamKey(type).c_str());
}

// The three overloads differ in the type of out alone, which selects the record class and through
// it the field key. None of them looks at the flags.
bool parserExtraParam(const bson::BSONObj& params, boost::shared_ptr<CSpreadLimitExtraParam>& out)
{
    return parseExtra(params, out);
}

bool parserExtraParam(const bson::BSONObj& params, boost::shared_ptr<COptionCombExerciseParam>& out)
{
    return parseExtra(params, out);
}

bool parserExtraParam(const bson::BSONObj& params, boost::shared_ptr<COptionCombStrategyParam>& out)
{
    return parseExtra(params, out);
}

// The caller must test for null: that is the answer for a flag not set, a field not there and a
// record that fails to parse.
boost::shared_ptr<COptionCombExerciseParam> DataHelper::getCombExerciseParam(const CCodeOrderParam& param)
{
    return extraParamOf<COptionCombExerciseParam>(param);
}

boost::shared_ptr<COptionCombStrategyParam> DataHelper::getCombStrategyParam(const CCodeOrderParam& param)
{
    return extraParamOf<COptionCombStrategyParam>(param);
}

bool DataHelper::safeBsonHasField(const bson::BSONObj& document, const std::string& name)
{
    try {
        if (!document.isValid() || !document.valid()) {
            // Thrown only to reach the catch below, so that a malformed document is logged and
            // answered with false like any other failure.
            throw std::invalid_argument("malformed document");
        }
        // A name with a NUL inside can never equal a field name.
        if (name.find('\0') != std::string::npos) {
            return false;
        }
        // c_str() ends at the first NUL, so without the test above a name such as "a", NUL, "b"
        // would be looked up as "a".
        return document.hasField(name.c_str());
    } catch (const bson::BSONObj& error) {
        QN_LOG_FMT(QN_LOG_ERROR, "safe parse bson failed key:{0}, error:{1}", name, error.toString());
    } catch (...) {
        QN_LOG_FMT(QN_LOG_ERROR, "safe parse bson failed key:{0}", name);
    }
    return false;
}

// ---- Record readers ------------------------------------------------------------------------------------------

bool readRecordFromBsonField(bson::BSONObj document, IData& record)
{
    const bson::BSONElement element = getBsonFieldDotted(document, "m_param");
    if (element.eoo()) {
        return false;
    }
    // A field that exists but holds no document leaves the record unchanged, and the answer is
    // still true: it tells that the field was found, not that values were read.
    if (element.type() == bson::kObject) {
        record.bsonValueFromObj(element.embeddedObject(), true);
    }
    return true;
}

// ---- JSON text -----------------------------------------------------------------------------------------------

std::string recordToJsonText(const boost::shared_ptr<IData>& record)
{
    bson::BSONObjBuilder builder;
    {
        // The record is written inside a wrapper field, which is cut off again below. A null
        // record therefore gives an empty document instead of failing.
        bson::BSONObjBuilder content(builder.subobjStart("content"));
        if (record) {
            // The record's own type id is left out; its sub-records write theirs.
            record->appendElementsWithNoTypeIdWithBson(content);
        }
        // The inner document has to be closed before builder.obj() finishes the outer one.
        content.done();
    }
    std::string text = bson::jsonText(builder.obj(), bson::Strict);
    // Unwrap `{ "content" : ` (14 characters) and ` }` (2).
    if (text.size() >= 16) {
        text = text.substr(14, text.size() - 16);
    }
    utils::string_replace(text, kDblMaxJson16, kDblMaxJson17);
    // Text recognised as GBK is turned into UTF-8, after the wrapper has been cut by its byte
    // count.
    if (utils::isGBKCode(text)) {
        utils::safeGbk2Utf8(text);
    }
    return text;
}

// ---- Array element loops -------------------------------------------------------------------------------------

void readBsonObjectListElements(const bson::BSONElement& element, std::vector<bson::BSONObj>& out)
{
    // Anything but an array leaves the earlier content of out in place; only a real array replaces
    // it.
    if (element.type() != bson::kArray) {
        return;
    }
    const bson::BSONObj array = element.embeddedObject();
    // Emptied first: an element that is no document must leave an empty document, not an earlier read.
    out.clear();
    out.resize(static_cast<std::size_t>(array.nFields()));
    std::size_t i = 0;
    bson::BSONObjIterator it(array);
    // The position in out follows the position in the array, so an element that is no document
    // still takes its slot.
    while (it.more() && i < out.size()) {
        bsonValueFromElement(it.next(), out[i], true, nullptr);
        ++i;
    }
}

void readDataRecordListElements(const bson::BSONElement& element, std::vector<boost::shared_ptr<IData> >& out)
{
    if (element.type() != bson::kArray) {
        return;
    }
    const bson::BSONObj array = element.embeddedObject();
    out.clear();
    out.reserve(static_cast<std::size_t>(array.nFields()));
    bson::BSONObjIterator it(array);
    while (it.more()) {
        const bson::BSONElement item = it.next();
        // The record reader refuses an element without a document; such an element holds no record to keep.
        if (item.type() != bson::kObject) {
            continue;
        }
        boost::shared_ptr<IData> record;
        // Each record after the first is read with its predecessor at hand. The predecessor is the
        // last record kept, not the last array element, as skipped elements never enter out.
        if (out.empty()) {
            bsonValueFromElement(item, record, true, nullptr);
        } else {
            bsonValueFromElement(item, record, false, &out.back());
        }
        out.push_back(record);
    }
}

// Reads a flat array in which names and volumes alternate: ["A", 3, "B", 5] becomes A with 3 and B
// with 5. Unlike the two readers above, it adds to out without clearing it.
void readHedgeFuturesListElements(const bson::BSONElement& element, std::map<std::string, long long>& out)
{
    if (element.type() != bson::kArray) {
        return;
    }
    std::string key;
    bool keyTurn = true;
    bson::BSONObjIterator it(element.embeddedObject());
    while (it.more()) {
        const bson::BSONElement item = it.next();
        if (keyTurn) {
            if (item.type() == bson::kString) {
                key = item.String();
            }
        } else {
            long long volume = 0;
            bsonValueFromElement(item, volume);
            // insert keeps an entry that is already there, so the first volume for a name wins,
            // also over a later one in the same array.
            out.insert(std::make_pair(key, volume));
        }
        // Turns after each element whatever its type, which keeps names and volumes in step. A
        // last name without a volume is dropped.
        keyTurn = !keyTurn;
    }
}

}  // namespace qnservice
