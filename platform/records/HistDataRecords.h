#pragma once
// Historical intraday volume profiles and the history file that carries them.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// A history file as it is handed between hosts: the bytes, plain or compressed (type 1 zlib, 3 LZMA, any other
// value none), or, when the bytes are empty, inside the binary document {content: BinData}.
class CFileInfo : public IData {
    VARNEL_RECORD(CFileInfo, RECORD_FILE_INFO,
        (3220101, std::string, m_strFileName, "fileName", {})       // without directories
        (3220102, std::string, m_strMd5, "md5", {})                 // digest of the plain file, lower-case hex
        (3220103, bson::BSONObj, m_objBinary, "binary", {})
        (3220104, std::string, m_strContent, "content", {})         // bytes, not necessarily text
        (3220105, int, m_nCompressType, "compressType", 0))
};

// One period of a stock's day: start and end as HHMMSS, its volume and its share of the day.
class CHistVolData : public IData {
    VARNEL_RECORD(CHistVolData, RECORD_HIST_VOL_DATA,
        (3220301, int, m_nStartTime, "startTime", 0)
        (3220302, int, m_nEndTime, "endTime", 0)
        (3220303, int, m_nPeriodVolume, "periodVolume", 0)
        (3220304, double, m_dRatio, "ratio", 0.0))
};

// The volume profile of one stock. The summary figures are kept as the file gives them.
class CHistStockData : public IData {
    VARNEL_RECORD(CHistStockData, RECORD_HIST_STOCK_DATA,
        (3220201, std::string, m_strCode, "code", {})
        (3220202, std::string, m_strEnableFlag, "enableFlag", {})
        (3220203, std::string, m_strMarket, "market", {})
        (3220204, double, m_dSummary0, "summary0", 0.0)
        (3220205, int, m_nSummary1, "summary1", 0)
        (3220206, int, m_nSummary2, "summary2", 0)
        (3220207, int, m_nSummary3, "summary3", 0)
        (3220208, double, m_dSummary4, "summary4", 0.0)
        (3220209, double, m_dSummary5, "summary5", 0.0)
        (3220210, double, m_dSummary6, "summary6", 0.0)
        (3220211, std::vector<boost::shared_ptr<CHistVolData>>, m_vecVolData, "volData", {})  // by period name
        (3220212, double, m_dSummary7, "summary7", 0.0))
};

}  // namespace qnservice
