#include "bson/BsonText.h"

#include <vector>

namespace bson {

const char* const kTruncatedJson = "\"(truncated: nested deeper than 64 levels)\"";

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
