// Writes wait for the data file's check and are refused after a failed one; reads never wait.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "store/DataFileGate.h"
#include "store/dbSQL.h"
#include "tests/support/DataSandbox.h"

namespace {

using namespace std::chrono_literals;

class DataFileGateTest : public ::testing::Test {
protected:
    void TearDown() override { DataFileGate::Open(); }

    // A client stored on a connection of its own, on another thread, as a window's worker
    // would; the future holds the error ("" when it was stored).
    std::future<std::string> WriteClient(const char* firma)
    {
        return std::async(std::launch::async, [firma] {
            dbSQL db;
            db.exec("INSERT INTO clients (firma) VALUES (?)", {dbValue(firma)});
            return db.LastError();
        });
    }

    DataSandbox fData;
};

TEST_F(DataFileGateTest, AWriteWaitsForTheVerdictAndThenGoesOnOrIsRefused)
{
    struct Case {
        void (*verdict)();
        const char* stored; // how many clients afterwards
        bool refused;
    };
    const Case cases[] = {{DataFileGate::Open, "1", false}, {DataFileGate::Refuse, "0", true}};
    for (const Case& c : cases) {
        fData.Exec("DELETE FROM clients");
        DataFileGate::Hold();
        dbSQL reader; // opened and read while the check runs: nothing waits
        EXPECT_TRUE(reader.fetch_row("SELECT count(*) FROM clients").IsValid());
        std::future<std::string> write = WriteClient("Łąka Sp. z o.o.");
        EXPECT_EQ(write.wait_for(200ms), std::future_status::timeout) << "the write did not wait";
        EXPECT_EQ(fData.Value("SELECT count(*) FROM clients"), "0");
        c.verdict();
        const std::string error = write.get();
        EXPECT_EQ(fData.Value("SELECT count(*) FROM clients"), c.stored);
        if (c.refused) {
            EXPECT_EQ(error, DataFileGate::RefusalText());
        } else {
            EXPECT_EQ(error, "");
        }
    }
    // Once refused, a write fails at once.
    EXPECT_EQ(WriteClient("Później").get(), DataFileGate::RefusalText());
}

} // namespace
