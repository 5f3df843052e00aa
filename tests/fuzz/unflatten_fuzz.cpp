// Unflattening arbitrary bytes (resources are fed to it) must never crash or read
// out of bounds; whatever it accepts must flatten back to the very same bytes, and
// its nested messages and bitmap archives must be readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/interface/BBitmap.h"

namespace {

void Walk(const BMessage& message, int depth)
{
    std::unique_ptr<BBitmap> bitmap(BBitmap::Instantiate(&message));
    if (bitmap != nullptr && bitmap->InitCheck() == B_OK && bitmap->BitsLength() <= 0)
        std::abort();
    BMessage nested;
    for (int32 i = 0; message.FindMessage("m", i, &nested) == B_OK; i++) {
        if (depth > BMessage::kMaxNesting)
            std::abort();
        Walk(nested, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage message;
    const char* bytes = reinterpret_cast<const char*>(data);
    if (message.Unflatten(bytes, ssize_t(size)) != B_OK) {
        if (!message.IsEmpty() || message.what != 0)
            std::abort(); // a refusal leaves the message empty
        return 0;
    }
    if (message.Flatten() != std::string(bytes, size))
        std::abort();
    Walk(message, 0);
    return 0;
}
