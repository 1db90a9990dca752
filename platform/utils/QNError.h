#pragma once
// The error value of replies and callbacks: an error id (0 is success) and a text.
//
// In documents the error travels as two fields: "ErrorID" (a number) and "ErrorMsg" (a text). The readers
// also accept "errorID"/"errorMsg", the spellings some servers use.

#include <ostream>
#include <string>

#include "bson/bson.h"

namespace utils {

class QNError {
public:
    static constexpr const char* kIdField = "ErrorID";
    static constexpr const char* kMsgField = "ErrorMsg";

    QNError() = default;
    QNError(int errorId, const std::string& errorMsg) : m_nErrorID(errorId), m_strErrorMsg(errorMsg) {}

    // The error id: 0 for success, anything else names the failure.
    int errorID() const { return m_nErrorID; }
    // The error text; empty for a fresh value.
    const std::string& errorMsg() const { return m_strErrorMsg; }
    // True when the error id is 0, whatever the text says.
    bool isSuccess() const { return m_nErrorID == 0; }
    // Sets the id (0 makes the value a success); the text stays.
    void setErrorID(int errorId) { m_nErrorID = errorId; }
    // Sets the text; the id stays.
    void setErrorMsg(const std::string& errorMsg) { m_strErrorMsg = errorMsg; }

    // Fills the error from a reply or error document: the id from "ErrorID" (int, long or double, a double cut
    // toward zero), the text from "ErrorMsg". A field that is missing or of another type leaves that part as it
    // was, so a document without an error id reads as the error it started from (success for a fresh value).
    // Returns whether an error id was found. Never throws.
    bool bsonValueFromObj(const bson::BSONObj& document);

    // {"ErrorID": id, "ErrorMsg": text}.
    bson::BSONObj toBson() const;
    // Appends "ErrorID" and "ErrorMsg" to the builder, as toBson holds them.
    void appendElements(bson::BSONObjBuilder& builder) const;

    bool operator==(const QNError& other) const
    {
        return m_nErrorID == other.m_nErrorID && m_strErrorMsg == other.m_strErrorMsg;
    }
    bool operator!=(const QNError& other) const { return !(*this == other); }

private:
    int m_nErrorID = 0;
    std::string m_strErrorMsg;
};

// "id:text", for logs.
std::ostream& operator<<(std::ostream& os, const QNError& error);

}  // namespace utils
