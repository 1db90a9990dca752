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
using mongo::fromjson;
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
}  // namespace bson
