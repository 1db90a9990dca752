#pragma once
// The identity of a deal stop-loss entry: a number and two texts, keyed as one text. The library gives the three
// no meaning: no call of it builds, files or reads such a key, so which id and which texts they are is the host's
// choice; use the same three wherever one entry is keyed.

#include <string>

namespace qnservice {

class CDealStopLossKey {
public:
    CDealStopLossKey(int id, std::string first, std::string second);

    // id in decimal, KEY_SPLITTER, first, KEY_SPLITTER, second ("7____a____b"). There is no reverse call, and a
    // text that holds "____" makes the key impossible to split back: (7, "a____b", "c") and (7, "a", "b____c") give
    // one key. Keep "____" out of both texts.
    std::string genKey() const;

    int m_nId;
    std::string m_strFirst;
    std::string m_strSecond;
};

}  // namespace qnservice
