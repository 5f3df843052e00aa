#include "StandIn.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

const char* const StandIn::kToken = "20260501-EC-0123456789-ABCDEF0123-45|nip-7790000008|0f1e2d3c4b5a69788796a5b4c3d2e1f0";

namespace {

// A file that cannot be opened gives an empty string, which the callers read as "nothing written
// yet" and not as an error.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

StandIn::StandIn(const Options& options)
{
    char pattern[] = "/tmp/kolvex-standin-XXXXXX";
    fFolder = mkdtemp(pattern) ? pattern : "";
    if (fFolder.empty())
        return;
    std::vector<std::string> args = {KOLVEX_PYTHON3,
                                     std::string(KOLVEX_SOURCE_DIR) + "/tests/ksefapi/standin/ksef_standin.py",
                                     "--port-file", fFolder + "/port", "--journal", fFolder + "/journal",
                                     "--slow-seconds", std::to_string(options.slowSeconds),
                                     "--max-requests", std::to_string(options.maxRequests)};
    if (options.received > 0)
        args.insert(args.end(), {"--received", std::to_string(options.received), "--package-limit",
                                 std::to_string(options.packageLimit)});
    if (!options.receivedSince.empty())
        args.insert(args.end(), {"--received-since", options.receivedSince});
    if (options.partSize > 0)
        args.insert(args.end(), {"--part-size", std::to_string(options.partSize)});
    if (options.fast)
        args.push_back("--fast");
    if (options.plain)
        args.push_back("--plain");
    if (options.tls)
        args.push_back("--tls");
    if (options.refuseTokens)
        args.push_back("--refuse-tokens");
    args.insert(args.end(), {"--ca-dir", options.caDir.empty() ? fFolder + "/ca" : options.caDir,
                             "--certificate-limit", std::to_string(options.certificateLimit)});
    if (options.limits)
        args.push_back("--limits");
    args.insert(args.end(), {"--retry-after", std::to_string(options.retryAfter)});
    fTls = options.tls;
    for (const std::string& fault : options.faults) {
        args.push_back("--fault");
        args.push_back(fault);
    }
    fPid = fork();
    if (fPid == 0) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        setenv("STANDIN_TOKEN", kToken, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fPid > 0 && std::chrono::steady_clock::now() < end) {
        std::string port = Slurp(fFolder + "/port");
        if (!port.empty()) {
            fPort = std::atoi(port.c_str());
            break;
        }
        if (waitpid(fPid, nullptr, WNOHANG) == fPid) {
            fPid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

StandIn::~StandIn()
{
    if (fPid > 0) {
        kill(fPid, SIGTERM);
        waitpid(fPid, nullptr, 0);
    }
    if (!fFolder.empty())
        std::system(("rm -rf '" + fFolder + "'").c_str());
}

std::string StandIn::Address() const
{
    return std::string(fTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(fPort) + "/v2";
}

std::vector<std::string> StandIn::Events(const std::string& event) const
{
    std::vector<std::string> lines;
    std::istringstream journal(Slurp(fFolder + "/journal"));
    std::string line;
    // The closing quote makes the match exact: "hang" does not pick up an event whose name merely
    // starts with it. The event must be the first key of the line, with this spacing.
    const std::string marker = "{\"event\": \"" + event + "\"";
    while (std::getline(journal, line))
        if (line.rfind(marker, 0) == 0)
            lines.push_back(line);
    return lines;
}

bool StandIn::WaitFor(const std::string& event, double seconds) const
{
    // Fractions count down to a millisecond, so 0.5 gives 500 ms. With zero seconds the loop is
    // not entered and the answer is false even if the line is there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
        if (!Events(event).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
