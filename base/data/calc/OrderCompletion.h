#pragma once
// Whether an order will trade no more, by the rule of COrderDetailHelper::completed but without the line that call
// writes for a final order without its account: for the store's own walks, which hold the store's lock.
// Internal to the library's units; not installed.

namespace qnservice {

class COrderDetail;

bool orderCompletedQuietly(const COrderDetail& order);

}  // namespace qnservice
