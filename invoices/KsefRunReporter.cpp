#include "invoices/KsefRunReporter.h"

#include "platform/app/BMessage.h"

namespace {

void AddFlags(BMessage* message, uint32 flags)
{
    if (flags & KsefRunReporter::kUnreachable)
        message->AddBool("unreachable", true);
    if (flags & KsefRunReporter::kTechnical)
        message->AddBool("technical", true);
}

} // namespace

void KsefRunReporter::Progress(size_t index, size_t total, int64 id, const std::string& number,
                               const std::string& status, const std::string& message, bool final,
                               uint32 flags) const
{
    BMessage news(fProgressCode);
    news.AddInt32("index", int32(index));
    news.AddInt32("total", int32(total));
    news.AddInt64("id", id);
    news.AddString("number", number);
    news.AddString("status", status);
    news.AddString("message", message);
    news.AddBool("final", final);
    AddFlags(&news, flags);
    fTarget.SendMessage(&news);
}

void KsefRunReporter::Finished(const std::string& error, size_t chosen, size_t accepted,
                               const std::string& summary, uint32 flags) const
{
    BMessage end(fFinishedCode);
    end.AddString("error", error);
    end.AddInt32("chosen", int32(chosen));
    end.AddInt32("accepted", int32(accepted));
    if (!summary.empty())
        end.AddString("summary", summary);
    AddFlags(&end, flags);
    fTarget.SendMessage(&end);
}
