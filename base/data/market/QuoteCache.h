#pragma once
// Process-wide cache of the quotes of watched instruments: the last quote and the tick and sum series built from
// the quotes since an instrument was subscribed, volume, price-move and average-price queries over them, and
// observers of each pair of old and new quotes, called until they answer true.
//
// Subscriptions are counted: the first subscriber of an instrument makes the cache subscribe it through the
// quote primitive, every subscriber holds a SubscHandler, and releasing the last handle ends the primitive
// subscription and forgets the instrument (its series too). Only instruments with a live handle are cached:
// quotes of any other instrument are dropped. Quotes are processed on the io context "quotecache".
//
// Ticks. A quote makes a tick (and a sum sample) only when the instrument's previous quote had a cumulative volume
// (m_nVolume) above 0 and this quote's is higher; the tick's volume is the rise. So the first quote after
// subscribing, a quote with the same or a lower volume, and one whose volume rose from 0 make none. A tick's second is the quote's m_nUpdateTime
// (seconds since the epoch) when that is set and not 0 (a negative one is taken as it is), else the second of its
// texts m_strTradingDay and m_strUpdateTime at UTC+8 (CPriceDataHelper::toUpdateSecond): "-", ":" and blanks are
// dropped and the rest is read as a number, the day YYYYMMDD ("2024-01-05" or "20240105", empty: 19700101), the
// time HHMMSS ("11:29:30" or "112930"; "93000" is 09:30:00, "1130" 00:11:30; empty: 00:00:00). A text that is then
// no number ("11:29:30.500", "11h29") leaves the quote unfiled (no tick, not the last quote; its observers were
// already called) with the ERROR line "[QuoteCache] quote of [<market>] [<code>] not processed, error: <reason>".
// Every quote becomes the last quote, also one that made no tick: after an older quote (lower
// volume) the next tick counts from it, so that span's volume is counted twice (1300, 1200, 1500 give 300 and 300).
// Seconds are appended in arrival order and the queries assume they never decrease: the host drops a quote older
// than the last one it handed over (by update time or cumulative volume); getVWAPBetween (cumulative sums) stays right.
// A series runs on across days: a new day's first quote is compared with the day before's last, so one above it
// books the difference as a tick of the new day (1500 at the close, 2000 at the next open: a 500-lot tick). Release
// the handle after the close and subscribe again before the open to start each day anew.
//
// Observers run on the quote thread while the cache is locked exclusively, for every quote of a cached
// instrument just before it is filed: they must not subscribe, query or release a handle of the cache. A query
// made on another thread after an observer saw a quote waits for that quote to be filed, so an observer that
// signals the host's own condition is how a host waits until what it handed over is filed (there is no call
// for it). release() ends every primitive subscription first; handles released and quotes delivered afterwards
// do nothing.
//
// Threads. onQuote may be called from any thread: it queues the quote and returns. The quote thread drains every
// quote queued by then at once and files them in the order handed over, in runs of up to 64 under one hold of the
// exclusive lock, so readers get in between runs. Queries and handles may be used from any thread, also from a
// thread-local's destructor or at process exit. Quotes handed over at exit after the engine's threads stopped (the
// engine stops them from an exit hook of its own) stay queued and are never filed: queries answer from the quotes
// filed before.

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/asio/io_service.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "utils/ReadMostlyMutex.h"
#include "utils/Singleton.h"

namespace qnservice {

class CPriceData;

// (update second, (price or amount, volume)).
typedef std::pair<int, std::pair<double, long long>> QuoteSample;
typedef std::vector<QuoteSample> QuoteSeries;
// Called with the previous quote (empty for the first one) and the new one; true removes the observer.
typedef boost::function<bool(const boost::shared_ptr<CPriceData>&, const boost::shared_ptr<CPriceData>&)>
    QuoteObserver;

// The unsubscribe state of one instrument, shared by every handle of it.
class BaseSubscHandler {
public:
    typedef boost::function<void(bool, const boost::shared_ptr<BaseSubscHandler>&)> UnsubscribeFunc;

    BaseSubscHandler() = default;
    explicit BaseSubscHandler(const UnsubscribeFunc& unsubscribe);
    // Writes "~BaseSubscHandler()" (no line end) to standard output, not through the log: once per instrument,
    // when its last handle is released and the cache forgets it.
    ~BaseSubscHandler();
    BaseSubscHandler(const BaseSubscHandler&) = delete;
    BaseSubscHandler& operator=(const BaseSubscHandler&) = delete;

