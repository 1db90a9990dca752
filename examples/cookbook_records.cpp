// Cookbook recipes of the record helpers: BSON round trips by type id, several records in one document, record keys,
// translation between record versions, text encodings, key hashes and market predicates, login log texts, an order
// leg's price band, copies and comparisons, and the library's log lines captured by an appender of the host.
// docs/guide/cookbook.md shows each recipe; exits non-zero when a figure is wrong.
#include <cfloat>
#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/spi/loggingevent.h>

#include <bson/bson.h>
#include <calc/CDralLoginParamHelper.h>
#include <helper/BsonFieldHelpers.h>
#include <record/AccountKeys.h>
#include <record/BsonGlue.h>
#include <record/CDataTranslator.h>
#include <record/LimitPriceHelper.h>
#include <records/AccountInfo.h>
#include <records/CommandRecords.h>
#include <records/DealRecords.h>
#include <records/LoginRecords.h>
#include <records/OrderRecords.h>
#include <records/RecordIds.h>
#include <records/V2Records.h>
#include <tessor/KeySplitter.h>
#include <tessor/TypeManager.h>
#include <utils/Encoding.h>
#include <utils/Hash.h>
#include <utils/MarketPredicates.h>
#include <utils/StringUtils.h>

namespace {

using namespace qnservice;

// recipe: Set up logging and the check helper for the record recipes
// Logging at WARN with a UTF-8 locale (log texts hold Chinese names); the record helpers need no service
// installed. check() counts a wrong figure, and main answers non-zero when one was.
// needs: nothing but the package: no centre or service is installed for the record helpers; a UTF-8 `LC_CTYPE`
// locale for the log text, and log4cxx configured by the host (the library adds no appender and sets no level).
// without it: in the "C" locale log4cxx writes each Chinese character of a line as '?'; without an appender no
// line of the library is seen; the figures are the same.
// see: records.md#record-helpers-and-translation HostGuide.md#readable-log-text-the-locale
int failures = 0;

void check(bool good, const std::string& what)
{
    if (!good) {
        std::cerr << "cookbook_records: wrong " << what << "\n";
        ++failures;
    }
}

void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
}

boost::shared_ptr<CAccountInfo> stockAccount()
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_STOCK;
    account->m_nPlatformId = 10001;
    account->m_strBrokerID = "host";
    account->m_strAccountID = "8001";
    return account;
}
// end recipe

// recipe: Turn a record into BSON and back by its type id
// toBson writes "_typeId" first; TypeManager::parse makes the record of that id. An unknown type id, or a field
// of the wrong type (a text where a number belongs), gives an empty pointer and a WARN line: test the pointer.
// needs: nothing installed: `TypeManager` knows the library's record classes from its first use (a host class only
// after `TypeManager::registerType`), and the document's numeric `"_typeId"`, which `toBson` writes first.
// without it: an empty pointer with a WARN line: "[TypeManager] parse: unknown type id <id>", "[TypeManager] parse:
// document without a numeric _typeId" or "[TypeManager] parse: fields of type id <id> do not fit their types".
// see: records.md#translation-between-record-versions-cdatatranslator
void bsonRoundTrip()
{
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = stockAccount();
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_nVolumeTotal = 300;
    const bson::BSONObj document = order->toBson();
    check(document.firstElement().fieldName() == std::string("_typeId")
              && document["_typeId"].numberInt() == RECORD_ORDER_DETAIL,
          "\"_typeId\" first");
    const boost::shared_ptr<COrderDetail> back =
        boost::dynamic_pointer_cast<COrderDetail>(TypeManager::instance()->parse(document));
    check(back && back->m_nVolumeTotal == 300 && *back->m_accountInfo == *order->m_accountInfo, "the order back");

    bson::BSONObjBuilder unknown;
    unknown.append("_typeId", 987654321);
    check(!TypeManager::instance()->parse(unknown.obj()), "unknown type id: empty");
    bson::BSONObjBuilder wrong;
    wrong.append("_typeId", RECORD_ORDER_DETAIL);
    wrong.append("volumeTotal", "three hundred");
    check(!TypeManager::instance()->parse(wrong.obj()), "a text in a number field: empty");
}
// end recipe

