#pragma once
// Texts of the rule catalogue that more than one kind of rule shows.

namespace qnservice {

// Object name of the rules of the whole system.
constexpr char kRCGlobalObjectName[] = "全局";

}  // namespace qnservice
