#pragma once
// Readers of a rule template's JSON text into configuration records. The text is normalised, wrapped as the
// field "content" of one document and parsed; the value is then read by the reader of the output kind:
//   - a keyed map: an array of alternating keys and records (of any registered class);
//   - a list of records of one class: an array of objects, each read on top of the one before it;
//   - one record: an object.
// Stateless and lock-free; nothing is caught, so errors of the BSON library and the records reach the caller.

#include <exception>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "command/RecordElementReader.h"
#include "record/BsonGlue.h"
#include "tessor/IData.h"

namespace qnservice {

// A template text that is no JSON. what() is "Failure parsing JSON string near: " and an excerpt of the text.
class CJsonParseError : public std::exception {
public:
    CJsonParseError(int code, std::string message) : m_nCode(code), m_strMessage(std::move(message)) {}
    // The error code given, kJsonParseErrorCode for the readers' own.
    int code() const { return m_nCode; }
    // The message given: the failure text and the excerpt.
    const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    int m_nCode;
    std::string m_strMessage;
};

enum { kJsonParseErrorCode = 10340 };

// The text with line breaks and tabs made blanks (inside string values too: "a\tb" reads "a b") and the other
// written forms of the largest double made one, wrapped as { "content" : text } and parsed. Raises
// CJsonParseError for a text that is no JSON.
bson::BSONObj parseRcTemplateDocument(const std::string& text);

// An array element into the keyed map: keys at even positions (numbers truncated toward zero and saturated to
// the 32-bit range, other types 0), records at odd ones. A repeated key keeps its first record; a trailing key
// is ignored. A record without a readable "_typeId" (none, or an unknown one) is filed under its key as an empty
// pointer, with the record framework's WARN line: test each value before use (genRCTypeFromNewRuleRC skips them).
void readKeyedRecordElements(const bson::BSONElement& element, std::map<int, boost::shared_ptr<IData> >& out);

// An array element into a list of records: one default record per element, each object element read over the
// record before it; an element that is no object, or whose fields do not fit their types, stays a default
// record, without a line, and the object after it is read over that default record (the fields it leaves out
// are the defaults, not the earlier elements' values). Any other element leaves out as it was.
template <class R>
void readRecordListElements(const bson::BSONElement& element, std::vector<R>& out)
{
    if (element.type() != bson::kArray) return;
    const std::vector<bson::BSONElement> items = element.Array();
    out.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        getRecordElementReader();
        if (items[i].eoo()) continue;
        readRecordFromBsonElement(items[i], &out[i], i == 0, i == 0 ? nullptr : &out[i - 1]);
    }
}

// An object element into a new record stored in out; any other element leaves out as it was.
template <class R>
void readSingleRecordElement(const bson::BSONElement& element, boost::shared_ptr<R>& out)
{
    if (element.type() != bson::kObject) return;
    out = boost::make_shared<R>();
    out->bsonValueFromObj(element.embeddedObject(), true, static_cast<const IData*>(nullptr));
}

namespace detail {
// The "content" element into out by the reader of out's kind; a missing element leaves out as it was.
inline void readRcContent(const bson::BSONElement& e, std::map<int, boost::shared_ptr<IData> >& out)
{
    if (!e.eoo()) readKeyedRecordElements(e, out);
}
template <class R>
void readRcContent(const bson::BSONElement& e, std::vector<R>& out)
{
    if (!e.eoo()) readRecordListElements(e, out);
}
template <class R>
void readRcContent(const bson::BSONElement& e, boost::shared_ptr<R>& out)
{
    readSingleRecordElement(e, out);
}
}  // namespace detail

// The template text into out, answering the element type of the text (bson::kArray, bson::kObject, ...): a text
// of another type than the form reads (an array for the keyed and list forms, an object for one record) leaves
// out as it was.
template <class Out>
int readRcTemplateText(const std::string& text, Out& out)
{
    const bson::BSONObj document = parseRcTemplateDocument(text);
    const bson::BSONElement content = document.getField("content");
    detail::readRcContent(content, out);
    return content.type();
}

// The template text into out: a keyed map, a list of records or one record (see above). The caller passes an
// empty map or list, or an empty pointer. Also fills a configuration's rule list from JSON, e.g. an account's
// m_vecPriceVolumeLimits from "[{...}, ...]". A record member held by value (a product's m_stopLoss,
// m_lossStopLoss, ...) is no form it takes: read into a boost::shared_ptr of the record and copy it in. Raises
// CJsonParseError for a text that is no JSON.
template <class Out>
void parseRcRecordFromJson(const std::string& text, Out& out)
{
    readRcTemplateText(text, out);
}

}  // namespace qnservice
