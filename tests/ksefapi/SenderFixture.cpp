#include "SenderFixture.h"

#include "store/KsefRegister.h"
#include "store/dbSQL.h"

KsefSendOptions SenderFixture::Options(const StandIn& standIn, std::vector<int64> ids, const std::string& environment)
{
    KsefSendOptions options;
    options.dataFile = fData.Path();
    options.environment = environment;
    options.apiAddress = standIn.Address();
    options.ids = std::move(ids);
    options.policy.attempts = 3;
    options.policy.firstBackoffMs = 50;
    options.policy.pollIntervalMs = 50;
    options.policy.listIntervalMs = 50;
    options.policy.pollLimitMs = 10000;
    options.timeoutMs = 1500;
    return options;
}

bool SenderFixture::Send(const KsefSendOptions& options, std::string* error, const std::string& token,
                         const std::atomic<bool>* cancel, std::function<void(const KsefProgress&)> also)
{
    fReports.clear();
    fNotices.clear();
    KsefSender sender(options, token, [&](const KsefProgress& progress) {
        fReports.push_back(progress);
        if (also)
            also(progress);
    }, cancel);
    sender.SetNotice([&](const std::string& notice) { fNotices.push_back(notice); });
    bool ok = sender.Run(error);
    fSummary = sender.GetSummary();
    return ok;
}

KsefRecord SenderFixture::Record(int64 id, const std::string& environment)
{
    dbSQL db(fData.Path(), dbSQL::kReadOnly);
    KsefRecord record;
    std::string error;
    KsefRegister(db).Find(id, environment, &record, &error);
    return record;
}

std::string SenderFixture::FinalMessage(int64 id) const
{
    for (const KsefProgress& progress : fReports)
        if (progress.documentId == id && progress.final)
            return progress.message;
    return "<none>";
}
