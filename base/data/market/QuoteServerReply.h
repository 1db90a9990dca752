#pragma once
// Replies of the quote server: the three ways a compressed reply is opened, and the rows of a table document.
//
// A reply without the marker field "Z" is the table document itself. Corrupt replies and rows of the wrong
// type raise std::runtime_error (zentar::CZentarError, after one WARN line, for the zentar forms); the loaders'
// handlers decide what a failure means for them.

#include <functional>
#include <string>
#include <vector>

#include "bson/bson.h"

namespace qnservice {

class CQuoteServerReply {
public:
    CQuoteServerReply() = delete;

    // A whole reply: when it has "Z", the table zentar::zentarDecompress opens from it. Only "Z" is tested: a reply
    // marked "B" (the k-line marker) comes back unchanged, unopened; open it with zentar::zentarDecompress, which
    // takes "B" when there is no "Z".
    static bson::BSONObj wholeTable(const bson::BSONObj& reply);
    // A daily reply: "Z" opened by zentar::zentarDailyDecompress for the market of the request.
    static bson::BSONObj dailyTable(const std::string& market, const bson::BSONObj& reply);
    // A zlib reply: "Z" holds binary data whose bytes inflate to the table document; zlibBytes, then
    // zlibDocument (the reply itself without "Z"). Unlike the zentar forms, a broken stream throws without a line.
    static bson::BSONObj zlibTable(const bson::BSONObj& reply);
    // Its first half, for loaders that treat a missing marker or an empty stream apart: the inflated bytes of "Z".
    // False, `inflated` untouched, without "Z". std::runtime_error, no log line, when "Z" is not binary data or
    // does not inflate (what(): zlib reply: "Z" is not binary data / zlib reply: "Z" does not inflate); one ERROR
    // line, then std::runtime_error, only when inflating passes the BSON library's 16 MiB limit (it stops there).
    // The bytes are not checked as a document: a stream that inflates to a cut or malformed document answers
    // true with those bytes; zlibDocument refuses them.
    static bool zlibBytes(const bson::BSONObj& reply, std::vector<unsigned char>& inflated);
    // Its second half: the table document the inflated bytes must be. Bytes over 16 MiB, shorter than 4, of
    // another declared size than their length, or no well-formed document give one ERROR line naming the cause
    // ("zlib reply: the <n> inflated bytes ..."), then std::runtime_error with the same text.
    static bson::BSONObj zlibDocument(const std::vector<unsigned char>& inflated);

    // The rows of a table document: its own elements, in order; each must be an embedded document, or, with
    // `arraysAreRows`, a document or an array (whose elements are then columns "0", "1", ...). The rows are views
    // into the table's buffer, not copies: keep `table` (or a BSONObj sharing its buffer) alive while they are
    // read, or take row.getOwned(); rows of a temporary table dangle and fail later, far from the cause.
    static std::vector<bson::BSONObj> tableRows(const bson::BSONObj& table, bool arraysAreRows = false);
    // The same rows one at a time, for loaders that keep what the rows before a bad one gave: `visit` has seen
    // every row before the one that throws. Each row is a view into `table` too: getOwned() to keep it.
    static void forEachTableRow(const bson::BSONObj& table, bool arraysAreRows,
                                const std::function<void(const bson::BSONObj&)>& visit);
};

}  // namespace qnservice
