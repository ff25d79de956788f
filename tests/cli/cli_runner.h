#pragma once

#include "cli.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <mutex>

namespace programmer::cli {

// What one in-process run of the tool answered.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool on `args` (without the program's name) with stdout and stderr captured;
// `setUp` may change the environment first (a terminal, the computer's clock).
inline CliRun runToolIn(const QStringList& args, const std::function<void(Environment&)>& setUp) {
    CliRun run;
    std::mutex mutex;
    Environment env;
    env.writeOut = [&](const QByteArray& bytes) {
        const std::lock_guard lock(mutex);
        run.out += bytes;
        return true;
    };
    env.writeErr = [&](const QByteArray& bytes) {
        const std::lock_guard lock(mutex);
        run.err += bytes;
        return true;
    };
    if (setUp)
        setUp(env);
    run.code = runCli(QStringList{QStringLiteral("programmer-cli")} + args, env);
    return run;
}

// `ports` is what "the system" lists for the ports command; `now`, when given, is the
// computer's clock.
inline CliRun runTool(const QStringList& args, link::PortLister ports = {},
                      link::Clock now = {}) {
    return runToolIn(args, [&](Environment& env) {
        if (ports)
            env.ports = std::move(ports);
        if (now)
            env.now = std::move(now);
    });
}

} // namespace programmer::cli
