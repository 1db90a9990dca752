#include "RCTemplateReaders.h"

#include <algorithm>
#include <climits>

#include "utils/StringUtils.h"

namespace qnservice {

namespace {
const std::size_t kExcerptLength = 20;

// A key beyond the 32-bit range stops at its nearer end rather than wrapping into another key; a double is
// truncated toward zero, NaN and types that are no number give 0.
int keyOf(const bson::BSONElement& element)
{
    long long wide = 0;
    readBsonElement(element, wide);
    return static_cast<int>(std::min<long long>(std::max<long long>(wide, INT_MIN), INT_MAX));
}

// The installed JSON reader descends one call per level and has no bound of its own, so a text nested some
// ten thousand levels deep overflows the stack. Templates nest a handful of levels; BSON allows 100.
const int kMaxNesting = 100;

// Whether brackets and braces outside strings and regular expressions (the reader's '/.../' literals) nest
// deeper than the bound. Both quote characters open a string, as they do for the reader.
bool nestsTooDeep(const std::string& text)
{
    int depth = 0;
    char closing = 0;  // the quote or slash that ends the literal the scan is in
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (closing != 0) {
            if (c == '\\') ++i;
            else if (c == closing) closing = 0;
            continue;
        }
        if (c == '"' || c == '\'' || c == '/') {
            closing = c;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

CJsonParseError parseErrorNear(const std::string& text)
{
    return CJsonParseError(kJsonParseErrorCode, "Failure parsing JSON string near: " + text.substr(0, kExcerptLength));
}
}

bson::BSONObj parseRcTemplateDocument(const std::string& text)
{
    std::string t = text;
    utils::string_replace(t, '\r', " ");
    utils::string_replace(t, '\n', " ");
    utils::string_replace(t, '\t', " ");
    const std::string largest = "1.7976931348623157e+308";
    utils::string_replace(t, "1.797693134862316e+308", largest);
    utils::string_replace(t, "17976931348623161" + std::string(292, '0'), largest);
    utils::string_replace(t, "17976931348623157" + std::string(292, '0'), largest);
    if (nestsTooDeep(t)) throw parseErrorNear(t);
    const std::string wrapped = "{ \"content\" : " + t + " }";
    try {
        return bson::fromjson(wrapped).getOwned();
    } catch (const std::exception&) {
        // The installed library words its error its own way; callers see the system's text and code.
        throw parseErrorNear(t);
    }
}

void readKeyedRecordElements(const bson::BSONElement& element, std::map<int, boost::shared_ptr<IData> >& out)
{
    if (element.type() != bson::kArray) return;
    const std::vector<bson::BSONElement> items = element.Array();
    int key = 0;
    boost::shared_ptr<IData> previous;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % 2 == 0) {
            key = keyOf(items[i]);
            continue;
        }
        boost::shared_ptr<IData> record;
        bsonValueFromElement(items[i], record, i == 1, i == 1 ? nullptr : &previous);
        out.insert(std::make_pair(key, record));
        previous = record;
    }
}

}  // namespace qnservice
