#pragma once
// A persistence database file of its own per test, reopened to stand for a restart of the client.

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

    std::string m_path;
};

}  // namespace test
}  // namespace qnservice
