#pragma once
// Weights of the order-book levels for the automatic order-book price (price type 15 of
// CPriceDataHelper::getPriceForOrder / getPriceForCalc): a level counts with its volume times its weight
// (truncated toward zero) when the helper looks for the level of the opposite side that covers the order's
// volume. Five levels that do not cover it, a volume below 1 or no weights at all (an empty pointer, as every
// caller inside the library passes) give the last price, then the previous close.

namespace qnservice {

class CAutoPriceParam {
public:
    // Levels 1 to 5 of each side, sell before buy.
    double m_dSale1Weight = 1.0;
    double m_dBuy1Weight = 1.0;
    double m_dSale2Weight = 1.0;
    double m_dBuy2Weight = 1.0;
    double m_dSale3Weight = 1.0;
    double m_dBuy3Weight = 1.0;
    double m_dSale4Weight = 1.0;
    double m_dBuy4Weight = 1.0;
    double m_dSale5Weight = 1.0;
    double m_dBuy5Weight = 1.0;

    // Weight of sell (ask) level 1 to 5; 0.0 for any other level.
    double getSaleWeight(int level) const
    {
        switch (level) {
        case 1: return m_dSale1Weight;
        case 2: return m_dSale2Weight;
        case 3: return m_dSale3Weight;
        case 4: return m_dSale4Weight;
        case 5: return m_dSale5Weight;
        default: return 0.0;
        }
    }

    // Weight of buy (bid) level 1 to 5; 0.0 for any other level.
    double getBuyWeight(int level) const
    {
        switch (level) {
        case 1: return m_dBuy1Weight;
        case 2: return m_dBuy2Weight;
        case 3: return m_dBuy3Weight;
        case 4: return m_dBuy4Weight;
        case 5: return m_dBuy5Weight;
        default: return 0.0;
        }
    }
};

}  // namespace qnservice
