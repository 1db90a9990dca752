#pragma once
// The rule by which one report of an order replaces another. Brokers report an order many times (query replies,
// pushes) and out of order, and carry no usable time stamp, so a report is placed in the life of the order by its
// entrust status and by how much of the order it says is dealt. The isNewer overloads of CStkDataHelper and
// CStockOptionDataHelper apply it to each report type; the parts are here so every type shares one rule.
//
// Entrust statuses are character codes: '5', '6', '8', '9' are final (among them '6' cancelled, '8' filled, '9'
// rejected), '3' and '4' are the two cancel-pending statuses, and 255 stands for a report without a status.

#include <cstdint>
#include <string>

namespace qnservice {

constexpr int kNoEntrustStatus = 255;

// First byte of a status text as a signed char, or kNoEntrustStatus (255) for an empty text. The only reader of
// a broker's entrust-status text (CStkDataHelper has no table for it); no call goes back: the text is
// std::string(1, char(status)). No call names the statuses, nor reads a name: "已报" gives -27 (its first UTF-8
// byte 0xE5 as a signed char), not 255, without a line; pass the status character ("2").
int entrustStatusOfText(const std::string& statusText);

// Whether the status is final: '5', '6', '8' or '9'.
bool isFinalEntrustStatus(int entrustStatus);
// Whether the status is cancel-pending: '3' or '4'. No call answers whether an order may be cancelled (again):
// with COrderDetailHelper::completed that is the host's rule.
bool isCancelPendingStatus(int entrustStatus);

// Order of two dealt figures: 1 when a is larger, -1 when b is, 0 when equal (doubles within 1e-5).
int compareDealtAmount(double a, double b);
// Order of two dealt volumes: 1 when a is larger, -1 when b is, 0 when equal (exactly).
int compareDealtVolume(int64_t a, int64_t b);

// Whether report a (status, dealt order against b) is later than report b:
//   b final: no; a final: yes; b without status: when a has one; a without status: no;
//   more dealt: yes, less dealt: no; equally dealt: not when the statuses are equal or b is cancel-pending,
//   a higher status character when a is not cancel-pending, yes when a is cancel-pending and b is not.
bool isNewerOrderReport(int statusA, int statusB, int dealtOrder);

// The same for reports without a dealt figure: past the final statuses, a is newer when it has a status that
// differs from b's.
bool isNewerOrderStatus(int statusA, int statusB);

}  // namespace qnservice
