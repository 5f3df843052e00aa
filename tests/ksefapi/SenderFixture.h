#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "KsefDataFile.h"
#include "StandIn.h"
#include "ksef/api/KsefSender.h"

// A data file of its own, and senders run on it against a stand-in, their reports and
// notices kept.
class SenderFixture : public ::testing::Test {
protected:
    // Options for ids sent to standIn, with a fast policy.
    KsefSendOptions Options(const StandIn& standIn, std::vector<int64> ids, const std::string& environment = "test");

    // Runs a sender; keeps its reports and notices.
    bool Send(const KsefSendOptions& options, std::string* error, const std::string& token = StandIn::kToken,
              const std::atomic<bool>* cancel = nullptr, std::function<void(const KsefProgress&)> also = nullptr);

    KsefRecord Record(int64 id, const std::string& environment = "test");
    // The final report of invoice id, or "<none>".
    std::string FinalMessage(int64 id) const;

    KsefDataFile fData;
    std::vector<KsefProgress> fReports;
    std::vector<std::string> fNotices;
    KsefSender::Summary fSummary;
};
