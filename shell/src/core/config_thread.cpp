/*
 * Runs a configuration builder on its own thread with a chosen stack size and hands its result
 * back to the caller, which blocks meanwhile. The two threads share one ThreadWork: the new thread
 * fills in its outcome, and the caller reads it after the join.
 */
#include "config_thread.h"

#include <cstring>
#include <exception>
#include <optional>
#include <pthread.h>

namespace murkel {

namespace {

struct ThreadWork {
    std::function<Result<ShellConfig>()> const* build;
    std::optional<Result<ShellConfig>> outcome;
};

void* run_config_thread(void* data)
{
    auto& work = *static_cast<ThreadWork*>(data);
    pthread_setname_np(pthread_self(), config_thread_name);
    // An exception leaving a thread's start function would end the process, so each one is turned
    // into an Error outcome.
    try {
        work.outcome.emplace((*work.build)());
    } catch (std::exception const& exception) {
        work.outcome.emplace(Error { exception.what() });
    } catch (...) {
        work.outcome.emplace(Error { "unknown exception" });
    }
    return nullptr;
}

std::string system_error_text(int code)
{
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

}

Result<ShellConfig> build_config_on_thread(std::function<Result<ShellConfig>()> const& build, std::size_t stack_bytes)
{
    ThreadWork work { &build, std::nullopt };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The pthread calls return their error code instead of setting errno, hence rc goes to
    // system_error_text.
    int rc = pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread {};
    if (rc == 0)
        rc = pthread_create(&thread, &attributes, run_config_thread, &work);
    pthread_attr_destroy(&attributes);
    if (rc != 0)
        return Error { "unable to create thread with 8MiB stack: " + system_error_text(rc) };
    // work and build belong to the caller's frame, so this function must not return before the
    // thread has finished with them.
    pthread_join(thread, nullptr);

    if (!work.outcome || !work.outcome->ok()) {
        std::string const reason = work.outcome ? work.outcome->error().message : "no configuration was produced";
        return Error { "the generated configuration failed during creation: " + reason };
    }
    return std::move(*work.outcome);
}

}
