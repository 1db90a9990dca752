#include "bson/BsonText.h"

#include <clocale>
#include <locale.h>
#include <vector>

namespace bson {

const char* const kTruncatedJson = "\"(truncated: nested deeper than 64 levels)\"";

namespace {

// The calling thread's locale with the classic numbers, while the object lives; every other category stays as
// it was. Without a locale to make (out of memory) the thread's own stays.
class CClassicNumbersOnThisThread {
public:
    CClassicNumbersOnThisThread()
    {
        const locale_t current = duplocale(uselocale(static_cast<locale_t>(0)));
        if (current == static_cast<locale_t>(0)) {
            return;
        }
        m_classic = newlocale(LC_NUMERIC_MASK, "C", current);
        if (m_classic == static_cast<locale_t>(0)) {
            freelocale(current);
            return;
        }
        m_previous = uselocale(m_classic);
    }
    ~CClassicNumbersOnThisThread()
    {
        if (m_classic != static_cast<locale_t>(0)) {
            uselocale(m_previous);
            freelocale(m_classic);
        }
    }
    CClassicNumbersOnThisThread(const CClassicNumbersOnThisThread&) = delete;
    CClassicNumbersOnThisThread& operator=(const CClassicNumbersOnThisThread&) = delete;

private:
    locale_t m_classic = static_cast<locale_t>(0);
    locale_t m_previous = static_cast<locale_t>(0);
};

}  // namespace

BSONObj fromjson(const std::string& text)
{
    const CClassicNumbersOnThisThread classic;
    return mongo::fromjson(text);
}

BSONObj fromjson(const char* text, int* length)
{
    const CClassicNumbersOnThisThread classic;
    return mongo::fromjson(text, length);
}

namespace {

// The driver writes a code element with a scope with the scope's own jsonString(): that scope counts as a level.
bool opensLevel(int type)
{
    return type == kObject || type == kArray || type == mongo::CodeWScope;
}

// The name as the driver writes it before a value: the text of a null element of that name without its value.
void appendName(std::string& out, const BSONElement& element, JsonStringFormat format)
{
    BSONObjBuilder builder;
    builder.appendNull(element.fieldName());
    const std::string named = builder.obj().firstElement().jsonString(format, true, 0);
    out.append(named, 0, named.size() - 4);
}

// The driver's text of a code element's code, as it writes it inside a code element with a scope.
std::string codeText(const BSONElement& element, JsonStringFormat format)
{
    BSONObjBuilder builder;
    builder.appendCode("", mongo::StringData(element.codeWScopeCode(), element.codeWScopeCodeLen() - 1));
    return builder.obj().firstElement().jsonString(format, false, 0);
}

struct CFrame {
    BSONObjIterator elements;
    bool isArray;
    JsonStringFormat format;   // the driver writes a scope in the strict form, whatever the form around it
    const char* close;
    bool first;
};

}  // namespace

bool documentDepthWithin(const BSONObj& document, int maxDepth)
{
    std::vector<BSONObjIterator> stack;
    stack.emplace_back(document);
    while (!stack.empty()) {
        if (!stack.back().more()) {
            stack.pop_back();
            continue;
        }
        const BSONElement e = stack.back().next();
        if (opensLevel(e.type())) {
            if (static_cast<int>(stack.size()) >= maxDepth) {
                return false;
            }
            stack.emplace_back(e.type() == mongo::CodeWScope ? e.codeWScopeObject() : e.embeddedObject());
        }
    }
    return true;
}

std::string jsonText(const BSONObj& document, JsonStringFormat format)
{
    if (document.isEmpty()) {
        return "{}";
    }
    // Objects, arrays and the scopes of code elements are opened here, with the driver's spacing; every other
    // value is the driver's own text.
    std::string out = "{ ";
    std::vector<CFrame> stack;
    stack.push_back(CFrame{BSONObjIterator(document), false, format, " }", true});
    while (!stack.empty()) {
        CFrame& frame = stack.back();
        if (!frame.elements.more()) {
            out += frame.close;
            stack.pop_back();
            continue;
        }
        const BSONElement e = frame.elements.next();
        if (!frame.first) {
            out += ", ";
        }
        frame.first = false;
        const bool names = !frame.isArray;
        const JsonStringFormat elementFormat = frame.format;
        const int type = e.type();
        // A code element without a scope is written as plain code.
        if (!opensLevel(type) || (type == mongo::CodeWScope && e.codeWScopeObject().isEmpty())) {
            out += e.jsonString(elementFormat, names, 0);
            continue;
        }
        if (names) {
            appendName(out, e, elementFormat);
        }
        if (static_cast<int>(stack.size()) >= kMaxDocumentDepth) {
            out += kTruncatedJson;
            continue;
        }
        if (type == mongo::CodeWScope) {
            out += "{ \"$code\" : " + codeText(e, elementFormat) + " , \"$scope\" : { ";
            // `frame` is not used after a push
            stack.push_back(CFrame{BSONObjIterator(e.codeWScopeObject()), false, mongo::Strict, " } }", true});
            continue;
        }
        const BSONObj inner = e.embeddedObject();
        if (inner.isEmpty()) {
            out += type == kArray ? "[]" : "{}";
            continue;
        }
        out += type == kArray ? "[ " : "{ ";
        stack.push_back(CFrame{BSONObjIterator(inner), type == kArray, elementFormat, type == kArray ? " ]" : " }", true});
    }
    return out;
}

}  // namespace bson