// recipe: Put several records into one BSON document and read them back in order
// appendDataObject adds each record (of any type) as the next element of an array; readDataRecordListElements
// makes one record per element, in order, each by its "_typeId". An empty pointer is written as an empty document
// and read back as an empty pointer at its place (with the WARN line "[TypeManager] parse: document without a
// numeric _typeId"), so the count holds. appendStoredDataObject, used here, leaves the login secrets out, as a
// document that is stored or leaves the process should; appendDataObject writes them in clear.
// needs: nothing installed; `readDataRecordListElements` handed the array element itself (`document["data"]`), each
// element a document with its `"_typeId"`.
// without it: an element that is no array leaves `back` as it was, and an element that is no document is skipped,
// no line; an unknown type id is an empty pointer in its place, WARN "[TypeManager] parse: unknown type id".
// see: datahelper.md#bson-documents-extra-parameters-and-chunked-writes
void recordsInOneDocument()
{
    std::vector<boost::shared_ptr<IData> > records;
    for (int i = 0; i < 3; ++i) {
        const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = stockAccount();
        deal->m_strExchangeID = "SH";
        deal->m_strInstrumentID = "60000" + std::to_string(i);
        deal->m_strDealID = "d" + std::to_string(i);
        deal->m_nVolume = 100 * (i + 1);
        records.push_back(deal);
    }
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_strInstrumentID = "600009";
    order->m_nVolumeTotal = 700;
    records.push_back(order);
    records.push_back(boost::shared_ptr<IData>());

    bson::BSONArrayBuilder array;
    for (const boost::shared_ptr<IData>& record : records) {
        appendStoredDataObject(array, record);
    }
    bson::BSONObjBuilder builder;
    builder.appendArray("data", array.arr());
    const bson::BSONObj document = builder.obj();

    std::vector<boost::shared_ptr<IData> > back;
    readDataRecordListElements(document["data"], back);
    check(back.size() == 5, "five elements back");
    int dealVolumes = 0;
    for (std::size_t i = 0; i < 3 && i < back.size(); ++i) {
        const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(back[i]);
        check(deal && deal->m_strDealID == "d" + std::to_string(i), "deal " + std::to_string(i) + " in its place");
        dealVolumes += deal ? deal->m_nVolume : 0;
    }
    check(dealVolumes == 600, "deal volumes 100 + 200 + 300");
    const boost::shared_ptr<COrderDetail> orderBack =
        back.size() > 3 ? boost::dynamic_pointer_cast<COrderDetail>(back[3]) : boost::shared_ptr<COrderDetail>();
    check(orderBack && orderBack->m_nVolumeTotal == 700, "the order after them");
    check(back.size() == 5 && !back[4], "the empty pointer kept as one");
}
// end recipe

// recipe: Take a record key apart into its parts
// Keys join their parts with KEY_SPLITTER ("____"); an account key holds broker type, platform id, broker id,
// account kind, account id and sub-account id. utils::split keeps empty parts, so the part count stays 6.
// needs: nothing installed; the account's broker type, platform id, broker id and account id set before
// `genAccountKey`, and `utils::split` with `KEY_SPLITTER` and `skipEmpty` left false.
// without it: with `skipEmpty` true the empty sub-account part is dropped (5 parts); `keyToAccountInfo` of a key of
// fewer than 5 parts answers a default account, never an empty pointer; no line.
// see: records.md#account-keys-and-display-ids
void keyParts()
{
    const boost::shared_ptr<CAccountInfo> account = stockAccount();
    const std::string key = genAccountKey(*account);
    std::vector<std::string> parts;
    const std::size_t count = utils::split(parts, key, KEY_SPLITTER);
    std::cout << "cookbook_records: account key " << key << "\n";
    check(KEY_SPLITTER == "____" && count == 6, "6 parts");
    check(parts[0] == std::to_string(BROKER_TYPE_STOCK) && parts[1] == "10001" && parts[2] == "host"
              && parts[4] == "8001" && parts[5].empty(),
          "broker type, platform, broker, account id, no sub-account");
    check(*keyToAccountInfo(key) == *account, "the key read back as the account");
}
// end recipe

