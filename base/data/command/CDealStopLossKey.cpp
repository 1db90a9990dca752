/*
 * Joins a number and two texts into one key, built from the public fields at each call, so a
 * changed field shows at once.
 */
#include "command/CDealStopLossKey.h"

#include <sstream>
#include <utility>

#include "tessor/KeySplitter.h"

namespace qnservice {

CDealStopLossKey::CDealStopLossKey(int id, std::string first, std::string second)
    : m_nId(id), m_strFirst(std::move(first)), m_strSecond(std::move(second))
{
}

std::string CDealStopLossKey::genKey() const
{
    std::ostringstream os;
    os << m_nId << KEY_SPLITTER << m_strFirst << KEY_SPLITTER << m_strSecond;
    return os.str();
}

}  // namespace qnservice
