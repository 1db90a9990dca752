#pragma once
// The identity of a deal stop-loss entry: a number and two texts, keyed as one text.

#include <string>

namespace qnservice {

class CDealStopLossKey {
public:
    CDealStopLossKey(int id, std::string first, std::string second);

    // id in decimal, KEY_SPLITTER, first, KEY_SPLITTER, second.
    std::string genKey() const;

    int m_nId;
    std::string m_strFirst;
    std::string m_strSecond;
};

}  // namespace qnservice
