/*
 * Keeps one program-wide map from a type code and name to a pointer and a byte count; static
 * registration fills it and the lookups read it. The bytes are not copied: the pointer registered
 * is the pointer handed out.
 */
#include "platform/storage/BResources.h"

#include <map>
#include <utility>

namespace {

struct Blob {
    const void* data;
    size_t size;
};

// Function-local so that registrations from other translation units' static
// initialisers find it constructed.
std::map<std::pair<type_code, std::string>, Blob>& Registry()
{
    static std::map<std::pair<type_code, std::string>, Blob> registry;
    return registry;
}

} // namespace

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize) const
{
    if (outSize != nullptr)
        *outSize = 0;
    // Checked before the key is built, because a std::string cannot be made from a null pointer.
    if (name == nullptr)
        return nullptr;
    auto it = Registry().find({type, name});
    if (it == Registry().end())
        return nullptr;
    if (outSize != nullptr)
        *outSize = it->second.size;
    return it->second.data;
}

bool BResources::HasResource(type_code type, const char* name) const
{
    return name != nullptr && Registry().count({type, name}) != 0;
}

bool BResources::AddCompiledResource(type_code type, const char* name, const void* data,
                                     size_t size)
{
    // A null pointer is accepted with size 0. LoadResource then answers null and 0, as for an
    // unknown name; HasResource still tells the two apart.
    if (name == nullptr || (data == nullptr && size > 0))
        return false;
    Registry()[{type, name}] = Blob{data, size};
    return true;
}
