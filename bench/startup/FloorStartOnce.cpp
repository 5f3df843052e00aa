// startup_floor DATAFILE [--cold]: the floor of the start in a process of its own: a bare Qt
// window with three plain-model lists, each read with one query (ListFloor), shown until
// laid out, then the end. --cold as for kolvex_start_once.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/ListFloor.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_floor DATAFILE [--cold]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string path = argv[1];
    if (argc > 2 && std::strcmp(argv[2], "--cold") == 0) {
        for (const char* suffix : {"", "-wal"}) {
            const int fd = open((path + suffix).c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            fdatasync(fd);
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            close(fd);
        }
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    ListFloor floor;
    floor.Load(path);
    return 0;
}
