#pragma once
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// One run of kolvex-ksef as a user runs it, its output in files of folder. Secrets go
// in through the environment (environment) or standard input (input), never the
// arguments. Never the desktop's keyring: the process has no session bus.
class KsefTool {
public:
    enum TokenWay { kNoToken, kEnvironment, kStandardInput };

    // The stand-in's token the way given.
    KsefTool(const std::string& folder, std::vector<std::string> args, TokenWay way);
    KsefTool(const std::string& folder, std::vector<std::string> args,
             const std::map<std::string, std::string>& environment, const std::string& input = std::string());

    pid_t Pid() const { return fPid; }
    // The exit code, or 128 + signal; -1 when it did not end within 60 s.
    int Wait();
    std::string Out() const;
    std::string Err() const;

    static std::string Slurp(const std::string& path);
    // Every byte of the data file's backups in folder/backup.
    static std::string EveryBackup(const std::string& folder);

private:
    void Start(const std::string& folder, std::vector<std::string> args,
               const std::map<std::string, std::string>& environment, const std::string& input);

    std::string fOut, fErr;
    pid_t fPid = -1;
};
