// Stop-loss, remaining-days, ratio, count and wash-trade records: their class ids and their nested lists.
#include <gtest/gtest.h>

#include "records/RCRuleRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Creates a record for each id of the rule range and sends two filled records through toBson and
// TypeManager's parse. The stop-loss record covers lists inside a list of levels, the cancel-limit
// record two side-by-side lists of plain numbers.
TEST(RCRuleRecords, EveryClassIsRegisteredUnderItsId)
{
    for (int id = RECORD_RC_STOP_LOSS_LEVEL; id <= RECORD_RC_RAT_PROOF_SETTING; ++id) {
        auto record = TypeManager::instance()->create(id);
        ASSERT_TRUE(record) << id;
        EXPECT_EQ(id, record->getTypeId());
    }
}

TEST(RCRuleRecords, LevelsAndParallelListsTravel)
{
    CStopLossRC stopLoss;
    stopLoss.m_vecLevels.resize(2);
    // The first level stays at its defaults, so the filled one must come back at index 1, not
    // merely somewhere in the list.
    stopLoss.m_vecLevels[1].m_vecCategoryIds = {3, 7};
    stopLoss.m_vecLevels[1].m_nStopLossType = 6;
    stopLoss.m_timeRange.m_bDateLimit = true;
    auto parsed = boost::dynamic_pointer_cast<CStopLossRC>(TypeManager::instance()->parse(stopLoss.toBson()));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isEqual(stopLoss));
    ASSERT_EQ(2u, parsed->m_vecLevels.size());
    EXPECT_EQ(std::vector<int>({3, 7}), parsed->m_vecLevels[1].m_vecCategoryIds);

    CReportCancelLimit ratio;
    // Two thresholds stand beside one level: neither list is padded or cut to the length of the
    // other.
    ratio.m_vecThresholds = {0.5, 0.25};
    ratio.m_vecLevels = {1};
    auto parsedRatio = boost::dynamic_pointer_cast<CReportCancelLimit>(TypeManager::instance()->parse(ratio.toBson()));
    ASSERT_TRUE(parsedRatio);
    EXPECT_EQ(ratio.m_vecThresholds, parsedRatio->m_vecThresholds);
    EXPECT_EQ(ratio.m_vecLevels, parsedRatio->m_vecLevels);
}

}  // namespace
}  // namespace qnservice
