#pragma once
#include <vector>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BRect.h"
#include "platform/interface/GraphicsDefs.h"

class BMessage;

// An image in memory: B_RGB16 (5-6-5), B_RGB32 or B_RGBA32 pixels, rows padded to a
// multiple of 4 bytes. Archived into a BMessage as the fields "class" ("BBitmap"),
// "bounds" (rect), "colorspace" (int32) and "bits" (raw bytes).
class BBitmap {
public:
    // A zeroed bitmap covering bounds (inclusive: (0,0)-(47,45) is 48 x 46 pixels).
    BBitmap(BRect bounds, color_space space);
    // From an archive; InitCheck() says B_BAD_DATA when it is damaged or not a bitmap.
    explicit BBitmap(const BMessage* archive);
    BBitmap(const BBitmap& other) = default;
    BBitmap& operator=(const BBitmap& other) = default;
    ~BBitmap();

    // A new bitmap from the archive, or null when it does not hold a bitmap (no
    // "class" field "BBitmap"). The result may still fail InitCheck.
    static BBitmap* Instantiate(const BMessage* archive);
    // Adds the fields above to archive.
    status_t Archive(BMessage* archive) const;

    // B_OK, B_BAD_VALUE (bad bounds or colour space), B_BAD_DATA (damaged archive).
    status_t InitCheck() const { return fStatus; }
    BRect Bounds() const { return fBounds; }
    color_space ColorSpace() const { return fSpace; }
    void* Bits() { return fBits.data(); }
    const void* Bits() const { return fBits.data(); }
    int32 BitsLength() const { return int32(fBits.size()); }
    int32 BytesPerRow() const { return fBytesPerRow; }
    int32 Width() const;  // in pixels
    int32 Height() const; // in pixels

    // Bytes per pixel of a supported colour space, else 0.
    static int32 BytesPerPixel(color_space space);

private:
    status_t Init(BRect bounds, color_space space);

    status_t fStatus = B_NO_INIT;
    BRect fBounds;
    color_space fSpace = B_NO_COLOR_SPACE;
    int32 fBytesPerRow = 0;
    std::vector<uint8> fBits;
};