    // A copy of the action a released handle calls (with its force flag and this entry); empty once reset.
    UnsubscribeFunc getUnsubscribe() const;
    // Clears the action, so that handles released afterwards do nothing.
    void resetUnsubscribe();
    // Handles of the instrument alive now, the entry's own included.
    int handleCount() const;

    mutable boost::mutex m_mutex;
    UnsubscribeFunc m_fnUnsubscribe;

private:
    friend class SubscHandler;
    // Counted by the handles themselves, under m_mutex, so that two handles released at once cannot both
    // see the other and leave the subscription behind.
    int m_nHandles = 0;
};

// What a subscriber holds; releasing it may end the instrument's subscription.
class SubscHandler {
public:
    SubscHandler(bool force, const boost::shared_ptr<BaseSubscHandler>& base);
    ~SubscHandler();
    SubscHandler(const SubscHandler&) = delete;
    SubscHandler& operator=(const SubscHandler&) = delete;

    bool m_bForce = false;
    boost::shared_ptr<BaseSubscHandler> m_spBase;
};

// The cached data of one instrument, private to the cache: no call answers it or its last quote (read quotes
// with IPrimitive::getPriceData or an observer of addObserverOnceQuote). Both series grow together, one sample per tick (not per quote: see
// Ticks above), so they correspond position by position; their seconds are in arrival order.
struct QuoteEntry {
    boost::shared_ptr<CPriceData> m_spLastQuote;
    QuoteSeries m_vecTicks;   // (second, (last price, volume since the previous quote))
    QuoteSeries m_vecSums;    // (second, (cumulative amount, cumulative volume))
    boost::shared_ptr<SubscHandler> m_spHandle;   // the entry's own, forced handle
};

// Filled by the interval queries; a query overwrites the fields it writes and leaves the others: getPriceVolatility
// writes the high, low, last tick and the span's seconds only; getVWAPBetween those and the interval volume and
// the two samples. So the interval volume of a volatility query is the one a VWAP query left there (0 on a fresh
// sum). A VWAP's own volume is m_nIntervalVolume (the ticks after the begin sample up to the end sample): weight
// VWAPs of adjoining spans by it. calcEligibleMarketVol counts another window, the ticks in [start, end), so it
// gives a volatility span's volume, not a VWAP's weight.
struct QuoteIntervalSum {
    double m_dHigh = 0.0;
    double m_dLow = 0.0;
    double m_dLastTickPrice = 0.0;
    int m_nLastTickSecond = 0;
    int m_nIntervalVolume = 0;   // low 32 bits of the interval's volume
    int m_nStartSecond = 0;
    int m_nEndSecond = 0;
    int m_nBeginSampleSecond = 0;
    int m_nEndSampleSecond = 0;
    long long m_nBeginSampleVolume = 0;
    long long m_nEndSampleVolume = 0;
    double m_dBeginSampleAmount = 0.0;
    double m_dEndSampleAmount = 0.0;
};

class QuoteCache : public utils::CSingletonT<QuoteCache> {
    friend class utils::CSingletonT<QuoteCache>;

public:
    virtual ~QuoteCache();
    QuoteCache(const QuoteCache&) = delete;
    QuoteCache& operator=(const QuoteCache&) = delete;

    // `type` is the quote platform id: the first subscriber's type goes to IPrimitive::subscribeQuote, so quotes
    // arrive only as the primitive delivers them for (type, market, code) (CMemoryPrimitive: prices pushed with
    // that m_nPlatformId). Later subscribers share the first one's subscription whatever their type. Throws
    // std::runtime_error when the instrument cannot be subscribed ("object for subscribe is not init" without a
    // quote primitive).
    boost::shared_ptr<SubscHandler> subsc(int type, const std::string& market, const std::string& code);

    // The primitive's callback: hands the quote to the quote thread and returns. A host may call it itself; a
    // quote of an instrument that is not cached is dropped on the quote thread. The quote's m_nPlatformId is not
    // read: the primitive matches it to the subscription, so a quote handed over here is filed whatever its id. An
    // out-of-order quote is filed as the last quote all the same (see Ticks above): hand quotes over in time order.
    void onQuote(const std::string& market, const boost::shared_ptr<CPriceData>& quote);

