#pragma once
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// The file's bytes ("" when it cannot be read).
std::string Slurp(const std::string& path);

// One run of kolvex-ksef with its output in files; secrets go in through the environment
// or standard input, never the arguments. Never the desktop's keyring: the process has no
// session bus unless the environment given names one.
class Tool {
public:
    enum TokenWay { kNoToken, kEnvironment, kStandardInput };

    // The token the way given (token: the stand-in's own unless told).
    Tool(const std::string& folder, std::vector<std::string> args, TokenWay way, const char* token = nullptr);
    // The variables of environment set (after the secrets are cleared), input on standard
    // input.
    Tool(const std::string& folder, std::vector<std::string> args, const std::map<std::string, std::string>& environment,
         const std::string& input = std::string());

    pid_t Pid() const { return fPid; }
    // The exit code, or 128 + signal; -1 when it did not end within 60 s.
    int Wait();
    std::string Out() const { return Slurp(fOut); }
    std::string Err() const { return Slurp(fErr); }

    // Every byte of the data file's backups in folder/backup.
    static std::string Backups(const std::string& folder);

private:
    void Start(const std::string& folder, std::vector<std::string> args,
               const std::map<std::string, std::string>& environment, const std::string& input);

    std::string fOut, fErr;
    pid_t fPid = -1;
};
