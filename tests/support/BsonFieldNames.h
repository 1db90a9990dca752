#pragma once
// The element names of a document in their order, for tests of element order.

#include <string>
#include <vector>

#include "bson/bson.h"

namespace qnservice {
namespace test {

inline std::vector<std::string> fieldNames(const bson::BSONObj& document)
{
    std::vector<std::string> names;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        names.push_back(it.next().fieldName());
    }
    return names;
}

}  // namespace test
}  // namespace qnservice
