#pragma once
// A calculator and a calculator manager that record every question and answer from settable replies.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "tradercenter/IAccountCalculatorMgr.h"
#include "tradercenter/ICalculator.h"

namespace qnservice {
namespace test {

// One call, with the arguments the operation has (the others stay default).
struct CCalculatorCall {
    std::string operation;
    boost::shared_ptr<CAccountData> account;
    std::string market;
    std::string code;
    boost::shared_ptr<CPriceData> price;
    ICalculator::PriceMap prices;
    bool flag = false;
    bool flag2 = false;
    int number = 0;   // flags, direction, hedge flag, volume kind, first OTC value
    int number2 = 0;  // price type, second OTC value
    CalcParameter param;
    boost::shared_ptr<CDealDetail> deal;
    boost::shared_ptr<COrderDetail> order;
    boost::shared_ptr<CStkCompacts> compact;
    boost::shared_ptr<CRepurchaseAgreementContractInfo> contract;
    boost::shared_ptr<COptionCombStrategyParam> strategy;
    std::vector<int> operations;
    double value = 0.0;
    int64_t volume = 0;
    std::string text;
};

class CRecordingInstrumentCalculator : public IInstrumentCalculator {
public:
    bool refreshInstrument(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                           const std::string& code, bool option1, bool option2, void* extra) override
    {
        CCalculatorCall call;
        call.operation = "refreshInstrument";
        call.account = account;
        call.market = market;
        call.code = code;
        call.flag = option1;
        call.flag2 = option2;
        call.number = extra == nullptr ? 0 : 1;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.push_back(call);
        return true;
    }

    std::vector<CCalculatorCall> calls() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<CCalculatorCall> m_calls;
};

class CRecordingCalculator : public ICalculator {
public:
    // Replies; set them before the calculator is used from other threads.
    std::function<int64_t(CalcParameter&)> canOrderVolume = [](CalcParameter&) { return CALC_UNLIMITED_VOLUME; };
    int64_t optionCombVolume = CALC_UNLIMITED_VOLUME;
    std::string optionCombMessage;
    int onDealResult = 0;
    // The opposite direction by default.
    std::function<int(int)> secondLegDirection = [](int direction) { return direction == '0' ? '1' : '0'; };
    double dealCommission = 0.0;
    // By default the whole volume goes to the first operation.
    std::function<void(OperationVolumes&, const std::vector<int>&, int64_t)> split =
        [](OperationVolumes& volumes, const std::vector<int>& operations, int64_t volume) {
            if (!operations.empty()) volumes[operations.front()] += volume;
        };
    std::function<std::string(const std::string&, int, int)> otcSettleText =
        [](const std::string& source, int, int) { return source; };
    boost::shared_ptr<CRecordingInstrumentCalculator> instrumentCalculator =
        boost::make_shared<CRecordingInstrumentCalculator>();