// recipe: Translate an order to the version-2 record and back
// translate2V2 turns the insert date and time into seconds since the epoch (read at UTC+8); translate2V1 gives
// them back as numbers ("93001", no colons). Without an adapter (nullptr) the reference text has no number and
// comes back empty, and no instrument name is filled: hand the translator an IDataTranslatorAdapter.
// needs: an `IDataTranslatorAdapter` handed to the `CDataTranslator` (`getRefId`, `getRefText`, `findInstrument`),
// and an `m_orderTag` on the order for the reference number to travel (`withExTag` true carries the text itself).
// without it: the version-2 reference number 0, and back an empty reference text and instrument name, as here with
// nullptr; times, market and volumes translate all the same; no line.
// see: records.md#translation-between-record-versions-cdatatranslator
void translateOrder()
{
    const CDataTranslator translator(nullptr);
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = stockAccount();
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_strOrderSysID = "1001";
    order->m_strInsertDate = "20240105";
    order->m_strInsertTime = "09:30:01";
    order->m_nVolumeTotal = 300;
    order->m_nVolumeTraded = 100;
    order->m_strOrderRef = "R-15";

    const boost::shared_ptr<COrderDetailV2> v2 = translator.translate2V2(order, BROKER_TYPE_STOCK, false);
    check(v2 && v2->m_nInsertTime == 1704418201, "2024-01-05 09:30:01 at UTC+8 = 1704418201 s");
    const boost::shared_ptr<COrderDetail> v1 = translator.translate2V1(v2, BROKER_TYPE_STOCK);
    check(v1 && v1->m_strInsertDate == "20240105" && v1->m_strInsertTime == "93001", "the times back");
    check(v1 && v1->m_nVolumeRemain == 200 && v1->m_strExchangeID == "SH", "remaining 300 - 100, the market");
    check(v1 && v1->m_strOrderRef.empty() && v1->m_strInstrumentName.empty(), "no adapter: no reference, no name");
}
// end recipe

// recipe: Show a GBK text as UTF-8, hash a record key and classify a few codes
// gbkToUtf8 converts broker texts (names arrive in GBK); utils::hash is the CRC-64 with the Jones polynomial
// (CRC-64/REDIS, not CRC-64/XZ) of the key's bytes, 0 for the empty key. The market predicates compare the
// market exactly ("sh" is no market) and read code prefixes.
// needs: nothing installed; iconv's GBK converter (the C library's gconv modules) for `gbkToUtf8` and `utf8ToGbk`,
// and the market in its exact code ("SH", "SF") for the predicates.
// without it: `gbkToUtf8` and `utf8ToGbk` answer the text unchanged when it does not convert; a market spelt
// otherwise ("sh") answers false; no line.
// see: records.md#market-and-exchange-codes HostGuide.md#ids-and-codes-a-host-meets-first
void textsHashesCodes()
{
    const std::string gbk = "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0";  // 浦发银行 in GBK
    check(utils::isGBKCode(gbk) && utils::gbkToUtf8(gbk) == "浦发银行", "GBK to UTF-8");
    check(utils::utf8ToGbk("浦发银行") == gbk, "and back");

    check(utils::hash("123456789") == 0xe9c6d914c4b8d9caULL && utils::hash(std::string()) == 0, "CRC-64 check value");
    const std::string key = genAccountKey(*stockAccount());
    check(utils::hash(key) == utils::hash(key.data(), key.size()), "one hash of the key's bytes");

    check(isStock("SH", "600000") && !isStock("sh", "600000") && isETF("SH", "510300"), "SH stock and ETF");
    check(isLoanRepurchaseImpawn("SH", "204001") && isLoanRepurchaseImpawn("SZ", "131810"), "reverse repos");
    check(isFutureMarket("SF") && isFutureMarket("SHFE") && !isFutureMarket("SFO") && isFutureOptionMarket("SFO"),
          "futures and futures-option markets");
}
// end recipe

// recipe: Log a login request and double-factor parameters without their secrets
// Login texts are secret fields: toString and the helper's text show "******", toStoredBson leaves them out.
// toBson carries them in clear: never store or send that form.
// needs: nothing installed: the secret fields are marked in the record classes, so `toString` and `toStoredBson`
// need no setting; `getLogString` a `CDralLoginParam` pointer.
// without it: `getLogString` of an empty pointer answers "[]", one without `m_identifyingCode` shows it empty;
// `toBson` carries the login text in clear whatever is set; no line.
// see: calc.md#other-helpers-of-this-subsystem
void loginTexts()
{
    LoginReq request;
    request.m_accountInfo = stockAccount();
    request.m_strLoginText = "pa55word";
    check(request.toString().find("pa55word") == std::string::npos
              && request.toString().find("******") != std::string::npos,
          "the request's text masked");
    check(request.toBson()["loginText"].str() == "pa55word", "toBson carries the login text");
    check(!request.toStoredBson().hasField("loginText"), "toStoredBson leaves it out");

    const boost::shared_ptr<CDralLoginParam> param = boost::make_shared<CDralLoginParam>();
    param->m_strUserName = "bob";
    const boost::shared_ptr<CIdentifyingCode> code = boost::make_shared<CIdentifyingCode>();
    code->m_strCodeId = "c1";
    code->m_strCode = "482913";
    param->m_identifyingCode = code;
    param->m_bMultiConn = true;
    const std::string text = CDralLoginParamHelper::getLogString(param);
    std::cout << "cookbook_records: " << text << "\n";
    check(text == "[ m_strUserName=bob, m_identifyingCode=CIdentifyingCode{codeId=c1, code=******}, m_bMultiConn=true ]",
          "the double-factor text");
    check(CDralLoginParamHelper::getLogString(boost::shared_ptr<CDralLoginParam>()) == "[]", "an empty pointer");
}
// end recipe

