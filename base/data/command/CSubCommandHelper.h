#pragma once
// Sub-commands, the pieces an order command is split into: the persistence key of a command's split records,
// the end test of a sub-command status and the log text of a sub-command. Stateless; nothing throws.

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/SubCommandRecords.h"

namespace qnservice {

class CSubCommandHelper {
public:
    // text, KEY_SPLITTER, "subcommand_split_record", KEY_SPLITTER, n in decimal.
    static std::string getSubCommandSplitRecordPersistKey(const std::string& text, int n);

    // Statuses 4 and 5 are final.
    static bool isSubCommandEnd(ESubCommandStatus status);

    // "[ m_nId=..., m_params=[...]]"; "[ ]" for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CSubCommandRecord>& record);
};

}  // namespace qnservice
