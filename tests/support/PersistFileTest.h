#pragma once
// A persistence database file of its own per test, reopened to stand for a restart of the client.

#include <fstream>
#include <iterator>
#include <string>

#include <boost/filesystem.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "persist/PersistService.h"

namespace qnservice {
namespace test {

class CPersistFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = (boost::filesystem::temp_directory_path() /
                  boost::filesystem::unique_path("varnel-helper-%%%%-%%%%.db"))
                     .string();
        ASSERT_TRUE(persistence()->open(m_path));
    }
    void TearDown() override
    {
        persistence()->openInMemory();
        boost::system::error_code ignored;
        boost::filesystem::remove(m_path, ignored);
    }

    static boost::shared_ptr<persist::CPersistService> persistence() { return persist::CPersistService::instance(); }

    // Lands every queued write, closes the file and opens it again.
    void restart()
    {
        ASSERT_TRUE(persistence()->flush());
        ASSERT_TRUE(persistence()->openInMemory());
        ASSERT_TRUE(persistence()->open(m_path));
    }

    // Every byte of the database file and its side files, read with the file closed after every queued write
    // landed; the file is open again afterwards.
    std::string fileBytes()
    {
        EXPECT_TRUE(persistence()->flush());
        EXPECT_TRUE(persistence()->openInMemory()) << "closes the file";
        std::string bytes;
        for (const std::string& file : {m_path, m_path + "-wal", m_path + "-journal"}) {
            std::ifstream in(file, std::ios::binary);
            bytes += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_TRUE(persistence()->open(m_path));
        return bytes;
    }

    std::string m_path;
};

}  // namespace test
}  // namespace qnservice
