// Text encodings of byte buffers and of files: byte-order marks first, then the UTF-8 walk; files are judged by
// their first 1024 bytes, and a path that cannot be read is plain.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "command/CFileEncodeHelper.h"

namespace qnservice {
namespace {

typedef CFileEncodeHelper H;

struct CBufferCase {
    const char* label;
    std::vector<uint8_t> bytes;
    H::FileEncode expected;
};

const std::vector<CBufferCase>& bufferCases()
{
    static const std::vector<CBufferCase> cases = {
        {"empty", {}, H::FILE_ENCODE_PLAIN},
        {"plain ASCII", {'a', 'b', 'c'}, H::FILE_ENCODE_PLAIN},
        {"UTF-16 LE mark wins over UTF-8", {0xFF, 0xFE, 0x41, 0x00}, H::FILE_ENCODE_UTF16_LE_BOM},
        {"UTF-16 LE mark alone", {0xFF, 0xFE}, H::FILE_ENCODE_UTF16_LE_BOM},
        {"UTF-16 BE mark", {0xFE, 0xFF, 0x00, 0x41}, H::FILE_ENCODE_UTF16_BE_BOM},
        {"UTF-8 mark", {0xEF, 0xBB, 0xBF, 'a'}, H::FILE_ENCODE_UTF8_BOM},
        {"UTF-8 mark alone", {0xEF, 0xBB, 0xBF}, H::FILE_ENCODE_UTF8_BOM},
        {"half a UTF-8 mark is a cut sequence", {0xEF, 0xBB}, H::FILE_ENCODE_PLAIN},
        {"single 0xFF: no mark, opens a long sequence", {0xFF}, H::FILE_ENCODE_PLAIN},
        {"two-byte sequence", {0xC3, 0xA9}, H::FILE_ENCODE_UTF8_WITHOUT_BOM},
        {"bad continuation", {0xC3, 0x41}, H::FILE_ENCODE_PLAIN},
        {"ends inside a sequence", {0xE4, 0xB8}, H::FILE_ENCODE_PLAIN},
        {"three-byte sequence among ASCII", {'x', 0xE4, 0xB8, 0xAD, 'y'}, H::FILE_ENCODE_UTF8_WITHOUT_BOM},
        {"four-byte sequence", {0xF0, 0x9F, 0x98, 0x80}, H::FILE_ENCODE_UTF8_WITHOUT_BOM},
        {"stray continuation byte", {'a', 0x80}, H::FILE_ENCODE_PLAIN},
        {"GBK text", {0xD6, 0xD0, 0xCE, 0xC4}, H::FILE_ENCODE_PLAIN},
        {"0xF8 opens four continuations", {0xF8, 0x80, 0x80, 0x80, 0x80}, H::FILE_ENCODE_UTF8_WITHOUT_BOM},
        {"0xFC opens five continuations", {0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}, H::FILE_ENCODE_UTF8_WITHOUT_BOM},
        {"0xFC with four continuations is cut", {0xFC, 0x80, 0x80, 0x80, 0x80}, H::FILE_ENCODE_PLAIN},
    };
    return cases;
}

TEST(FileEncodeHelperTest, Buffers)
{
    for (const CBufferCase& c : bufferCases()) {
        // A copy of exactly the case's bytes, so a read past the length shows under the address sanitizer.
        const std::vector<uint8_t> bytes(c.bytes);
        EXPECT_EQ(H::detectEncode(bytes.data(), static_cast<int32_t>(bytes.size())), c.expected) << c.label;
    }
    EXPECT_EQ(H::detectEncode(nullptr, 10), H::FILE_ENCODE_PLAIN);
    const uint8_t eacute[] = {0xC3, 0xA9};
    EXPECT_EQ(H::detectEncode(eacute, -1), H::FILE_ENCODE_PLAIN);
    // Only the given length counts: the first byte alone is a cut sequence.
    EXPECT_EQ(H::detectEncode(eacute, 1), H::FILE_ENCODE_PLAIN);
    const uint8_t mark[] = {0xFF, 0xFE};
    EXPECT_EQ(H::detectEncode(mark, 1), H::FILE_ENCODE_PLAIN);
}

TEST(FileEncodeHelperTest, UnicodeWithoutMark)
{
    const uint8_t ascii[] = {'a'};
    const uint8_t eacute[] = {0xC3, 0xA9};
    EXPECT_FALSE(H::checkUnicodeWithoutBOM(ascii, 1));
    EXPECT_TRUE(H::checkUnicodeWithoutBOM(eacute, 2));
    EXPECT_FALSE(H::checkUnicodeWithoutBOM(eacute, 0));
    EXPECT_FALSE(H::checkUnicodeWithoutBOM(nullptr, 2));
}

class FileEncodeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("varnel-enc-%%%%-%%%%");
        boost::filesystem::create_directory(m_dir);
    }
    void TearDown() override
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_dir, ignored);
    }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    boost::filesystem::path m_dir;
};

