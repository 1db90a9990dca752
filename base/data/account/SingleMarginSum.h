#pragma once

namespace qnservice {

class CSingleMarginSum {
public:
    CSingleMarginSum() = default;
};

}  // namespace qnservice