// recipe: Compute an order leg's limit-price band
// A buy leg is bounded above, a sell leg below, 0 and DBL_MAX being the open ends. A market-price leg, the
// limit-up/down price type 12 among them, has no band. Limit mode 0 moves the leg's price by m_dPriceSpread;
// modes 1 and 2 take the explicit bounds. With fix true the band is fitted to
// the limit prices of the instrument centre, and left as computed when the instrument is not listed there.
// needs: for `fix` true, the instrument filed in the instrument centre under the leg's `m_instrument` market and code,
// with `UpStopPrice` / `DownStopPrice` set; a price type that is no market price for a band at all.
// without it: the band is left as computed ([0, 68050] here), no line; a market-price type, 12 among them, answers
// [0, `DBL_MAX`], no line.
// see: records.md#other-helpers-of-this-subsystem commands.md
void limitPriceBand()
{
    CCodeOrderParam leg;
    leg.m_instrument.m_strExchangeID = "SF";
    leg.m_instrument.m_strInstrumentID = "cu2405";
    leg.m_nOperationType = 0;  // buy to open
    leg.m_nPriceType = PRICE_TYPE_LIMIT;  // the limit-up price: taken for a market price, no band
    leg.m_dPrice = 68000.0;
    leg.m_dPriceSpread = 50.0;
    double lower = -1.0;
    double upper = -1.0;
    CLimitPriceHelper::calculateLimitPrice(leg, lower, upper, true);
    check(lower == 0.0 && upper == DBL_MAX, "price type 12: [0, DBL_MAX]");

    leg.m_nPriceType = PRICE_TYPE_SPECIFIED;
    CLimitPriceHelper::calculateLimitPrice(leg, lower, upper, true);
    check(lower == 0.0 && upper == 68050.0, "buy by spread: [0, 68000 + 50], not listed: unfitted");

    leg.m_nOperationType = 3;  // sell to open
    CLimitPriceHelper::calculateLimitPrice(leg, lower, upper, false);
    check(lower == 67950.0 && upper == DBL_MAX, "sell by spread: [68000 - 50, open]");

    leg.m_nLimitMode = 1;
    leg.m_dLowerLimitPrice = 67000.0;
    leg.m_dUpperLimitPrice = 69000.0;
    CLimitPriceHelper::calculateLimitPrice(leg, lower, upper, false);
    check(lower == 67000.0 && upper == 69000.0, "explicit bounds");
}
// end recipe

// recipe: Copy and compare a record
// copy() is deep: sub-records (a leg's m_accountInfo) and records held in lists (the legs) are new objects, so a
// change to the copy leaves the original alone. isEqual(other) holds for the same class with every field equal,
// doubles within 1e-5 (an absolute tolerance) and sub-records compared the same way. Record classes have no
// operator==; CAccountInfo's (record/AccountKeys.h) compares the account keys only, not the other fields.
// needs: nothing installed; record classes declared with the record macros (their `copy()` and field table), and
// the same class on both sides of `isEqual`.
// without it: `isEqual` of two different classes is false; `==` on `CAccountInfo` compares the keys only, so an
// account differing in another field (`m_strAccountName`) compares equal; no line.
// see: records.md#copying-and-comparing-records records.md#account-keys-and-display-ids
template <class T, class = void>
struct HasEqualityOperator : std::false_type {};
template <class T>
struct HasEqualityOperator<T, decltype(void(std::declval<const T&>() == std::declval<const T&>()))>
    : std::true_type {};
static_assert(!HasEqualityOperator<COrderCommand>::value && !HasEqualityOperator<COrderDetail>::value,
              "records are compared with isEqual");
