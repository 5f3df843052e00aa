/*
 * Gives each test a new data file and records alerts, answering each with 0. Teardown drops the
 * responder, which captures this fixture, so that no alert can reach a destroyed object.
 */
#include "DataFileFixture.h"

#include "store/DataFileMaker.h"
#include "store/dbSQL.h"

void DataFileFixture::SetUp()
{
    ASSERT_FALSE(fFolder.Path().empty());
    fDataFile = fFolder.File("data.db");
    std::string error;
    ASSERT_TRUE(DataFileMaker::Create(fDataFile, &error)) << error;
    UseDataFile(fDataFile);
    BAlert::SetResponder([this](const BAlert::Shown& shown) {
        fAlerts.push_back(shown);
        return 0;
    });
}

void DataFileFixture::TearDown()
{
    BAlert::SetResponder(nullptr);
    dbSQL::SetDataFileForTests("");
}

void DataFileFixture::UseDataFile(const std::string& path)
{
    dbSQL::SetDataFileForTests(path);
}
