/*
 * Runs a Python script as a child process to issue each certificate, then collects what it prints.
 * The constructor makes a temporary folder, Make puts its files there under the given name, and
 * the destructor removes the folder, so the paths in a Made are good only while the object lives.
 */
#include "TestCertificates.h"

#include "tests/ksefapi/ExecArgs.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

const char* const TestCertificates::kPassword = "Hasło do klucza 1!";

TestCertificates::TestCertificates()
{
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array. On
    // failure the path names a folder that should not exist.
    char pattern[] = "/tmp/kolvex-certs-XXXXXX";
    fFolder = mkdtemp(pattern) ? pattern : "/nonexistent";
}

TestCertificates::~TestCertificates()
{
    std::system(("rm -rf '" + fFolder + "'").c_str());
}

TestCertificates::Made TestCertificates::Make(const std::string& name, const Recipe& recipe)
{
    const std::string prefix = fFolder + "/" + name;
    std::vector<std::string> args = {KOLVEX_PYTHON3,
                                     std::string(KOLVEX_SOURCE_DIR) + "/tests/ksefapi/standin/issue_certificate.py",
                                     "--ca-dir", CaDir(), "--out", prefix, "--type", recipe.type, "--key", recipe.key,
                                     "--from-days", std::to_string(recipe.fromDays), "--days", std::to_string(recipe.days)};
    if (!recipe.nip.empty())
        args.insert(args.end(), {"--nip", recipe.nip});
    if (!recipe.pesel.empty())
        args.insert(args.end(), {"--pesel", recipe.pesel});
    for (const std::string& nip : recipe.permits)
        args.insert(args.end(), {"--permit", nip});
    if (recipe.seal)
        args.push_back("--seal");
    if (recipe.selfSigned)
        args.push_back("--self-signed");
    if (recipe.unregistered)
        args.push_back("--unregistered");
    int out[2];
    Made made;
    if (pipe(out) != 0)
        return made;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        // The script gets the password through the environment, not among its arguments.
        setenv("ISSUE_PASSWORD", kPassword, 1);
        ExecArgs(args);
    }
    // Unless the parent closes its writing end, read never reports the end and the loop below
    // hangs.
    close(out[1]);
    std::string printed;
    char buffer[512];
    ssize_t got = 0;
    // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        printed.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "issue_certificate.py %s failed\n", name.c_str());
    nlohmann::json said = nlohmann::json::parse(printed, nullptr, false);
    if (said.is_object()) {
        made.serial = said.value("serial", "");
        made.fingerprint = said.value("fingerprint", "");
    }
    // The paths are filled in even when the script failed.
    made.crt = prefix + ".crt";
    made.der = prefix + ".der";
    made.key = prefix + ".key";
    made.p12 = prefix + ".p12";
    return made;
}
