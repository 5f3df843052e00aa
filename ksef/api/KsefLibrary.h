#pragma once

// A system library loaded when it is first needed rather than with the program, and the
// functions found in it. Loaded libraries stay until the program ends.
class KsefLibrary {
public:
    // The library by its soname, from the system's library folders as the linker would
    // have found it; null when it cannot be loaded.
    static void* Open(const char* soname);

    // Sets *into to the function name of library; false when it has none.
    template <typename Function> static bool Find(void* library, const char* name, Function* into)
    {
        *into = reinterpret_cast<Function>(Symbol(library, name));
        return *into != nullptr;
    }

private:
    static void* Symbol(void* library, const char* name);
};
