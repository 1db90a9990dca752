#include "tessor/KeySplitter.h"

namespace qnservice {
const std::string KEY_SPLITTER = "____";
}