    // The ticks from fromSecond on (seconds since the epoch; a second of the day such as 93004 lies before every
    // tick, so every tick is answered, said at INFO once per instrument; 0 asks for every tick): `out` replaced,
    // empty when the instrument has no tick there; `out` unchanged for an instrument that is not cached. The first
    // tick is found by a binary search that takes the ticks to be in time order: after a quote handed over out of
    // order the cut may fall elsewhere (ticks at +5, +3, +8 asked from +4 give the +8 tick only), while
    // calcEligibleMarketVol reads every tick.
    void getPriceCache(QuoteSeries& out, const std::string& market, const std::string& code, int fromSecond);
    // Every second below is a moment in seconds since the epoch, as the ticks' own (a second of the day, or one
    // counted from the window's start, finds no tick: 0; a span ending below 1000000 says so at INFO once per call
    // and instrument, "[QuoteCache] <call> : [<market>] [<code>] span [34200, 37800) ends before every tick ...").
    // Volume, in quote lots (the unit of the quotes' m_nVolume: 100 shares on SH, SZ and BJ, 10 for their bonds;
    // CPriceDataHelper::toRealVolume's factors), of the ticks whose second lies in [startSecond, endSecond) (a
    // tick at startSecond counts, one at
    // endSecond does not) priced at or below (atOrBelow) or at or above `price` (within 1e-5); the whole span's traded
    // volume, with no price filter, at a price above every tick's (1e9, atOrBelow true). 0 also for an instrument that
    // is not cached or has no tick: getPriceCache tells them apart. Every question about an instrument that is not
    // cached writes "[QuoteCache] <call> : [<market>] [<code>] is not cached ..." at INFO once per call and
    // instrument (DEBUG after).
    long long calcEligibleMarketVol(const std::string& market, const std::string& code, double price,
                                    int startSecond, int endSecond, bool atOrBelow);
    // Move of the last price from the low (fromLow: (last - low) / low) or down from the high ((high - last) / high),
    // a fraction of 0 or more. High, low and last (the price of the latest of them) are those of the ticks from the
    // first at or after startSecond up to the first at or after endSecond, that one counted only when it falls on
    // endSecond; with no tick at or after endSecond the final tick is left out too (a span running past the last tick
    // ends before it; said at INFO once per instrument, "[QuoteCache] getPriceVolatility : ... runs past the last
    // tick (at <second>) ..."). 0, with `sum` untouched, for an instrument that is not cached, has no tick or none
    // in the span.
    double getPriceVolatility(const std::string& market, const std::string& code, int startSecond, int endSecond,
                              bool fromLow, boost::shared_ptr<QuoteIntervalSum> sum);
    // Volume-weighted average price between the two seconds: the change of m_dTotalAmount / 100 over the change
    // of m_nVolume (m_dTotalAmount in money, m_nVolume in lots of 100, so the result is a price per share). The
    // plain call leaves the span's first trade out, so a span whose one tick is the last one cached answers 0:
    // pass the quote before the span as beginQuote to count that trade (below).
    // SH, SZ and BJ only: elsewhere a lot is a contract or (HGT, SGT, HK) a board lot of VolumeMultiple shares, so
    // the answer is price x VolumeMultiple / 100 (rb at 3310, multiple 10: 331; an HGT stock of board lot 400 at
    // 61: 244): multiply by 100 / VolumeMultiple. Said INFO once per instrument "[QuoteCache] getVWAPBetween :
    // [<market>] [<code>] is not on SH, SZ or BJ: ...".
    // The span runs between two sum samples: begin, that of the first tick at or after startSecond; end, that of
    // the first tick at or after endSecond, or the last tick when none is. Sum samples are taken after their
    // tick's trade, so the plain call (no quotes) takes the ticks after the begin tick up to and including the
    // end tick: the span's first trade is left out, and the first trade after endSecond is taken in when no tick
    // falls on endSecond itself (11:29:30 to 13:00:30 takes in a 13:01 trade; an end sample of the next session,
    // whose sums start again, gives the difference of two sessions' sums, said at INFO once per instrument
    // "[QuoteCache] getVWAPBetween : ... the cumulative volume falls from ..."). (The high, low and last price
    // written to `sum` come from the ticks from the begin tick up to the end tick, the end tick itself only when
    // it falls on endSecond.) With both quotes given, a quote replaces its bound's sample only when its update
    // second lies strictly nearer the bound; on a tie the sample is kept, so a begin tick on startSecond is never
    // replaced. With only one quote given, it replaces its sample whenever the sample's second differs from the
    // bound. For the exact average of the trades from one tick to another, read the ticks (getPriceCache) and
    // pass as startSecond the second of the last tick before the span and as endSecond that of the span's last
    // tick. 0, with `sum` untouched, for an instrument that is not cached, has no tick, or when both bounds fall
    // on one sample position, so a span without ticks (inside the midday break) answers 0 like an instrument not
    // cached; that test comes before the quotes are read, so a quote given for such a span changes nothing. 0
    // when the volume did not change. The last two parameters are not read.
    double getVWAPBetween(const std::string& market, const std::string& code, int startSecond, int endSecond,
                          boost::shared_ptr<QuoteIntervalSum> sum, const boost::shared_ptr<CPriceData>& beginQuote,
                          const boost::shared_ptr<CPriceData>& endQuote, double, bool);

