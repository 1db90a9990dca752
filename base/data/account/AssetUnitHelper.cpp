#include "account/AssetUnitHelper.h"

#include <cstdint>

namespace qnservice {
namespace CAssetUnitHelper {

void updateAssetUnitNetValue(const boost::shared_ptr<CAccountData>& store,
                             const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (!store || !portfolio) {
        return;
    }
    boost::shared_ptr<CProductNetValue> netValue(new CProductNetValue());
    // Computed in double and cut to 32 bits; going through 64 bits keeps large first numbers defined.
    const double id = static_cast<double>(portfolio->m_nProductMainId) * 1000000.0 + portfolio->m_nProductSubId;
    netValue->m_nProductId = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(id)));
    netValue->m_dTotalAsset = portfolio->m_dTotalAsset;
    netValue->m_dNetAsset = portfolio->m_dNetAsset;
    netValue->m_dNetValue = portfolio->m_dNetValue;
    store->updateData(netValue, false);
}

}  // namespace CAssetUnitHelper
}  // namespace qnservice
