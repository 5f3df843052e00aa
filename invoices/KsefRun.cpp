/*
 * Ties a piece of KSeF work to the worker that runs it.
 */
#include "invoices/KsefRun.h"

#include "ksef/api/KsefWorker.h"

KsefRun::KsefRun(std::string environment, std::function<void(const std::atomic<bool>& cancel)> work)
    : fEnvironment(std::move(environment)), fWorker(std::make_unique<KsefWorker>(std::move(work)))
{
}

// Defined here because unique_ptr needs the complete KsefWorker to delete it.
KsefRun::~KsefRun() = default;

bool KsefRun::Running() const { return fWorker && fWorker->Running(); }

void KsefRun::Stop()
{
    if (fWorker)
        fWorker->Stop();
}
