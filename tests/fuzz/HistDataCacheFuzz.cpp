// History files of the historical volume cache: text handed to loadFromString and written to a file loaded by
// its path, and file infos of compression types 0, 1 and 3 carried directly or inside the binary document.
//
// The first byte picks the way in (its low two bits) and the type (the next bits); the rest is the file. Properties: no crash, hang or unbounded memory; a
// failed load leaves the cache empty; a successful one hands the same plain text back; the file loaded by its
// path gives the outcome of its text; packing the plain text with a type and loading it back gives the same
// outcome as loading the text itself.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <unistd.h>

#include "market/HistDataCache.h"
#include "records/HistDataRecords.h"
#include "utils/Compression.h"

namespace {

using qnservice::CFileInfo;
using qnservice::HistDataCache;

const int kTypes[] = {0, 1, 3};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Loads the file info; true when it loaded. Checks what the cache holds afterwards.
bool loadChecked(const boost::shared_ptr<CFileInfo>& info)
{
    HistDataCache& cache = *HistDataCache::instance();
    try {
        cache.load(info);
    } catch (const std::exception&) {
        check(cache.getHistStockCount() == 0);
        return false;
    }
    const boost::shared_ptr<CFileInfo> plain = cache.getFile(0);
    check(plain->m_strContent == info->m_strContent);
    check(info->m_nCompressType == 0);
    return true;
}

// The file the text is written to for a load by path: one per process, removed at exit.
const std::string& historyFilePath()
{
    static const std::string path = [] {
        const std::string name = "/tmp/varnel-fuzz-history-" + std::to_string(getpid()) + ".json";
        std::atexit([] { std::remove(historyFilePath().c_str()); });
        return name;
    }();
    return path;
}

// Loads the text and then the file of the text by its path: both load or both fail, to the same stocks.
void loadTextAndFile(const std::string& text)
{
    HistDataCache& cache = *HistDataCache::instance();
    bool textLoaded = true;
    try {
        cache.loadFromString(text);
    } catch (const std::exception&) {
        textLoaded = false;
    }
    const int count = cache.getHistStockCount();
    HistDataCache::release();
    if (text.empty()) {
        return;   // an empty file is refused as such
    }
    {
        std::ofstream file(historyFilePath().c_str(), std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        check(static_cast<bool>(file));
    }
    bool fileLoaded = true;
    try {
        HistDataCache::instance()->load(historyFilePath());
    } catch (const std::exception&) {
        fileLoaded = false;
    }
    check(fileLoaded == textLoaded);
    check(HistDataCache::instance()->getHistStockCount() == count);
}

bool packed(int type, const std::string& text, std::string& out)
{
    const std::vector<unsigned char> in(text.begin(), text.end());
    std::vector<unsigned char> bytes;
    const bool ok = type == 1 ? utils::zlibCompress(in, bytes) : utils::LzmaComp(in, bytes);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const uint8_t mode = data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int type = kTypes[(mode >> 2) % 3];

    HistDataCache::release();
    HistDataCache& cache = *HistDataCache::instance();
    switch (mode % 4) {
    case 0:
        loadTextAndFile(file);
        break;
    case 1: {
        // The raw bytes as the file of the type.
        boost::shared_ptr<CFileInfo> info = boost::make_shared<CFileInfo>();
        info->m_strContent = file;
        info->m_nCompressType = type;
        loadChecked(info);
        break;
    }
    case 2: {
        // The raw bytes inside the binary document.
        bson::BSONObjBuilder builder;
        builder.appendBinData("content", static_cast<int>(file.size()), bson::BinDataGeneral, file.data());
        boost::shared_ptr<CFileInfo> info = boost::make_shared<CFileInfo>();
        info->m_objBinary = builder.obj();
        info->m_nCompressType = type;
        loadChecked(info);
        break;
    }
    default: {
        // Packed by the type and loaded back: the same outcome as the plain text.
        boost::shared_ptr<CFileInfo> plain = boost::make_shared<CFileInfo>();
        plain->m_strContent = file;
        const bool plainLoaded = !file.empty() && loadChecked(plain);
        const int count = cache.getHistStockCount();
        HistDataCache::release();
        if (type == 0 || file.empty()) {
            break;
        }
        boost::shared_ptr<CFileInfo> info = boost::make_shared<CFileInfo>();
        check(packed(type, file, info->m_strContent));
        info->m_nCompressType = type;
        check(loadChecked(info) == plainLoaded);
        check(HistDataCache::instance()->getHistStockCount() == count);
        break;
    }
    }
    HistDataCache::release();
    return 0;
}
