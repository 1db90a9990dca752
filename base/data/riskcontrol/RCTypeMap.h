#pragma once
// The result of every scope entry point of the rule catalogue: scope object id, then rule key, to descriptor.

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CRCTypeKey;

typedef std::map<std::string, boost::shared_ptr<CRCTypeKey>> RCTypeKeysByRuleKey;
typedef std::map<std::string, RCTypeKeysByRuleKey> RCTypeMap;

}  // namespace qnservice
