/*
 * Holds pixels in a byte vector and carries them to and from a BMessage. Both constructors go
 * through Init(), which checks bounds and colour space and sizes the zeroed buffer; the archive
 * constructor then copies the stored bytes in. fStatus keeps the outcome, and Archive() writes
 * nothing unless it is B_OK.
 */
#include "platform/interface/BBitmap.h"

#include <cmath>
#include <cstring>

#include "platform/app/BMessage.h"

namespace {

const char kClassName[] = "BBitmap";
// Larger images are refused (also when an archive claims them).
constexpr int32 kMaxSide = 16384;
// A 16384 x 4096 image of 4-byte pixels reaches this exactly. The limit also keeps BitsLength()
// within int32.
constexpr int64 kMaxBytes = int64(256) << 20;

// Infinity equals its own floor, so the isfinite test is what rejects it.
bool IsWholeNumber(float v) { return std::isfinite(v) && v == std::floor(v); }

} // namespace

int32 BBitmap::BytesPerPixel(color_space space)
{
    switch (space) {
    case B_RGB16:
        return 2;
    case B_RGB32:
    case B_RGBA32:
        return 4;
    default:
        return 0;
    }
}

BBitmap::BBitmap(BRect bounds, color_space space) { fStatus = Init(bounds, space); }

BBitmap::BBitmap(const BMessage* archive)
{
    fStatus = B_BAD_DATA;
    const char* className = nullptr;
    BRect bounds;
    int32 space = 0;
    const void* bits = nullptr;
    ssize_t length = 0;
    if (archive == nullptr || archive->FindString("class", &className) != B_OK ||
        std::strcmp(className, kClassName) != 0 || archive->FindRect("bounds", &bounds) != B_OK ||
        archive->FindInt32("colorspace", &space) != B_OK ||
        archive->FindData("bits", B_RAW_TYPE, &bits, &length) != B_OK)
        return;
    // The length must be exactly what bounds and colour space call for; with fewer bytes the
    // memcpy below would read past the archive's data.
    if (Init(bounds, color_space(space)) != B_OK || length != ssize_t(fBits.size())) {
        *this = BBitmap(BRect(), B_NO_COLOR_SPACE);
        fStatus = B_BAD_DATA;
        return;
    }
    std::memcpy(fBits.data(), bits, fBits.size());
    fStatus = B_OK;
}

BBitmap::~BBitmap() = default;

// On failure fBounds and fSpace keep the rejected values, while the buffer is empty and
// fBytesPerRow is 0, which is what Width() and Height() test.
status_t BBitmap::Init(BRect bounds, color_space space)
{
    fBounds = bounds;
    fSpace = space;
    fBytesPerRow = 0;
    fBits.clear();
    int32 pixelBytes = BytesPerPixel(space);
    if (pixelBytes == 0 || !IsWholeNumber(bounds.left) || !IsWholeNumber(bounds.top) ||
        !IsWholeNumber(bounds.right) || !IsWholeNumber(bounds.bottom) || !bounds.IsValid())
        return B_BAD_VALUE;
    // Computed in double so that huge bounds meet the limit below before any conversion to an
    // integer.
    double width = double(bounds.right) - bounds.left + 1;
    double height = double(bounds.bottom) - bounds.top + 1;
    if (width > kMaxSide || height > kMaxSide)
        return B_BAD_VALUE;
    // Rounds up to a multiple of 4: 3 pixels of B_RGB16 take 6 bytes, and (6 + 3) & ~3 = 8.
    int64 rowBytes = (int64(width) * pixelBytes + 3) & ~int64(3);
    if (rowBytes * int64(height) > kMaxBytes)
        return B_NO_MEMORY;
    fBytesPerRow = int32(rowBytes);
    fBits.assign(size_t(rowBytes * int64(height)), 0);
    return B_OK;
}

int32 BBitmap::Width() const { return fBytesPerRow == 0 ? 0 : int32(fBounds.Width()) + 1; }

int32 BBitmap::Height() const { return fBytesPerRow == 0 ? 0 : int32(fBounds.Height()) + 1; }

BBitmap* BBitmap::Instantiate(const BMessage* archive)
{
    const char* className = nullptr;
    if (archive == nullptr || archive->FindString("class", &className) != B_OK ||
        std::strcmp(className, kClassName) != 0)
        return nullptr;
    return new BBitmap(archive);
}

status_t BBitmap::Archive(BMessage* archive) const
{
    if (archive == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // The first failing Add ends the work, so archive may then hold only some of the fields.
    status_t status = archive->AddString("class", kClassName);
    if (status == B_OK)
        status = archive->AddRect("bounds", fBounds);
    if (status == B_OK)
        status = archive->AddInt32("colorspace", int32(fSpace));
    if (status == B_OK)
        status = archive->AddData("bits", B_RAW_TYPE, fBits.data(), ssize_t(fBits.size()));
    return status;
}
