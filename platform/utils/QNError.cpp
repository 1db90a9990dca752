/*
 * Reads an error id and text out of a BSON document and writes them back to BSON or to a stream.
 * bsonValueFromObj looks up each field through findField and overwrites only what it could read;
 * toBson builds on appendElements, so both write the same two fields.
 */
#include "utils/QNError.h"

#include <climits>
#include <cmath>

namespace utils {

namespace {

bson::BSONElement findField(const bson::BSONObj& document, const char* name, const char* alternative)
{
    bson::BSONElement element = document.getField(name);
    // Only an absent first field leads to the alternative; one present with the wrong type is
    // returned and hides it.
    if (element.eoo()) {
        element = document.getField(alternative);
    }
    return element;
}

}  // namespace

bool QNError::bsonValueFromObj(const bson::BSONObj& document)
{
    bool found = false;
    try {
        if (document.isEmpty()) {
            return false;
        }
        const bson::BSONElement id = findField(document, kIdField, "errorID");
        switch (id.type()) {
        case bson::kNumberInt:
            m_nErrorID = id.numberInt();
            found = true;
            break;
        case bson::kNumberLong: {
            const long long value = id.numberLong();
            // Clamped rather than narrowed: keeping just the low 32 bits of 4294967296 would give
            // 0, which reads as success.
            m_nErrorID = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
            found = true;
            break;
        }
        case bson::kNumberDouble: {
            const double value = id.numberDouble();
            // NaN and infinities count as no id. Finite values are clamped before the cast, which
            // is undefined for a double outside int's range.
            if (std::isfinite(value)) {
                m_nErrorID = value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(value);
                found = true;
            }
            break;
        }
        default:
            break;
        }
        // Read even when no id was found, so a false result can still come with a new text.
        const bson::BSONElement msg = findField(document, kMsgField, "errorMsg");
        if (msg.type() == bson::kString) {
            m_strErrorMsg = msg.str();
        }
    } catch (...) {
        // A malformed document leaves whatever was read before the fault.
    }
    return found;
}

void QNError::appendElements(bson::BSONObjBuilder& builder) const
{
    builder.append(kIdField, m_nErrorID);
    builder.append(kMsgField, m_strErrorMsg);
}

bson::BSONObj QNError::toBson() const
{
    bson::BSONObjBuilder builder;
    appendElements(builder);
    return builder.obj();
}

std::ostream& operator<<(std::ostream& os, const QNError& error)
{
    return os << error.errorID() << ':' << error.errorMsg();
}

}  // namespace utils
