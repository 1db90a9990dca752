#pragma once
// The separator of the parts of composite keys.
#include <string>

namespace qnservice {
// Joins the parts of composite keys: "____", four underscores. Not empty, no regular-expression metacharacter,
// no digit and no "-", so splitting by it as a pattern and as a set of characters finds the same first part.
extern const std::string KEY_SPLITTER;
}  // namespace qnservice
