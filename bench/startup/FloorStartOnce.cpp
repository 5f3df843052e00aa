// startup_floor DATAFILE [--cold]: the floor of the start in a process of its own: a bare Qt
// window with three plain-model lists, each read with one query (ListFloor), shown until
// laid out, then the end. --cold as for kolvex_start_once.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/ListFloor.h"
#include "bench/support/PageCache.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_floor DATAFILE [--cold]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string path = argv[1];
    if (argc > 2 && std::strcmp(argv[2], "--cold") == 0)
        DropFromPageCache(path);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    ListFloor floor;
    floor.Load(path);
    return 0;
}
