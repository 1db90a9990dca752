/*
 * Builds filled records in a single expression, so that test tables can hold them inline. Brace
 * lists of CCategorySpec become a map keyed by category id, with a separately allocated record for
 * each spec, while the other makers fill one record and return it by value.
 */
#pragma once
// Small makers of the configuration records that the rule tests build again and again.
#include <initializer_list>

#include <boost/make_shared.hpp>

#include "riskcontrol/RCConfigDataHelper.h"

namespace qnservice {
namespace rctest {

struct CCategorySpec {
    int id;
    const char* name;
    int kind;
};

inline RCConfigDataHelper::CategoryInfoMap categoryInfosOf(std::initializer_list<CCategorySpec> specs)
{
    RCConfigDataHelper::CategoryInfoMap map;
    for (const auto& spec : specs) {
        auto info = boost::make_shared<CCategoryInfo>();
        info->m_nCategoryId = spec.id;
        info->m_strName = spec.name;
        info->m_nKind = spec.kind;
        // A repeated id replaces the earlier entry, so the last spec wins.
        map[spec.id] = info;
    }
    return map;
}

inline CValueRange valueRangeOf(int kind, double lower, int lowerType, double upper, int upperType)
{
    CValueRange r;
    r.kind = kind;
    r.lowerValue = lower;
    r.lowerType = lowerType;
    r.upperValue = upper;
    r.upperType = upperType;
    return r;
}

inline CAssetsWeightInfo weightInfo(bool on, const char* text)
{
    CAssetsWeightInfo w;
    w.m_bEnable = on;
    w.m_strText = text;
    return w;
}

}  // namespace rctest
}  // namespace qnservice