static_assert(HasEqualityOperator<CAccountInfo>::value, "accounts also compare by key");

CCodeOrderParam commandLeg(const boost::shared_ptr<CAccountInfo>& account, int operation, const char* code,
                           double price)
{
    CCodeOrderParam leg;
    leg.m_accountInfo = account;
    leg.m_nOperationType = operation;
    leg.m_instrument.m_strExchangeID = "SF";
    leg.m_instrument.m_strInstrumentID = code;
    leg.m_dPrice = price;
    leg.m_nVolume = 2;
    return leg;
}

void copyAndCompare()
{
    const boost::shared_ptr<CAccountInfo> account = stockAccount();
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = 601;
    command->m_vecOrderParams.push_back(commandLeg(account, 0, "cu2405", 70000.0));  // buy to open
    command->m_vecOrderParams.push_back(commandLeg(account, 3, "cu2406", 70100.0));  // sell to open
    const boost::shared_ptr<COrderCommand> copied = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
    check(copied && copied != command && copied->isEqual(*command) && command->isEqual(*copied),
          "the copy: a new command, equal both ways");

    CCodeOrderParam& leg = copied->m_vecOrderParams[1];
    check(leg.m_accountInfo != account && *leg.m_accountInfo == *account, "the leg's account: a new, equal object");
    leg.m_accountInfo->m_strAccountID = "8002";
    leg.m_nVolume = 5;
    check(account->m_strAccountID == "8001" && command->m_vecOrderParams[1].m_nVolume == 2 && !copied->isEqual(*command),
          "changing the copy's leg leaves the original's account 8001 and 2 lots");
    leg.m_accountInfo->m_strAccountID = "8001";
    leg.m_nVolume = 2;
    leg.m_dPrice = 70100.000004;  // 4e-6 apart: within 1e-5
    check(copied->isEqual(*command), "a price 4e-6 apart: equal");
    leg.m_dPrice = 70100.00002;  // 2e-5 apart
    check(!copied->isEqual(*command), "a price 2e-5 apart: not equal");

    CAccountInfo renamed = *account;
    renamed.m_strAccountName = "hedge book";  // not part of the key
    check(renamed == *account && !renamed.isEqual(*account), "accounts: == by key, isEqual over every field");
}
// end recipe

// recipe: Capture the library's log lines with an appender of your own
// The library writes through log4cxx only, its ordinary lines to the logger "QNStdLogger": an appender added
// there sees each line with its level as it is written on the calling thread (a log centre set to write
// asynchronously writes later, on its worker: flush() it first). Here the appender keeps the lines a parse
// of an unknown type id writes, so a host can show or test them.
// needs: the appender on "QNStdLogger" (or an ancestor) with the logger's level at or below the line's (WARN here),
// and the log centre writing on the calling thread (`setAsyncLog(false)`, its default) or `flush()`ed first.
// without it: the appender keeps nothing: a line below the level is not built, and a queued one arrives later on the
// worker; `setLogEnabled(false)` silences every statement; `parse` answers empty all the same.
// see: HostGuide.md#logging HostGuide.md#log-lines-that-name-a-missing-precondition
class CKeptLines : public log4cxx::AppenderSkeleton {
public:
    std::vector<std::pair<int, std::string>> lines() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_lines;
    }
    void close() override {}
    bool requiresLayout() const override { return false; }

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);  // lines come from any thread
        m_lines.emplace_back(event->getLevel()->toInt(), event->getMessage());
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_lines;
};

void captureLogLines()
{
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("QNStdLogger");
    const auto kept = std::make_shared<CKeptLines>();
    logger->addAppender(kept);
    bson::BSONObjBuilder unknown;
    unknown.append("_typeId", 99999);
    check(!TypeManager::instance()->parse(unknown.obj()), "unknown type id: empty");
    logger->removeAppender(kept);

    const std::vector<std::pair<int, std::string>> lines = kept->lines();
    check(lines.size() == 1 && lines[0].first == log4cxx::Level::WARN_INT &&
              lines[0].second == "[TypeManager] parse: unknown type id 99999",
          "one WARN line names the unknown type id");
}
// end recipe

}  // namespace

int main()
{
    configureLogging();
    bsonRoundTrip();
    recordsInOneDocument();
    keyParts();
    translateOrder();
    textsHashesCodes();
    loginTexts();
    limitPriceBand();
    copyAndCompare();
    captureLogLines();
    return failures == 0 ? 0 : 1;
}
