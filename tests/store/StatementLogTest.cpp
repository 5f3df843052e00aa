// The statement log: buffered, yet every line reaches the file soon after the program goes
// quiet, on a flush and at a normal exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "DataFileFixture.h"
#include "store/dbLog.h"
#include "store/dbSQL.h"

extern char** environ;

namespace {

using StatementLog = DataFileFixture;

// Points standard output's file descriptor at a new file without flushing the stream
// afterwards, so that what the stream writes on its own can be watched.
class RawStdoutFile {
public:
    explicit RawStdoutFile(const std::string& path) : fPath(path)
    {
        std::fflush(stdout);
        fSaved = dup(STDOUT_FILENO);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        ::close(file);
    }
    ~RawStdoutFile()
    {
        std::fflush(stdout);
        dup2(fSaved, STDOUT_FILENO);
        ::close(fSaved);
    }
    RawStdoutFile(const RawStdoutFile&) = delete;
    RawStdoutFile& operator=(const RawStdoutFile&) = delete;

    std::string Written() const
    {
        std::string text;
        if (std::FILE* in = std::fopen(fPath.c_str(), "r")) {
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                text.append(buffer, got);
            std::fclose(in);
        }
        return text;
    }

private:
    std::string fPath;
    int fSaved;
};

// Waits up to `seconds` for `line` to appear in what `file` holds.
bool Appears(const RawStdoutFile& file, const std::string& line, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (file.Written().find(line) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(StatementLog, LinesReachTheFileOnAFlushAndOnTheirOwnOnceTheProgramIsQuiet)
{
    dbSQL db;
    RawStdoutFile out(fFolder.File("log.txt"));
    db.fetch_row("SELECT ile FROM dni WHERE id=1");
    const std::string first = "SQL fetch_row Query: SELECT ile FROM dni WHERE id=1\n";
    dbLog::Flush();
    EXPECT_NE(out.Written().find(first), std::string::npos);

    db.fetch_row("SELECT ile FROM dni WHERE id=2");
    std::fflush(stdout); // what a clean end elsewhere in the program may call
    EXPECT_NE(out.Written().find("dni WHERE id=2\n"), std::string::npos);

    // No flush: the line is written within about a second while nothing else happens.
    db.fetch_row("SELECT ile FROM dni WHERE id=3");
    EXPECT_TRUE(Appears(out, "SQL fetch_row Query: SELECT ile FROM dni WHERE id=3\n", 5.0));
}

TEST_F(StatementLog, EveryLineIsWrittenWhenTheProgramEndsNormally)
{
    const std::string log = fFolder.File("helper.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = KOLVEX_LOG_HELPER, path = fDataFile, count = "5000";
    char* argv[] = {program.data(), path.data(), count.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::FILE* in = std::fopen(log.c_str(), "r");
    ASSERT_NE(in, nullptr);
    char line[256];
    int lines = 0;
    std::string last;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        lines++;
        last = line;
    }
    std::fclose(in);
    EXPECT_EQ(lines, 5000);
    EXPECT_EQ(last, "SQL fetch_row Query: SELECT ile FROM dni WHERE id=5\n");
}

} // namespace