TEST_F(FileEncodeFileTest, FilesGoByTheBufferRules)
{
    int n = 0;
    for (const CBufferCase& c : bufferCases()) {
        EXPECT_EQ(H::checkFormat(write("case" + std::to_string(n++), c.bytes)), c.expected) << c.label;
    }
}

TEST_F(FileEncodeFileTest, OnlyTheFirst1024BytesCount)
{
    std::vector<uint8_t> late(1024, 'a');
    late.push_back(0xC3);
    late.push_back(0xA9);
    EXPECT_EQ(H::checkFormat(write("late", late)), H::FILE_ENCODE_PLAIN);

    // A character the 1024th byte cuts is finished from the file, as is every other character a window cuts.
    std::vector<uint8_t> cut(1023, 'a');
    cut.push_back(0xC3);
    cut.push_back(0xA9);
    EXPECT_EQ(H::checkFormat(write("cut", cut)), H::FILE_ENCODE_UTF8_WITHOUT_BOM);
    for (std::size_t ascii = 0; ascii < 3; ++ascii) {
        std::vector<uint8_t> chinese(ascii, 'a');
        while (chinese.size() < 1200) {
            chinese.insert(chinese.end(), {0xE6, 0xB5, 0xA6});  // 浦
        }
        EXPECT_EQ(H::checkFormat(write("chinese" + std::to_string(ascii), chinese)),
                  H::FILE_ENCODE_UTF8_WITHOUT_BOM) << ascii << " leading ASCII bytes";
    }
    // Finished but wrong, or a file that really ends inside the character, is still broken.
    std::vector<uint8_t> badTail(1022, 'a');
    badTail.insert(badTail.end(), {0xE6, 0xB5, 'x'});
    EXPECT_EQ(H::checkFormat(write("badTail", badTail)), H::FILE_ENCODE_PLAIN);
    std::vector<uint8_t> shortTail(1023, 'a');
    shortTail.insert(shortTail.end(), {0xE6, 0xB5});
    EXPECT_EQ(H::checkFormat(write("shortTail", shortTail)), H::FILE_ENCODE_PLAIN);

    std::vector<uint8_t> early(1022, 'a');
    early.push_back(0xC3);
    early.push_back(0xA9);
    early.push_back(0xFF);  // past the checked bytes
    EXPECT_EQ(H::checkFormat(write("early", early)), H::FILE_ENCODE_UTF8_WITHOUT_BOM);
}

TEST_F(FileEncodeFileTest, UnreadablePathsArePlain)
{
    EXPECT_EQ(H::checkFormat((m_dir / "missing.txt").string()), H::FILE_ENCODE_PLAIN);
    EXPECT_EQ(H::checkFormat(""), H::FILE_ENCODE_PLAIN);
    // A directory opens on Linux, but reading it fails.
    EXPECT_EQ(H::checkFormat(m_dir.string()), H::FILE_ENCODE_PLAIN);
}

}  // namespace
}  // namespace qnservice
