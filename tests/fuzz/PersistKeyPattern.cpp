// Key patterns of the persistence service against a plain reference matcher: the keys a pattern reads are
// exactly the stored keys the reference accepts, whatever bytes keys and pattern hold.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "persist/PersistService.h"

using namespace qnservice;

namespace {

const char* const kCollection = "fuzz";
const std::size_t kMaxKeys = 16;

// ".*" (leftmost, not overlapping) is any run of bytes; every other byte stands for itself. Dynamic programming
// over pattern tokens and key positions, independent of how the service splits the pattern.
bool referenceMatch(const std::string& pattern, const std::string& key)
{
    std::vector<std::pair<bool, char>> tokens;   // (wildcard, literal)
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 2, ".*") == 0) {
            tokens.emplace_back(true, '\0');
            i += 2;
        } else {
            tokens.emplace_back(false, pattern[i]);
            ++i;
        }
    }
    // reach[j]: the tokens so far can produce key[0, j).
    std::vector<char> reach(key.size() + 1, 0);
    reach[0] = 1;
    for (const auto& token : tokens) {
        std::vector<char> next(key.size() + 1, 0);
        for (std::size_t j = 0; j <= key.size(); ++j) {
            if (token.first) {
                next[j] = reach[j] || (j > 0 && next[j - 1]);
            } else {
                next[j] = j > 0 && reach[j - 1] && key[j - 1] == token.second;
            }
        }
        reach.swap(next);
    }
    return reach[key.size()] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static persist::CPersistService service;   // a private in-memory database
    static std::uint64_t run = 0;
    // First line: the pattern; every further line: a stored key.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() <= kMaxKeys) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string pattern = lines.front();
    const std::set<std::string> keys(lines.begin() + 1, lines.end());
    const std::string setKey = "set-" + std::to_string(++run);

    std::set<std::string> expected;
    for (const std::string& key : keys) {
        service.asyncWriteData(kCollection, key, BSON("k" << key));
        service.asyncWriteSetStrData(setKey, key, kCollection);
        if (referenceMatch(pattern, key)) expected.insert(key);
    }
    const std::map<std::string, bson::BSONObj> found = service.readAllData(kCollection, pattern, setKey);
    std::set<std::string> got;
    for (const auto& entry : found) {
        got.insert(entry.first);
        fuzz::require(entry.second["k"].str() == entry.first, "each key reads its own document");
    }
    fuzz::require(got == expected, "the pattern reads exactly the keys the reference matches");

    for (const std::string& key : keys) service.removeData(kCollection, key);
    service.removeData(kCollection, setKey);
    return 0;
}
