#pragma once
#include <unistd.h>

#include <string>
#include <vector>

// In a child after fork(): runs args[0] with args, or ends the child with 127.
[[noreturn]] inline void ExecArgs(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}
