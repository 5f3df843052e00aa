#include <cstdio>

#include "app/CKolvex.h"

int main()
{
    CKolvex* application = new CKolvex();
    application->Run();
    delete application; // closes every window, and with them the data file
    std::fflush(stdout);
    return 0;
}
