/*
 * Runs each piece of work on its own thread and keeps a list of live workers, so that process exit
 * can cancel and join them. The constructor registers the worker before starting its thread, and
 * the destructor joins before taking it off the list.
 */
#include "ksef/api/KsefWorker.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct Workers {
    std::mutex lock;
    std::vector<KsefWorker*> all;

    static Workers& Get()
    {
        static Workers* workers = new Workers; // still there while exit runs its handlers
        return *workers;
    }
};

void Register(KsefWorker* worker)
{
    static std::once_flag atExit;
    // Registered after the program's own handlers, so it runs before them: the
    // threads end before the connections are closed under them.
    std::call_once(atExit, [] { std::atexit(KsefWorker::StopAll); });
    Workers& workers = Workers::Get();
    std::lock_guard<std::mutex> guard(workers.lock);
    workers.all.push_back(worker);
}

void Unregister(KsefWorker* worker)
{
    Workers& workers = Workers::Get();
    std::lock_guard<std::mutex> guard(workers.lock);
    workers.all.erase(std::remove(workers.all.begin(), workers.all.end(), worker), workers.all.end());
}

} // namespace

KsefWorker::KsefWorker(Work work)
{
    Register(this);
    fThread = std::thread([this, work = std::move(work)] {
        work(fCancel);
        fFinished = true;
    });
}

KsefWorker::~KsefWorker()
{
    Stop();
    Unregister(this);
}

// Cancelling is cooperative: the join lasts until work looks at the flag and returns. Called from
// the worker's own thread it only sets the flag, since a thread cannot join itself; a second call
// finds nothing to join.
void KsefWorker::Stop()
{
    fCancel = true;
    if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
        fThread.join();
}

void KsefWorker::StopAll()
{
    // The list is copied so the lock is free during the joins; work that creates or destroys a
    // worker needs that lock and would otherwise never finish.
    std::vector<KsefWorker*> running;
    {
        Workers& workers = Workers::Get();
        std::lock_guard<std::mutex> guard(workers.lock);
        running = workers.all;
    }
    for (KsefWorker* worker : running)
        worker->Stop();
}
