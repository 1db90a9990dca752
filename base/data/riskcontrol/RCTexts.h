#pragma once
// Texts of the rule catalogue that more than one kind of rule shows.

namespace qnservice {

// Object name of most rules of the whole system: the global asset rules ("全局联合产品"), price and volume limits
// ("全 局") and single-product rules ("全局单个产品") are named otherwise, so the scope, not this name, tells a
// global rule.
constexpr char kRCGlobalObjectName[] = "全局";

}  // namespace qnservice