    // `key` is the market code followed by the instrument code ("SH600000"; a key holding a '.', "SH.600000", is kept
    // but never called by a quote, said at INFO once per key). The cache calls observers only for quotes of subscribed
    // instruments, so an observer of an instrument nobody subscribed is never called by a quote (the host's own
    // notifyObserver calls it all the same) and stays registered: there is no removal call; it goes when it answers
    // true (after a later subsc of the instrument) or with the cache. The host cannot remove an observer from outside:
    // to stop one, share a flag with it (a boost::shared_ptr<std::atomic<bool>> it captures) and have it answer true
    // once the flag is set; it is dropped at its next call, the next quote of the instrument.
    void addObserverOnceQuote(const std::string& key, const QuoteObserver& observer);
    // Calls the observers of `key` in the order added (those they add included) with the old and new quote,
    // dropping each that answers true; an empty observer is dropped and raises boost::bad_function_call.
    void notifyObserver(const std::string& key, const boost::shared_ptr<CPriceData>& last,
                        const boost::shared_ptr<CPriceData>& quote);

    // Position of `second` among the samples: the number of samples before it, or the position of one sample
    // with that very second.
    static std::size_t findPosition(const QuoteSeries& series, int second);

private:
    struct CLife;

    QuoteCache();

    void unsubsc(bool force, const boost::shared_ptr<BaseSubscHandler>& base, int type, const std::string& market,
                 const std::string& code, long long id);
    // On the quote thread: the quotes of one drain, in order, in runs under one hold of the exclusive lock.
    void doQuotes(std::vector<std::pair<std::string, boost::shared_ptr<CPriceData>>>& quotes);
    // With m_quoteMutex held exclusively; `key` is scratch room for the observer key. The quote is moved into
    // the entry when it becomes the last quote.
    void doQuote(const std::string& market, boost::shared_ptr<CPriceData>& quote, std::string& key);
    void processQuote(const std::string& market, boost::shared_ptr<CPriceData>& quote, std::string& key);
    // With m_quoteMutex held.
    QuoteEntry* findEntry(const std::string& market, const std::string& code);
    void eraseEntry(const std::string& market, const std::string& code);

    // Writers first: the quote thread gets in while queries over long series come one after the other.
    utils::CReadMostlyMutex m_quoteMutex;
    std::map<std::string, std::map<std::string, QuoteEntry>> m_quotes;
    // The same entries hashed by market and code, for the per-quote look-up; changed with m_quotes.
    std::unordered_map<std::string, std::unordered_map<std::string, QuoteEntry*>> m_index;
    // Quotes older than their instrument's last one, met under m_quoteMutex and said after it: (market and code,
    // the line). The quote thread's alone.
    std::vector<std::pair<std::string, std::string>> m_lateQuotes;
    boost::recursive_mutex m_observerMutex;
    std::map<std::string, std::list<QuoteObserver>> m_observers;

    // Outlives the cache in every callback and posted quote, which look at it before they touch the cache.
    boost::shared_ptr<CLife> m_spLife;
    boost::asio::io_service& m_io;
};

}  // namespace qnservice
