#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

// The resources compiled into the executable (see kolvex_add_resource in
// cmake/KolvexResources.cmake), looked up by type code and name.
class BResources {
public:
    BResources() = default;

    // The resource's bytes (valid for the program's lifetime) and their number, or
    // null (and *outSize 0) when there is no such resource.
    const void* LoadResource(type_code type, const char* name, size_t* outSize) const;
    bool HasResource(type_code type, const char* name) const;

    // Called by the generated sources at static initialisation. The bytes must stay
    // valid for the program's lifetime. A second resource with the same type and
    // name replaces the first.
    static bool AddCompiledResource(type_code type, const char* name, const void* data,
                                    size_t size);
};
