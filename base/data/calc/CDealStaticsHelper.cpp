/*
 * Joins a deal's instrument, direction and offset flag into one text key, and zeroes the three
 * running figures of a sum, touching no shared state.
 */
#include "calc/CDealStaticsHelper.h"

#include "tessor/KeySplitter.h"

namespace qnservice {

std::string CDealStaticsHelper::keyFromDetail(const CDealDetail& deal)
{
    return deal.m_strInstrumentID + KEY_SPLITTER + std::to_string(deal.m_nDirection) + KEY_SPLITTER +
           std::to_string(deal.m_nOffsetFlag);
}

void CDealStaticsHelper::clear(CDealStatics& statics)
{
    statics.m_dAveragePrice = 0.0;
    statics.m_nVolume = 0;
    statics.m_dTradeAmount = 0.0;
}

}  // namespace qnservice
