#pragma once
// The BSON classes of the legacy MongoDB C++ driver, under the name the library uses.
#include <mongo/bson/bson.h>
#include <mongo/db/json.h>

namespace bson {
using mongo::BSONArray;
using mongo::BSONArrayBuilder;
using mongo::BSONElement;
using mongo::BSONObj;
using mongo::BSONObjBuilder;
using mongo::BSONObjIterator;
using mongo::BSONType;
using mongo::JsonStringFormat;
using mongo::Strict;
using mongo::TenGen;

// Element type numbers the library tests.
constexpr int kEOO = mongo::EOO;
constexpr int kNumberDouble = mongo::NumberDouble;
constexpr int kString = mongo::String;
constexpr int kObject = mongo::Object;
constexpr int kArray = mongo::Array;
constexpr int kBool = mongo::Bool;
constexpr int kNull = mongo::jstNULL;
constexpr int kNumberInt = mongo::NumberInt;
constexpr int kNumberLong = mongo::NumberLong;
constexpr int kBinData = mongo::BinData;
using mongo::BinDataGeneral;

// Largest document the BSON library accepts.
constexpr int kMaxDocumentSize = mongo::BSONObjMaxUserSize;

// The driver's JSON reader (mongo::fromjson), throwing what it throws. The driver reads numbers with the C
// library, in the calling thread's locale: under a decimal-comma locale that a host set for its own texts it
// refuses "0.2". These read numbers in the classic locale, on the calling thread for the call only.
BSONObj fromjson(const std::string& text);
BSONObj fromjson(const char* text, int* length = nullptr);
}  // namespace bson
