#pragma once
// Nesting bound and JSON text of documents that may have come from outside (servers, files, stored lists).
//
// The driver's own BSONObj::jsonString() recurses once per level of nesting and overflows the stack on a
// hostile document of a few thousand levels; it also writes "undefined" for every index an array skips, so a
// single element named "2000000000" costs gigabytes of text. Log lines and error texts use jsonText() instead.

#include <string>

#include "bson/bson.h"

namespace bson {

// Deepest nesting of sub-documents and arrays (the document itself being level 1) that the library reads from
// a free-form document or an RPC reply, and that jsonText() writes out in full.
constexpr int kMaxDocumentDepth = 64;

// Whether no element of the document lies deeper than `maxDepth` levels of sub-documents, arrays and the
// scopes of code elements. Walks without recursion, so a hostile document cannot exhaust the stack here.
// Levels are counted by containers: a sub-document or array opens a level below its parent's, also when it is
// empty. {v:1} is within any bound, also 0 or below (the document itself is never tested); {a:{}} and
// {a:{v:1}} are within 2, not within 1; {a:[[1]]} is within 3.
bool documentDepthWithin(const BSONObj& document, int maxDepth);

// The text BSONObj::jsonString(format) gives (without pretty printing) for every document within
// kMaxDocumentDepth whose arrays are numbered 0, 1, 2, ... as builders number them. A value nested deeper is
// written as kTruncatedJson, and array elements are written in order whatever their names.
// As the driver writes them: doubles with 16 significant digits, so an unset DBL_MAX reads
// "1.797693134862316e+308", which lies above DBL_MAX: lenient JSON readers take it as infinity, strict ones
// (jsoncpp) refuse the whole text; in Strict form a 64-bit integer field as
// { "$numberLong" : "7" }, a 32-bit one as a plain number. Texts are written as their bytes are: a GBK text stays
// GBK (not valid UTF-8; recordToJsonText converts it). It is a text for people: carry records as BSON.
std::string jsonText(const BSONObj& document, JsonStringFormat format = Strict);

// What stands in the text for a value nested deeper than kMaxDocumentDepth.
extern const char* const kTruncatedJson;

}  // namespace bson
