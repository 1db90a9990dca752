#pragma once
// Shortcut approvals: the flag words of two approvals combined (an operation stays approvable only when both
// allow it) or copied onto another record. Stateless; nothing throws.

#include <boost/shared_ptr.hpp>

#include "records/SubCommandRecords.h"

namespace qnservice {

class CShortcutApprovalHelper {
public:
    // With both a and b set, result becomes a new record holding the word-wise AND of theirs; otherwise result
    // is left as it was.
    static void mergeShortCut(boost::shared_ptr<CShortcutApproval>& result,
                              const boost::shared_ptr<CShortcutApproval>& a,
                              const boost::shared_ptr<CShortcutApproval>& b);

    // With both set, the words of source are written into target itself; nothing else of target changes.
    static void copyShortCut(const boost::shared_ptr<CShortcutApproval>& source,
                             const boost::shared_ptr<CShortcutApproval>& target);
};

}  // namespace qnservice
