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
    // text, KEY_SPLITTER, "subcommand_split_record", KEY_SPLITTER, n in decimal: ("42", 0) gives
    // "42____subcommand_split_record____0". No call of the library writes or reads such a key, so both parts are
    // the host's choice (e.g. its command id and a part number); n is written as given, negative too.
    static std::string getSubCommandSplitRecordPersistKey(const std::string& text, int n);

    // True for statuses 4 and 5, false for every other value. The library gives no status a name, these two
    // included: what 4 and 5 mean is the counter's.
    static bool isSubCommandEnd(ESubCommandStatus status);

    // "[ m_nId=..., m_params=[...]]"; "[ ]" for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CSubCommandRecord>& record);
};

}  // namespace qnservice
