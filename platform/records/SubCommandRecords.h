#pragma once
// The sub-commands an order command is split into, and the shortcut-approval flag words of a user.

#include <array>
#include <cstdint>
#include <string>

#include "records/CommandRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One piece of a split order command, with the legs it trades and who approved or cancelled it. m_dDeltNum and
// m_nTotalNum are carried, stored and printed (getLogString) as the host or its server writes them; no call
// computes or compares them, so their unit (lots or shares, or money for a command priced by amount) is the
// host's: keep both in the same one.
class CSubCommandRecord : public IData {
    VARNEL_RECORD(CSubCommandRecord, RECORD_SUB_COMMAND,
        (3361001, int, m_nId, "id", 0)
        (3361002, int, m_nCmdId, "cmdId", 0)            // the command it was split from
        (3361003, int, m_nSuperiorId, "superiorId", 0)  // the sub-command it was split from in turn
        (3361004, int, m_eStatus, "status", 0)          // ESubCommandStatus
        (3361005, std::string, m_approver, "approver", {})
        (3361006, std::string, m_canceler, "canceler", {})
        (3361007, CCodeOrderParamVector, m_params, "params", {})
        (3361008, double, m_dDeltNum, "deltNum", 0.0)   // quantity dealt so far, in the host's unit (above)
        (3361009, int64_t, m_nTotalNum, "totalNum", 0))  // quantity of the sub-command, same unit
};

// Sixteen 32-bit flag words, one bit per operation a user may approve in one step. The library gives no bit a
// meaning: which operation a bit stands for is the host's and its server's.
typedef std::array<int32_t, 16> CShortcutApprovalWords;

// Only the 16 words: no account, user or key field; the host keeps whose approval it is.
// CShortcutApprovalHelper::mergeShortCut gives the AND of each word, copyShortCut copies the words by value.
class CShortcutApproval : public IData {
    VARNEL_RECORD(CShortcutApproval, RECORD_SHORTCUT_APPROVAL,
        (3361101, CShortcutApprovalWords, m_words, "words", {}))
};

}  // namespace qnservice
