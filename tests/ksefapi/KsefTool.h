#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

// The file's bytes ("" when it cannot be read).
std::string Slurp(const std::string& path);

// One run of kolvex-ksef with its output in files; the token, when given, goes in
// through the environment or standard input, never the arguments.
class Tool {
public:
    enum TokenWay { kNoToken, kEnvironment, kStandardInput };

    // token: what goes in the way the test says (the stand-in's own unless told).
    Tool(const std::string& folder, std::vector<std::string> args, TokenWay way, const char* token = nullptr);

    pid_t Pid() const { return fPid; }
    // The exit code, or 128 + signal; -1 when it did not end within 60 s.
    int Wait();
    std::string Out() const { return Slurp(fOut); }
    std::string Err() const { return Slurp(fErr); }

private:
    std::string fOut, fErr;
    pid_t fPid = -1;
};
