#pragma once
// Weights of the order-book levels for the automatic order-book price: a level counts with its volume times its
// weight when the helper looks for the level that covers an order.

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
