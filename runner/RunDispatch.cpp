/*
 * Hands the planned runs to worker threads that share one index counter under a mutex. Runs
 * therefore start in list order, and each result lands in its own run's slot. The same lock makes
 * the onResult calls one at a time, and each call sees the stored result.
 */
#include "runner/RunDispatch.h"

#include <algorithm>
#include <mutex>
#include <thread>

std::vector<SystemRunResult> RunEach(const std::vector<PlannedRun>& runs, int parallel, IRunEngine& engine,
                                     IRunProgress& progress,
                                     const std::function<void(const SystemRunResult&)>& onResult) {
    std::vector<SystemRunResult> results(runs.size());
    std::mutex mutex;
    std::size_t next = 0;

    const auto work = [&] {
        while (true) {
            std::size_t index = 0;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (next >= runs.size()) return;
                index = next++;
            }
            const PlannedRun& run = runs[index];
            SystemRunResult result = engine.Run(run, progress);
            result.system = run.system;
            result.operation = run.operation != nullptr ? run.operation->displayName : "";
            result.version = run.version;
            const std::lock_guard<std::mutex> lock(mutex);
            results[index] = result;
            onResult(results[index]);
        }
    };

    // Clamped to 1..runs.size(): parallel 0 gives one worker, and parallel 8 with 3 runs gives 3.
    // With no runs this is 0, and the inline call returns at once.
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(std::max(parallel, 1)), runs.size());
    if (workers <= 1) {
        work();
        return results;
    }
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    return results;
}
