/*
 * Wraps dlopen and dlsym; a failure comes back as null.
 */
#include "ksef/api/KsefLibrary.h"

#include <dlfcn.h>

void* KsefLibrary::Open(const char* soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* KsefLibrary::Symbol(void* library, const char* name)
{
    return dlsym(library, name);
}
