#include "commands/ServeCommand.h"

#include "http/DataServer.h"

#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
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

int RunServer(DataServerOptions options, const std::string& accessLog)
{
    raiseOpenFileLimit();

    LogWriter log(stderr);
    options.log = [&log](LogLevel level, const std::string& text) { log.write(level, text); };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> accessFile(nullptr, std::fclose);
    std::unique_ptr<LogWriter> access;
    if (!accessLog.empty()) {
        accessFile.reset(std::fopen(accessLog.c_str(), "a"));
        if (!accessFile) {
            log.write(LogLevel::Error, "Åtkomstloggen " + accessLog + " kunde inte öppnas.");
            return 1;
        }
        access = std::make_unique<LogWriter>(accessFile.get());
        options.accessLog = [&access](const std::string& line) { access->writeLine(line); };
    }

    // The signals are taken by one thread that stops the server; every other thread (the
    // workers start later and inherit the mask) leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DataServer server(options);
    std::string error;
    if (!server.open(error)) {
        log.write(LogLevel::Error, error);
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
    log.write(LogLevel::Info, "ravik-dataserver har stängts.");
    return ok ? 0 : 1;
}

} // namespace ravik::server
