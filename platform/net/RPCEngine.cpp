// Strands of one io context share a fixed pool of implementations; by default a strand's slot is a hash of its
// address, so two strands can land in one slot and serialise each other. Handing out slots in turn keeps the
// engine's few named strands apart. (Every unit that constructs strands should see the same setting.)
#ifndef BOOST_ASIO_ENABLE_SEQUENTIAL_STRAND_ALLOCATION
#define BOOST_ASIO_ENABLE_SEQUENTIAL_STRAND_ALLOCATION
#endif

#include "net/RPCEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <set>

#include "config/ConfigCollector.h"
#include "net/RPCClient.h"
#include "utils/LogCenter.h"
#include "utils/Network.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace net {

namespace {

// Lines of the engine's own log kept for getLogLines.
constexpr std::size_t kKeptLogLines = 256;

void stopProcessEngine()
{
    RPCEngine* engine = utils::CSingletonT<RPCEngine>::s_pInstance.load();
    if (engine != nullptr) {
        engine->stop();
    }
}

int levelOf(int level)
{
    switch (level) {
    case LLV_TRACE:
    case LLV_DEBUG: return QN_LOG_DEBUG;
    case LLV_INFO: return QN_LOG_INFO;
    case LLV_WARN: return QN_LOG_WARN;
    case LLV_ERROR:
    case LLV_FATAL: return QN_LOG_ERROR;
    }
    return QN_LOG_INFO;
}

}  // namespace

RPCEngine::RPCEngine() : RPCEngine(defaultThreadCount()) {}

RPCEngine::RPCEngine(std::size_t threadCount) : m_threadCount(std::max<std::size_t>(1, threadCount)) {}

RPCEngine::~RPCEngine()
{
    stop();
}

std::size_t RPCEngine::defaultThreadCount()
{
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::min<std::size_t>(8, std::max<std::size_t>(2, hardware));
}

bool RPCEngine::setThreadCount(std::size_t count)
{
    std::lock_guard<std::mutex> life(m_lifeMutex);
    if (m_state.load() == eRunning) {
        return false;
    }
    m_threadCount.store(std::max<std::size_t>(1, count));
    return true;
}

void RPCEngine::runContext(boost::asio::io_context& io, const std::string& threadName)
{
    utils::setThreadName(threadName);
    while (true) {
        try {
            io.run();
            return;
        } catch (const std::exception& e) {
            QN_LOG_FMT(QN_LOG_ERROR, "RPCEngine: a handler on {} threw: {}", threadName, e.what());
        } catch (...) {
            QN_LOG_FMT(QN_LOG_ERROR, "RPCEngine: a handler on {} threw an unknown exception", threadName);
        }
    }
}

void RPCEngine::startNamedLocked(const std::string& name, CNamedIO& named)
{
    named.io.restart();
    named.work.emplace(boost::asio::make_work_guard(named.io));
    named.thread = std::thread(&RPCEngine::runContext, std::ref(named.io), "rpc:" + name);
}

bool RPCEngine::isEngineThreadLocked() const
{
    const std::thread::id self = std::this_thread::get_id();
    for (const std::thread& thread : m_threads) {
        if (thread.get_id() == self) {
            return true;
        }
    }
    for (const auto& entry : m_named) {
        if (entry.second->thread.get_id() == self) {
            return true;
        }
    }
    return false;
}

void RPCEngine::stopContextsLocked()
{
    m_state.store(eStopped);
    m_work.reset();
    m_io.stop();
    for (auto& entry : m_named) {
        entry.second->work.reset();
        entry.second->io.stop();
    }
}

std::vector<std::thread> RPCEngine::takeThreadsLocked()
{
    std::vector<std::thread> threads;
    threads.swap(m_threads);
    for (auto& entry : m_named) {
        if (entry.second->thread.joinable()) {
            threads.push_back(std::move(entry.second->thread));
        }
    }
    return threads;
}

void RPCEngine::start()
{
    static std::once_flag s_atExit;
    if (this == utils::CSingletonT<RPCEngine>::s_pInstance.load()) {
        // The process-wide engine is never destroyed: its threads must not outlive the statics at exit.
        std::call_once(s_atExit, [] { std::atexit(&stopProcessEngine); });
    }

    std::lock_guard<std::mutex> life(m_lifeMutex);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_state.load() == eRunning) {
        return;
    }
    if (isEngineThreadLocked()) {
        QN_LOG_FMT(QN_LOG_WARN, "RPCEngine: start from a thread of the stopped engine ignored");
        return;
    }
    // Threads of a stop made from a handler may still be on their way out; a context restarts only after its
    // last run has returned.
    std::vector<std::thread> leftovers = takeThreadsLocked();
    lock.unlock();
    for (std::thread& thread : leftovers) {
        thread.join();
    }
    lock.lock();

    m_io.restart();
    m_work.emplace(boost::asio::make_work_guard(m_io));
    const std::size_t count = m_threadCount.load();
    for (std::size_t i = 0; i < count; ++i) {
        m_threads.emplace_back(&RPCEngine::runContext, std::ref(m_io), "rpc:pool" + std::to_string(i));
    }
    for (auto& entry : m_named) {
        startNamedLocked(entry.first, *entry.second);
    }
    m_state.store(eRunning);
}

