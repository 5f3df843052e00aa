/*
 * Packs the news of a run into messages and sends them to the target under the run's own progress
 * and finished codes.
 */
#include "invoices/KsefRunReporter.h"

#include "platform/app/BMessage.h"

void KsefRunReporter::Progress(size_t index, size_t total, int64 id, const std::string& number,
                               const std::string& status, const std::string& message, bool final) const
{
    BMessage news(fProgressCode);
    news.AddInt32("index", int32(index));
    news.AddInt32("total", int32(total));
    news.AddInt64("id", id);
    news.AddString("number", number);
    news.AddString("status", status);
    news.AddString("message", message);
    // Tells the receiver whether to expect more about this invoice.
    news.AddBool("final", final);
    fTarget.SendMessage(&news);
}

void KsefRunReporter::Finished(const std::string& error, size_t chosen, size_t accepted,
                               const std::string& summary) const
{
    BMessage end(fFinishedCode);
    end.AddString("error", error);
    end.AddInt32("chosen", int32(chosen));
    end.AddInt32("accepted", int32(accepted));
    // The field is left out when empty, so a receiver must cope with a message that has no
    // "summary".
    if (!summary.empty())
        end.AddString("summary", summary);
    fTarget.SendMessage(&end);
}
