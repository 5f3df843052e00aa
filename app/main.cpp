#include "app/CKolvex.h"

int main()
{
    CKolvex* application = new CKolvex();
    application->Run();
    delete application;
    return 0;
}
