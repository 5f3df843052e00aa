#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/interface/BAlert.h"

// A fresh data file (made by DataFileMaker) in a temporary folder, used by dbSQL::open();
// alerts are recorded and answered without a window.
class DataFileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points dbSQL::open() at `path` instead.
    void UseDataFile(const std::string& path);

    TempFolder fFolder;
    std::string fDataFile;
    std::vector<BAlert::Shown> fAlerts;
};
