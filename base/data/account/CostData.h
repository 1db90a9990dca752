#pragma once

namespace qnservice {

class CostData {
public:
    CostData() = default;
};

}  // namespace qnservice
