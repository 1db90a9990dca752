# Precompiled headers: the third-party headers and the project's own widely included headers are parsed once per
# target instead of once per file. VARNEL_PCH=OFF builds without them, which checks that every file includes
# what it uses.
option(VARNEL_PCH "Precompile the widely included headers" ON)

set(VARNEL_PCH_THIRD_PARTY
  <algorithm> <atomic> <cfloat> <climits> <cmath> <cstdint> <cstdlib> <functional> <map> <memory> <mutex>
  <set> <sstream> <string> <unordered_map> <utility> <vector>
  <boost/asio/deadline_timer.hpp> <boost/asio/io_context.hpp> <boost/asio/strand.hpp>
  <boost/format.hpp> <boost/function.hpp> <boost/make_shared.hpp> <boost/shared_ptr.hpp>
  <boost/signals2.hpp> <boost/thread/mutex.hpp> <boost/thread/recursive_mutex.hpp>
  <boost/thread/shared_mutex.hpp> <boost/unordered_map.hpp>
  <fmt/format.h> <log4cxx/logger.h>)

# The platform's headers that most files of the library, the platform and the tests include.
set(VARNEL_PCH_PLATFORM
  ${PROJECT_SOURCE_DIR}/platform/bson/bson.h
  ${PROJECT_SOURCE_DIR}/platform/records/Records.h
  ${PROJECT_SOURCE_DIR}/platform/tessor/RecordTable.h
  ${PROJECT_SOURCE_DIR}/platform/tessor/KeySplitter.h
  ${PROJECT_SOURCE_DIR}/platform/utils/QNLog.h
  ${PROJECT_SOURCE_DIR}/platform/tradercenter/TraderCenter.h
  ${PROJECT_SOURCE_DIR}/platform/net/RPCEngine.h
  ${PROJECT_SOURCE_DIR}/platform/config/ConfigCollector.h)

set(VARNEL_PCH_LIBRARY
  ${PROJECT_SOURCE_DIR}/base/data/record/TradeEnums.h
  ${PROJECT_SOURCE_DIR}/base/data/account/CAccountData.h
  ${PROJECT_SOURCE_DIR}/base/data/helper/DataHelper.h)

function(varnel_precompile target)
  if(VARNEL_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Gives `target` the precompiled header of `owner`, whose compile flags it shares.
function(varnel_precompile_reuse target owner)
  if(VARNEL_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