void RPCEngine::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (isEngineThreadLocked()) {
            // From a handler: the threads cannot be joined here (one of them is this one). They leave on their
            // own; the next start, stop or the destructor joins them.
            if (m_state.load() == eRunning) {
                stopContextsLocked();
            }
            return;
        }
    }
    std::lock_guard<std::mutex> life(m_lifeMutex);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state.load() == eRunning) {
            stopContextsLocked();
        } else {
            m_state.store(eStopped);
        }
        threads = takeThreadsLocked();
    }
    // Joined outside the map lock: a handler that is finishing may still ask for a strand.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void RPCEngine::startIfIdle()
{
    if (m_state.load() == eIdle) {
        start();
    }
}

boost::asio::io_service& RPCEngine::getIOService()
{
    startIfIdle();
    return m_io;
}

boost::shared_ptr<RPCEngine::Strand> RPCEngine::getStrand(const std::string& name)
{
    startIfIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    boost::shared_ptr<Strand>& strand = m_strands[name];
    if (!strand) {
        strand.reset(new Strand(m_io));
    }
    return strand;
}

boost::asio::io_service& RPCEngine::getIO(const std::string& name)
{
    startIfIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<CNamedIO>& named = m_named[name];
    if (!named) {
        named.reset(new CNamedIO());
        if (m_state.load() == eRunning) {
            startNamedLocked(name, *named);
        }
    }
    return named->io;
}

boost::shared_ptr<RPCClient> RPCEngine::createClient(const std::string& name)
{
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    const std::string address = config->getText("rpcServerAddress", name, std::string());
    std::string host;
    int port = 0;
    const bool usable = !address.empty() && utils::getIpPort(address, host, port) && !host.empty() && port > 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!usable) {
        if (!address.empty()) {
            QN_LOG_FMT(QN_LOG_ERROR, "RPCEngine: client {} has an unusable rpcServerAddress \"{}\"", name, address);
        } else {
            // Once per name at INFO (the names come from the host, so only so many are kept), DEBUG after.
            const bool room = m_unconfiguredSaid.size() < kUnconfiguredNamesSaid;
            const bool first = room && m_unconfiguredSaid.insert(name).second;
            if (!room && !m_bUnconfiguredFullSaid && m_unconfiguredSaid.count(name) == 0) {
                m_bUnconfiguredFullSaid = true;
                QN_LOG_FMT(QN_LOG_INFO,
                           "RPCEngine: {} client names without rpcServerAddress named already: further ones are "
                           "named at DEBUG only",
                           kUnconfiguredNamesSaid);
            }
            QN_LOG_FMT(first ? QN_LOG_INFO : QN_LOG_DEBUG,
                       "RPCEngine: client {} has no rpcServerAddress setting: no client made, an empty pointer "
                       "answered (set rpcServerAddress of the client name)",
                       name);
        }
        m_clients.erase(name);
        return boost::shared_ptr<RPCClient>();
    }
    constexpr long long kNoInteger = std::numeric_limits<long long>::min();
    long long timeoutMs = config->getInt("rpcRequestTimeoutMs", name, kNoInteger);
    if (timeoutMs == kNoInteger) {
        // A timeout set as a decimal or a text reads as none: say so, or 1500.0 would quietly mean 30000.
        const bool setOtherwise = !std::isnan(config->getDouble("rpcRequestTimeoutMs", name, std::nan(""))) ||
                                  !config->getText("rpcRequestTimeoutMs", name, std::string()).empty();
        if (setOtherwise) {
            // Names come from the host: only so many are said at WARN (under m_mutex), DEBUG after.
            static std::set<std::string> said;
            const bool first = said.size() < kUnconfiguredNamesSaid && said.insert(name).second;
            QN_LOG_FMT(first ? QN_LOG_WARN : QN_LOG_DEBUG,
                       "RPCEngine: client {} has an rpcRequestTimeoutMs that is no whole number of milliseconds: "
                       "30000 used (set it as an integer)",
                       name);
        }
        timeoutMs = 30000;
    }
    if (timeoutMs <= 0) {
        timeoutMs = 30000;
    }
    const std::chrono::milliseconds timeout(timeoutMs);
    boost::shared_ptr<RPCClient>& client = m_clients[name];
    if (!client || client->address() != host + ":" + std::to_string(port) || client->timeout() != timeout) {
        client.reset(new RPCClient(name, host, port, timeout));
    }
    return client;
}

void RPCEngine::writeLogFormat(const char* category, ELogLevel level, const boost::format& text)
{
    writeLogFormat(category, static_cast<int>(level), text);
}

void RPCEngine::writeLogFormat(const char* category, int level, const boost::format& text)
{
    std::string body;
    try {
        body = text.str();
    } catch (const std::exception&) {
        // A format short of arguments: keep what it was given.
        boost::format lenient(text);
        lenient.exceptions(boost::io::no_error_bits);
        body = lenient.str();
    }
    const std::string line = std::string("[") + (category != nullptr ? category : "") + "] " + body;
    QN_LOG_FMT(levelOf(level), "{}", line);
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_logLines.push_back(line);
    if (m_logLines.size() > kKeptLogLines) {
        m_logLines.pop_front();
    }
}

std::vector<std::string> RPCEngine::getLogLines() const
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    return std::vector<std::string>(m_logLines.begin(), m_logLines.end());
}

}  // namespace net
