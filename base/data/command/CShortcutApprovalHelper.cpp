/*
 * Combines or copies the flag words of approvals held by shared pointers; when an input pointer is
 * empty, nothing changes.
 */
#include "command/CShortcutApprovalHelper.h"

#include <boost/make_shared.hpp>

namespace qnservice {

void CShortcutApprovalHelper::mergeShortCut(boost::shared_ptr<CShortcutApproval>& result,
                                            const boost::shared_ptr<CShortcutApproval>& a,
                                            const boost::shared_ptr<CShortcutApproval>& b)
{
    if (!a || !b) {
        return;
    }
    // The AND is built in a separate record and assigned last, so result may be the same pointer
    // as a or b. Words 6 and 3 give 2.
    boost::shared_ptr<CShortcutApproval> merged = boost::make_shared<CShortcutApproval>();
    for (std::size_t i = 0; i < merged->m_words.size(); ++i) {
        merged->m_words[i] = a->m_words[i] & b->m_words[i];
    }
    result = merged;
}

void CShortcutApprovalHelper::copyShortCut(const boost::shared_ptr<CShortcutApproval>& source,
                                           const boost::shared_ptr<CShortcutApproval>& target)
{
    if (source && target) {
        target->m_words = source->m_words;
    }
}

}  // namespace qnservice
