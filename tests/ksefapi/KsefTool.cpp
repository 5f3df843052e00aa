#include "KsefTool.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "StandIn.h"
#include "tests/ksefapi/ExecArgs.h"

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Tool::Tool(const std::string& folder, std::vector<std::string> args, TokenWay way, const char* token)
{
    if (token == nullptr)
        token = StandIn::kToken;
    std::map<std::string, std::string> environment;
    if (way == kEnvironment)
        environment["KOLVEX_KSEF_TOKEN"] = token;
    Start(folder, std::move(args), environment, way == kStandardInput ? std::string(token) + "\n" : "");
}

Tool::Tool(const std::string& folder, std::vector<std::string> args,
           const std::map<std::string, std::string>& environment, const std::string& input)
{
    Start(folder, std::move(args), environment, input);
}

void Tool::Start(const std::string& folder, std::vector<std::string> args,
                 const std::map<std::string, std::string>& environment, const std::string& input)
{
    fOut = folder + "/out.txt";
    fErr = folder + "/err.txt";
    int in[2];
    if (pipe(in) != 0)
        return;
    fPid = fork();
    if (fPid == 0) {
        dup2(in[0], 0);
        close(in[1]);
        int out = open(fOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(fErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // Never the desktop's keyring: the secrets come the way the test says.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        for (const char* name : {"KOLVEX_KSEF_TOKEN", "KOLVEX_KSEF_KEY_PASSWORD", "KOLVEX_KSEF_NEW_KEY_PASSWORD"})
            unsetenv(name);
        for (const auto& variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        args.insert(args.begin(), std::string(KOLVEX_BINARY_DIR) + "/kolvex-ksef");
        ExecArgs(args);
    }
    close(in[0]);
    if (!input.empty()) {
        ssize_t written = write(in[1], input.data(), input.size());
        (void)written;
    }
    close(in[1]);
}

int Tool::Wait()
{
    for (int i = 0; i < 6000; i++) {
        int status = 0;
        if (waitpid(fPid, &status, WNOHANG) == fPid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(fPid, SIGKILL);
    waitpid(fPid, nullptr, 0);
    return -1;
}

std::string Tool::Backups(const std::string& folder)
{
    std::string all;
    if (DIR* dir = opendir((folder + "/backup").c_str())) {
        while (dirent* entry = readdir(dir))
            all += Slurp(folder + "/backup/" + entry->d_name);
        closedir(dir);
    }
    return all;
}
