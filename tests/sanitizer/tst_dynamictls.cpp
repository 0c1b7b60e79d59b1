// The leak check at exit, with a thread alive whose loaded module's thread-local block
// malloc put 16 bytes past a page: the address that clang 14's runtime takes for an old
// glibc block with its range written in front. Threads are started one at a time until one
// lands there, and that one stays; the program then exits and the leak check runs.
// Exit 0: the check ran through. A runtime that reads that range crashes in its tracer.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

constexpr std::uintptr_t pageSize = 4096;
constexpr std::uintptr_t oldHeaderSize = 16;
// Blocks this small come 32 bytes apart, so one thread in 128 lands on the address.
constexpr int maxThreads = 20000;

} // namespace

int main()
{
    void *module = dlopen(BRISKO_THREAD_BLOCK_MODULE, RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "cannot load the module: %s\n", dlerror());
        return 2;
    }
    auto *threadBlock = reinterpret_cast<void *(*)()>(dlsym(module, "threadBlock"));
    if (!threadBlock) {
        std::fprintf(stderr, "the module has no threadBlock()\n");
        return 2;
    }
    for (int started = 1; started <= maxThreads; ++started) {
        std::promise<bool> landedPromise;
        std::future<bool> landed = landedPromise.get_future();
        std::thread thread([&] {
            const bool here =
                reinterpret_cast<std::uintptr_t>(threadBlock()) % pageSize == oldHeaderSize;
            landedPromise.set_value(here);
            while (here)
                pause();
        });
        if (!landed.get()) {
            thread.join();
            continue;
        }
        thread.detach();
        std::printf("thread %d's block is 16 bytes past a page; exiting with it alive\n", started);
        std::fflush(stdout);
        std::exit(0);
    }
    std::fprintf(stderr, "no block of %d threads landed 16 bytes past a page\n", maxThreads);
    return 3;
}
