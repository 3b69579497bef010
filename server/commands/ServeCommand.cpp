#include "commands/ServeCommand.h"

#include "http/DataServer.h"

#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <string>
#include <thread>

namespace ravik::server {

namespace {

// Every open connection takes a file descriptor: allow as many as the system lets this process.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int RunServer(DataServerOptions options)
{
    raiseOpenFileLimit();

    // The signals are taken by one thread that stops the server; every other thread (the
    // workers start later and inherit the mask) leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    options.log = [](const std::string& text) { std::cerr << text << std::endl; };
    DataServer server(options);
    std::string error;
    if (!server.open(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    std::cout << "ravik-dataserver lyssnar på " << server.baseUrl() << std::endl;
    const bool ok = server.serve();
    // Wake the waiter when serving ended without a signal.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    std::cerr << "ravik-dataserver har stängts." << std::endl;
    return ok ? 0 : 1;
}

} // namespace ravik::server
