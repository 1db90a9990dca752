#pragma once
// Replies of the quote server's k-line table (3001): the marker "B" of the compressed form, the rows of one
// instrument into the k-line table, and the mark of a load's final reply. Internal to the k-line loader
// (DataHelperKlines.cpp); stateless, no lock.

#include "bson/bson.h"
#include "tradercenter/IDataCenter.h"

namespace quoter {
struct KLineData;
}

namespace qnservice {

class CKLineReply {
public:
    CKLineReply() = delete;

    // The reply itself, or with "B" the document zentar::zentarDecompress opens (a corrupt one throws).
    static bson::BSONObj opened(const bson::BSONObj& reply);
    // The rows of a reply carrying `market`, `stock` and `data` (texts of another type read as ""), each under
    // table[market][stock][row key], replacing a record of the same key; a reply lacking one of the three adds
    // nothing. Throws std::runtime_error when `data` is no document or array, or one of its elements is no row
    // (document or array); the rows before that one stay in the table.
    static void readRows(const bson::BSONObj& reply, IDataCenter::KLineTable& table);
    // One row: columns "0" to "3" the four prices, "5" the volume, "6" the amount; a missing column or one
    // holding no number reads 0.
    static void readRow(const bson::BSONObj& row, quoter::KLineData& record);
    // Whether the reply is the final one of a load: `stockFlag` is a bool and true.
    static bool isFinal(const bson::BSONObj& reply);
};

}  // namespace qnservice
