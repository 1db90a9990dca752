// The typed readers of account stores and parameter documents against the edge cases their callers rely on,
// one named case each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/TraderCenterScope.h"
#include "bson/bson.h"
#include "calc/COrderCommandHelper.h"
#include "calc/COrderParamHelper.h"
#include "calc/DataListAs.h"
#include "command/OtherParamFields.h"
#include "helper/BsonFieldHelpers.h"
#include "records/Records.h"

namespace qnservice {
namespace {

std::vector<std::string> namesOf(const bson::BSONObj& document)
{
    std::vector<std::string> names;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        names.push_back(it.next().fieldName());
    }
    return names;
}

boost::shared_ptr<COrderCommand> commandIn(int status, const bson::BSONObj& params)
{
    const auto command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = 1;
    command->m_nStatus = status;
    command->m_params = params;
    return command;
}

// A document whose terminating byte is wrong: the BSON library cannot walk it.
bson::BSONObj brokenDocument(std::string& storage)
{
    const bson::BSONObj good = BSON("trade_style" << 1.0);
    storage.assign(good.objdata(), good.objsize());
    storage[storage.size() - 1] = 0x7f;
    return bson::BSONObj(storage.data());
}

TEST(TypedRecordReadersTest, EdgeCases)
{
    test::CTraderCenterScope scope;
    const struct {
        const char* name;
        std::function<bool()> holds;
    } cases[] = {
        {"getDataAs: a key the store lacks keeps the pointer set before",
         [] {
             const auto store = test::newStore();
             store->updateCompacts(RECORD_COMBINE_POSITION_DETAIL, {boost::make_shared<CCombinePositionDetail>()});
             const auto kept = boost::make_shared<CCombinePositionDetail>();
             boost::shared_ptr<CCombinePositionDetail> out = kept;
             getDataAs(store, RECORD_COMBINE_POSITION_DETAIL, std::string("other"), out);
             return out == kept;
         }},
        {"getDataListAs 535: three commands and a stray record give four entries, one empty",
         [] {
             const auto store = test::newStore();
             for (int id = 1; id <= 3; ++id) {
                 const auto command = boost::make_shared<COrderCommand>();
                 command->m_nCommandId = id;
                 store->setData(command);
             }
             store->updateCompacts(RECORD_ORDER_COMMAND, {test::plainRecord("stray")});
             std::vector<boost::shared_ptr<COrderCommand> > out;
             getDataListAs(store, RECORD_ORDER_COMMAND, out);
             int empty = 0;
             for (const auto& command : out) {
                 empty += command ? 0 : 1;
             }
             return out.size() == 4 && empty == 1;
         }},
        {"newRecordFromBsonField: \"rtfparam\" holding a string is present and makes no record",
         [] {
             boost::shared_ptr<CRateTransferParam> out;
             return newRecordFromBsonField(BSON("rtfparam" << "x"), out) && !out;
         }},
        {"newRecordFromBsonField: an absent sub-document answers false and keeps the pointer",
         [] {
             const auto kept = boost::make_shared<CBondTendersParam>();
             boost::shared_ptr<CBondTendersParam> out = kept;
             return !newRecordFromBsonField(BSON("tocparam" << bson::BSONObj()), out) && out == kept;
         }},
        {"newRecordFromBsonField: each named sub-document becomes a new record of its class",
         [] {
             boost::shared_ptr<COfflineIPOParam> ipo;
             boost::shared_ptr<CTransferOfCustodyParam> custody;
             boost::shared_ptr<CRateTransferParam> rate;
             const bson::BSONObj document = BSON("offIpoParam" << bson::BSONObj() << "tocparam" << bson::BSONObj()
                                                               << "rtfparam" << BSON("opt" << 7));
             return newRecordFromBsonField(document, ipo) && ipo && newRecordFromBsonField(document, custody) &&
                    custody && newRecordFromBsonField(document, rate) && rate && rate->m_nOperationType == 7;
         }},
        {"parserExtraParam 16: absent false, a string true and untouched, a document a new record",
         [] {
             const auto kept = boost::make_shared<CSpreadLimitExtraParam>();
             boost::shared_ptr<CSpreadLimitExtraParam> out = kept;
             const bool absent = !parserExtraParam(BSON("160" << BSON("type" << 1)), out) && out == kept;
             const bool text = parserExtraParam(BSON("16" << "x"), out) && out == kept;
             const bool record =
                 parserExtraParam(BSON("16" << BSON("type" << 1)), out) && out != kept && out->m_nType == 1;
             return absent && text && record;
         }},
        {"setBsonDoubleField: \"trade_style\" held twice leaves one, placed last",
         [] {
             bson::BSONObj document = BSON("trade_style" << 1.0 << "a" << 1 << "trade_style" << "x" << "b" << 2);
             return setBsonDoubleField(document, "trade_style", 3.5) &&
                    namesOf(document) == std::vector<std::string>{"a", "b", "trade_style"} &&
                    document["trade_style"].type() == bson::kNumberDouble &&
                    document["trade_style"].Double() == 3.5;
         }},
        {"setBsonStringField: the empty key is not refused",
         [] {
             bson::BSONObj document = BSON("a" << 1);
             return setBsonStringField(document, "", "v") &&
                    namesOf(document) == std::vector<std::string>{"a", ""} &&
                    std::string(document.getStringField("")) == "v";
         }},
        {"setBsonDoubleField and setBsonStringField: a document the library cannot walk stays as it was",
         [] {
             std::string storage;
             bson::BSONObj document = brokenDocument(storage);
             const std::string before(document.objdata(), document.objsize());
             return !setBsonDoubleField(document, "trade_style", 2.0) &&
                    !setBsonStringField(document, "trade_style", "2") &&
                    before == std::string(document.objdata(), document.objsize());
         }},
        {"stop reason: written as int32 fk_2003, read only from a stopped command",
         [] {
             const auto command = commandIn(5, BSON("a" << 1));
             COrderCommandHelper::setStopReason(command, static_cast<ECmdStopReason>(3));
             const bool written = command->m_params["fk_2003"].type() == bson::kNumberInt &&
                                  namesOf(command->m_params).back() == "fk_2003";
             const bool stopped = COrderCommandHelper::getStopReason(command) == 3;
             const bool running = COrderCommandHelper::getStopReason(commandIn(2, command->m_params)) == 0;
             const bool absent = COrderCommandHelper::getStopReason(commandIn(5, BSON("a" << 1))) == 0;
             return written && stopped && running && absent;
         }},
        {"field 3002: the opening deal volume of a leg's document wins, as a 64-bit number",
         [] {
             CCodeOrderParam param;
             param.m_iMinVolume = 9;
             const char* source = "";
             const bool minimum =
                 COrderParamHelper::getYestodayDealNum(static_cast<EKPCommandDateLimit>(2), param, source) == 9;
             EXPECT_TRUE(fillOtherParam(param.m_extraParams, "cmd_param_opening_delvol", 5000000000LL));
             const bool stored =
                 COrderParamHelper::getYestodayDealNum(static_cast<EKPCommandDateLimit>(2), param, source) ==
                     5000000000LL &&
                 std::string(source) == "bson";
             return minimum && stored;
         }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.holds()) << c.name;
    }
}

}  // namespace
}  // namespace qnservice
