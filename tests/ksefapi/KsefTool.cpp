#include "KsefTool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "StandIn.h"

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Tool::Tool(const std::string& folder, std::vector<std::string> args, TokenWay way, const char* token)
    : fOut(folder + "/out.txt"), fErr(folder + "/err.txt")
{
    if (token == nullptr)
        token = StandIn::kToken;
    int input[2];
    if (pipe(input) != 0)
        return;
    fPid = fork();
    if (fPid == 0) {
        dup2(input[0], 0);
        close(input[1]);
        int out = open(fOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(fErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // Never the desktop's keyring: the token comes the way the test says.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        if (way == kEnvironment)
            setenv("KOLVEX_KSEF_TOKEN", token, 1);
        else
            unsetenv("KOLVEX_KSEF_TOKEN");
        args.insert(args.begin(), std::string(KOLVEX_BINARY_DIR) + "/kolvex-ksef");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(input[0]);
    if (way == kStandardInput) {
        std::string line = std::string(token) + "\n";
        ssize_t written = write(input[1], line.data(), line.size());
        (void)written;
    }
    close(input[1]);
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
