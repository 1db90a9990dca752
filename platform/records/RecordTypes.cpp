/*
 * Registers the record classes with the type manager passed in, one registerType call per class,
 * so that it can create them from documents. The class is a template argument, so a renamed or
 * deleted class stops the build here, while a new class left out still compiles and merely stays
 * unknown to the manager. Classes nested in others, such as the rules inside CFtConfigAccount,
 * have lines of their own beside the records that hold them. The function keeps no state and
 * returns nothing; its whole effect is on m.
 */
#include "records/Records.h"
#include "tessor/TypeManager.h"

namespace qnservice {

// Every record class the type manager can create from a document. A new class is one line here.
void registerRecordTypes(TypeManager& m)
{
    // Accounts.
    m.registerType<CAccountInfo>();
    m.registerType<CAccountDetail>();
    m.registerType<CCreditAccountDetail>();
    m.registerType<CFtAccountDetail>();
    m.registerType<CCreditDetail>();
    m.registerType<CCalcInfo>();
    m.registerType<CAccountCalcInfo>();
    m.registerType<CCreditAssure>();
    m.registerType<CCreditSubjects>();
    m.registerType<CStkUnClosedCompacts>();
    // Orders and deals.
    m.registerType<CKpOrderTag>();
    m.registerType<COrderDetail>();
    m.registerType<CDealDetail>();
    m.registerType<CRepurchaseAgreementParam>();
    m.registerType<CRepurchaseAgreementContractInfo>();
    m.registerType<COrderInfo>();
    m.registerType<CDealStatics>();
    m.registerType<CStockDealStatics>();
    m.registerType<COrderSummary>();
    m.registerType<CPositionSumStatics>();
    // Positions.
    m.registerType<CPositionDetail>();
    m.registerType<CPositionStatics>();
    m.registerType<GoldQueryStorageResp>();
    m.registerType<CStkOptCombPositionDetail>();
    m.registerType<CCombinePositionDetail>();
    m.registerType<COptionCombStrategyParam>();
    m.registerType<CAccountOrderStaticsData>();
    // The key is market and shareholder account only, so the stock account and the main flag do
    // not tell two records apart. An unset main flag is the number 0, which is neither '0' (48)
    // nor '1' (49).
    m.registerType<CSecuAccount>();
    m.registerType<CCostDetail>();
    // Risk-control data.
    m.registerType<CBlackWhiteRCData>();
    // The accounts of one risk-control class share the empty key: after pushes for account A and
    // then B, a store holds B's record, so check accountInfo before using the state.
    m.registerType<COrderLimitRCData>();
    m.registerType<CAssetsRCData>();
    m.registerType<CStopLossRCData>();
    // A default range has type -1 on both sides, so its 0.0 bounds exclude nothing. With lowerType
    // 3 and lowerValue 0.08, the value 0.08 passes and 0.07 does not.
    m.registerType<CValueRange>();
    m.registerType<COpenPositionWithdrawRCData>();
    // The three flags are independent and start false, so more than one can be set in the same
    // record.
    m.registerType<CCancelRatioRCData>();
    // One flag stands for the whole account; the record does not say which configured limit was
    // reached.
    m.registerType<COrderNumLimitRCData>();
    m.registerType<CMoneyLimitRCData>();
    // Market data and fees.
    m.registerType<CPriceData>();
    m.registerType<CInstrumentDetail>();
    m.registerType<CSOTCInstrumentDetail>();
    m.registerType<COTCFundPlanInfo>();
    m.registerType<CExchangeStatus>();
    m.registerType<CExchangeDetail>();
    m.registerType<CKLineDataStat>();
    m.registerType<CFileInfo>();
    m.registerType<CHistStockData>();
    m.registerType<CHistVolData>();
    m.registerType<CExchangeRateInfo>();
    m.registerType<COptionCombStrategy>();
    m.registerType<COptionCombStrategyComponent>();
    m.registerType<CLMTStatusInfo>();
    m.registerType<CIBankBondInfo>();
    m.registerType<CInstrumentFee>();
    m.registerType<CMarginRateDetail>();
    m.registerType<CCommissionRateDetail>();
    m.registerType<CStkExchangeRateLimit>();
    m.registerType<CCustomHGTExchangeRateLimit>();
    m.registerType<CCustomSgtExchangeRateLimit>();
    m.registerType<CStockOptionFeeItem>();
    // The keys of m_mapFeeItems are characters run together, such as "0D", so a key built with
    // joinKeyParts would not find an entry there.
    m.registerType<CStockOptionFeeRate>();
    m.registerType<CGoldContractUnit>();
    // Commands.
    m.registerType<CStockInfo>();
    m.registerType<CSupperPriceSetting>();
    m.registerType<COrderUserParam>();
    m.registerType<CCodeOrderParam>();
    m.registerType<CCodeOrderParamList>();
    m.registerType<COrderCommand>();
    m.registerType<CTaskInfo>();
    m.registerType<CTaskDetail>();
    m.registerType<CCommandConditionToken>();
    m.registerType<CCommandConditionExpression>();
    m.registerType<CCommandConditionParam>();
    m.registerType<LoginReq>();
    m.registerType<CInvestAdviceItem>();
    m.registerType<CInvestAdvice>();
    m.registerType<CIBankOrderDetail>();
    // Broker order reports.
    m.registerType<StockQueryOrderResp>();
    m.registerType<StockPushOrderResp>();
    m.registerType<StockSMTQueryOrderResp>();
    m.registerType<StockOptionQueryOrderResp>();
    m.registerType<HGTQueryOrderResp>();
    m.registerType<SgtQueryOrderResp>();
    m.registerType<AbroadFutureQueryOrderResp>();
    m.registerType<DigiCoinQueryOrderResp>();
    m.registerType<IncomeSwapQueryOrderResp>();
    m.registerType<OtcQueryOrderResp>();
    m.registerType<PbtQueryOrderResp>();
    m.registerType<OSBQueryOsbOrderResp>();
    // Version 2.
    m.registerType<CAccountInfoV2>();
    m.registerType<CUserInfo>();
    // A V2 class is a type of its own: registering CUserInfo does not cover CUserInfoV2, so each
    // needs its line.
    m.registerType<CUserInfoV2>();
    m.registerType<CGetUserInfoResp>();
    m.registerType<CGetUserInfoRespV2>();
    m.registerType<CKpOrderTagV2>();
    m.registerType<CKpOrderTagExV2>();
    m.registerType<COrderDetailV2>();
    m.registerType<CCreditOrderDetail>();
    m.registerType<CDealDetailV2>();
    m.registerType<CCreditDealDetail>();
    m.registerType<CPosition>();
    m.registerType<CPositionSummary>();
    m.registerType<CAccountDetailV2>();
    m.registerType<CCreditAccountDetailV2>();
    m.registerType<CCodeOrderParamV2>();
    m.registerType<COrderCommandV2>();
    // Over-the-counter business and managed products.
    m.registerType<COTCOrderParam>();
    m.registerType<CTransferOfCustodyParam>();
    m.registerType<COtcOrderInfo>();
    m.registerType<COTCDealDetail>();
    m.registerType<COTCBillPositionDetail>();
    m.registerType<COTCPositionDetail>();
    m.registerType<COTCFundEstablishConfirm>();
    m.registerType<COTCConvertConfirm>();
    m.registerType<CTransferOfCustodyDealDetail>();
    m.registerType<COTCDealContractConfirm>();
    m.registerType<COTCDrawBillConfirm>();
    m.registerType<CProduct>();
    // Bond reference data and HS accounts.
    m.registerType<CBondValuationInfoDetail>();
    m.registerType<CBondTradeInfo>();
    m.registerType<CBondInfo>();
    m.registerType<CConvertibleExpires>();
    m.registerType<CBondInterestPayInfo>();
    m.registerType<CETFComponentStockInfo>();
    m.registerType<CHsAccountInfo>();
    // Portfolios.
    m.registerType<CPortfolio>();
    m.registerType<CAccountFunds>();
    m.registerType<CPFCreditSloEnableAmount>();
    m.registerType<CPFPositionStatics>();
    // Configured accounts.
    m.registerType<CFtConfigAccount>();
    // The key holds the request id and order reference but not the error id, so a second refusal
    // of the same request and reference has the same key even when its reason differs.
    m.registerType<COrderError>();
    m.registerType<CCancelError>();
    // This record has no accountInfo: it names the deal through its key but not the account, and
    // an empty deal key makes the whole key empty.
    m.registerType<CPledgeExpireRemind>();
    m.registerType<CStkCompacts>();
    m.registerType<CIBankPositionStatics>();
    m.registerType<CPortfolioIncrement>();
    m.registerType<CPortfolioIncrementUnComplete>();
    m.registerType<CPortfolioIncrementPosition>();
    m.registerType<CPortfolioIncrementFunds>();
    m.registerType<CPortfolioIncreReserveStock>();
    m.registerType<CProductNetValue>();
    // Risk-control configuration and rule descriptors.
    m.registerType<CRCTypeKey>();
    m.registerType<CCategoryInfo>();
    m.registerType<CStkRestrictCategory>();
    m.registerType<CStkRestrictList>();
    m.registerType<CTimeRangeLimit>();
    m.registerType<CTriggerItem>();
    m.registerType<CTriggerCondition>();
    m.registerType<CTradeParamItem>();
    m.registerType<CTradeParamsRC>();
    m.registerType<CInvestLimit>();
    m.registerType<CParticipationLevel>();
    // CFtConfigAccount keeps these in a list, so an account without such limits simply has an
    // empty one.
    m.registerType<CParticipationLimit>();
    m.registerType<CGlobalRCConfig>();
    m.registerType<CGlobalProductRC>();
    m.registerType<CProductRCConfig>();
    m.registerType<CProductGroupRCConfig>();
    m.registerType<CAccountGroupRCConfig>();
    m.registerType<CDralRcTemplate>();
    m.registerType<COperationRC>();
    // CFtConfigAccount holds three lists of this class (plain, B and C). The field tells them
    // apart, not the class, so this one line serves all three.
    m.registerType<CFtProductCompliance>();
    m.registerType<CStkConfigAccount>();
    m.registerType<CFutureConfigAccount>();
    m.registerType<CIBankRCConfigAccount>();
    // Extra parameters of order parameters and commands, and stock delivery reports.
    m.registerType<CSpreadLimitExtraParam>();
    m.registerType<COptionCombExerciseParam>();
    m.registerType<CEtfHedgeParam>();
    m.registerType<StockQueryDeliveryResp>();
    // The flag m_nSloBalanceFirst is an int holding a character code: its default '0' is 48, so
    // testing it as a boolean would be true for both '0' and '1'.
    m.registerType<CStkSubjects>();
    // Order-limit, asset-ratio, compliance, price-volume and money-limit rules.
    m.registerType<COrderPriceLimitRule>();
    m.registerType<CSingleStockPriceLimit>();
    m.registerType<COperationTypedStockRC>();
    m.registerType<CAssetsIndexItem>();
    m.registerType<CAssetsLevel>();
    m.registerType<CAssetsWeightInfo>();
    // This is the configured rule, listed in CFtConfigAccount; the running status reported for an
    // account is the separate class CAssetsRCData.
    m.registerType<CAssetsRC>();
    m.registerType<CNonStandAssetsRC>();
    // CFtConfigAccount holds this by value, so it is present with its defaults even when nothing
    // was configured.
    m.registerType<CStkNumericCompliance>();
    m.registerType<CFtAmountsCompliance>();
    // Used twice by value in CFtConfigAccount, as stkCompliance and as the per-security
    // stockCompliance, so a change to the class reaches both.
    m.registerType<CStkProductCompliance>();
    m.registerType<CAccountFreqItem>();
    // Serves both freqCompliance and enhancedFreqCompliance of CFtConfigAccount.
    m.registerType<CAccountFreqCompliance>();
    m.registerType<CFtAccountCompliance>();
    m.registerType<CTradePVLimitItem>();
    m.registerType<CTradePVLimitLevel>();
    // The class name spells "Volumn" while the CFtConfigAccount field that lists it is
    // priceVolumeLimits; search for both spellings.
    m.registerType<CTradePriceVolumnLimitInfo>();
    // Appears in CFtConfigAccount once as the single netBuyLimit and again as the elements of
    // moneyLimits.
    m.registerType<CAccountMoneyLimit>();
    // Held three times by value in CFtConfigAccount, for speculation, arbitrage and hedge, each
    // with its own limits.
    m.registerType<CFtAccountMoneyLimit>();
    // Stop-loss, remaining-days, cancel-ratio, order-count and wash-trade rules.
    m.registerType<CStopLossLevel>();
    m.registerType<CStopLossRC>();
    m.registerType<CFutureExpireDaysLevel>();
    m.registerType<CFutureExpireDays>();
    // Two lists in CFtConfigAccount use this class, reportCancelLimits and reportCancelLimitsB;
    // reading just the first misses the rules of the second.
    m.registerType<CReportCancelLimit>();
    m.registerType<COrderTimesLimit>();
    m.registerType<CRatTradingConfig>();
    m.registerType<CRatProofSetting>();
    // Members of the categories of the sector table.
    m.registerType<CStockDetail>();
    m.registerType<CIBankCodeOrderParam>();
    m.registerType<CIBankComponentParam>();
    m.registerType<CIBankDetailParam>();
    m.registerType<CRateTransferParam>();
    m.registerType<CBondTendersParam>();
    m.registerType<COfflineIPOParam>();
    m.registerType<CProductWorkFlow>();
    m.registerType<CProductWorkFlowNode>();
    // Position deltas of orders about to be sent.
    m.registerType<CPositionDelta>();
    // Order settings and the hedge parameters of commands.
    m.registerType<COrderSetting>();
    m.registerType<CFutureHedgeParam>();
    m.registerType<CFutureHedgeParamPair>();
    m.registerType<CFutureHedgeSourceParam>();
    m.registerType<CBasketHedgeParam>();
    m.registerType<CCreateTaskReq>();
    m.registerType<CDralLoginParam>();
    m.registerType<CIdentifyingCode>();
    m.registerType<CRepurchasePendingOrder>();
    m.registerType<CBondDeclareQuoteInfo>();
    m.registerType<CTransactionInCashExtraParam>();
    // Option price limits and the price and position monitors of accounts.
    m.registerType<COptionPriceLimitRule>();
    m.registerType<COptionGreekRange>();
    // CFtConfigAccount holds this through a shared pointer that is null by default, unlike the
    // rules it holds by value, so test the pointer before reading it.
    m.registerType<CPriceMonitorConfig>();
    m.registerType<CPriceMonitorStock>();
    // Also behind a shared pointer in CFtConfigAccount, and null until a monitor is set.
    m.registerType<CPositionMonitorConfig>();
    m.registerType<CPositionMonitorItem>();
    m.registerType<CCondHedgeParam>();
    // Sub-commands and shortcut approvals.
    m.registerType<CSubCommandRecord>();
    m.registerType<CShortcutApproval>();
}

}  // namespace qnservice