    void recalcAccount(const boost::shared_ptr<CAccountData>& account, bool full) override
    {
        CCalculatorCall call = make("recalcAccount", account);
        call.flag = full;
        record(call);
    }
    void applyPrice(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<CPriceData>& price) override
    {
        CCalculatorCall call = make("applyPrice", account);
        call.price = price;
        record(call);
    }
    void applyPrices(const boost::shared_ptr<CAccountData>& account, const PriceMap& prices) override
    {
        CCalculatorCall call = make("applyPrices", account);
        call.prices = prices;
        record(call);
    }
    void calcPositionStatics(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                             const std::string& code, bool option, int flags) override
    {
        CCalculatorCall call = make("calcPositionStatics", account, market, code);
        call.flag = option;
        call.number = flags;
        record(call);
    }
    int64_t getCanOrderVolume(CalcParameter& param) override { return volumeCall("getCanOrderVolume", param); }
    int64_t getCanOrderVolumeWithOrders(CalcParameter& param) override
    {
        return volumeCall("getCanOrderVolumeWithOrders", param);
    }
    int64_t getSingleOpVolume(CalcParameter& param) override { return volumeCall("getSingleOpVolume", param); }
    int64_t getOptionCombStrategyCanOrderVolume(const boost::shared_ptr<CAccountData>& account, int volumeKind,
                                                int priceType,
                                                const boost::shared_ptr<COptionCombStrategyParam>& strategy,
                                                const std::string& text, std::string& message) override
    {
        CCalculatorCall call = make("getOptionCombStrategyCanOrderVolume", account);
        call.number = volumeKind;
        call.number2 = priceType;
        call.strategy = strategy;
        call.text = text;
        record(call);
        message = optionCombMessage;
        return optionCombVolume;
    }
    int onDeal(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<CDealDetail>& deal,
               bool recalc) override
    {
        CCalculatorCall call = make("onDeal", account);
        call.deal = deal;
        call.flag = recalc;
        record(call);
        return onDealResult;
    }
    void onCompact(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<CStkCompacts>& compact,
                   bool recalc) override
    {
        CCalculatorCall call = make("onCompact", account);
        call.compact = compact;
        call.flag = recalc;
        record(call);
    }
    void onContract(const boost::shared_ptr<CAccountData>& account,
                    const boost::shared_ptr<CRepurchaseAgreementContractInfo>& contract) override
    {
        CCalculatorCall call = make("onContract", account);
        call.contract = contract;
        record(call);
    }
    void onOrder(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<COrderDetail>& order) override
    {
        CCalculatorCall call = make("onOrder", account);
        call.order = order;
        record(call);
    }
    boost::shared_ptr<IInstrumentCalculator> getInstrumentCalculator() override
    {
        record(make("getInstrumentCalculator", boost::shared_ptr<CAccountData>()));
        return instrumentCalculator;
    }
    int getSecondLegDirection(int direction) override
    {
        CCalculatorCall call = make("getSecondLegDirection", boost::shared_ptr<CAccountData>());
        call.number = direction;
        record(call);
        return secondLegDirection(direction);
    }
    double calcDealCommission(const boost::shared_ptr<CDealDetail>& deal) override
    {
        CCalculatorCall call = make("calcDealCommission", boost::shared_ptr<CAccountData>());
        call.deal = deal;
        record(call);
        return dealCommission;
    }
    void splitOperations(OperationVolumes& volumes, const boost::shared_ptr<CAccountData>& account,
                         const std::string& market, const std::string& code, const std::vector<int>& operations,
                         int hedgeFlag, double price, int64_t volume) override
    {
        CCalculatorCall call = make("splitOperations", account, market, code);
        call.operations = operations;
        call.number = hedgeFlag;
        call.value = price;
        call.volume = volume;
        record(call);
        split(volumes, operations, volume);
    }
    void splitSingleOperation(OperationVolumes& volumes, const boost::shared_ptr<CAccountData>& account,
                              const std::string& market, const std::string& code, int operation, int hedgeFlag,
                              double price, int64_t volume) override
    {
        CCalculatorCall call = make("splitSingleOperation", account, market, code);
        call.operations = {operation};
        call.number = hedgeFlag;
        call.value = price;
        call.volume = volume;
        record(call);
        split(volumes, call.operations, volume);
    }
    std::string calcOtcSettleText(const std::string& source, int value1, int value2) override
    {
        CCalculatorCall call = make("calcOtcSettleText", boost::shared_ptr<CAccountData>());
        call.text = source;
        call.number = value1;
        call.number2 = value2;
        record(call);
        return otcSettleText(source, value1, value2);
    }

    std::vector<CCalculatorCall> calls() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_calls;
    }
    std::vector<CCalculatorCall> calls(const std::string& operation) const
    {
        std::vector<CCalculatorCall> matching;
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const CCalculatorCall& call : m_calls) {
            if (call.operation == operation) matching.push_back(call);
        }
        return matching;
    }
    std::size_t count(const std::string& operation) const { return calls(operation).size(); }
    // The recorded calls hold stores; the last holder of one must not destroy it under the recorder's lock.
    void clearCalls()
    {
        std::vector<CCalculatorCall> dropped;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            dropped.swap(m_calls);
        }
    }

private:
    static CCalculatorCall make(const char* operation, const boost::shared_ptr<CAccountData>& account,
                                const std::string& market = std::string(), const std::string& code = std::string())
    {
        CCalculatorCall call;
        call.operation = operation;
        call.account = account;
        call.market = market;
        call.code = code;
        return call;
    }
    void record(const CCalculatorCall& call)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.push_back(call);
    }
    int64_t volumeCall(const char* operation, CalcParameter& param)
    {
        CCalculatorCall call = make(operation, param.m_account, param.m_strMarket, param.m_strCode);
        call.param = param;
        record(call);
        return canOrderVolume(param);
    }

    mutable std::mutex m_mutex;
    std::vector<CCalculatorCall> m_calls;
};

class CRecordingCalculatorMgr : public IAccountCalculatorMgr {
public:
    // Reply and the message it writes.
    std::function<int64_t(CalcParameter&)> canOrderVolume = [](CalcParameter&) { return CALC_UNLIMITED_VOLUME; };
    std::string message;

    int64_t getCanOrderVolume(CalcParameter& param, std::string& messageOut) override
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_params.push_back(param);
        }
        messageOut = message;
        return canOrderVolume(param);
    }

    std::vector<CalcParameter> params() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_params;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<CalcParameter> m_params;
};

}  // namespace test
}  // namespace qnservice
