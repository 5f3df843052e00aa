/*
 * Sets the program's window icon from bitmaps archived in its resources. IconImage() loads and
 * unpacks one resource, and InstallApplicationIcon() gathers the results into one QIcon. It
 * creates pixmaps, so the Qt application object must exist before the call.
 */
#include "platform/qt/ApplicationIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <memory>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBitmap.h"
#include "platform/storage/BResources.h"

namespace {

// The bitmap of one icon resource as an image, or a null image.
QImage IconImage(type_code type)
{
    size_t size = 0;
    const void* bytes = BApplication::AppResources()->LoadResource(type, "window", &size);
    BMessage archive;
    // The null test comes first, so Unflatten() runs only on a resource that was found.
    if (bytes == nullptr || archive.Unflatten(static_cast<const char*>(bytes), ssize_t(size)) != B_OK)
        return QImage();
    std::unique_ptr<BBitmap> bitmap(BBitmap::Instantiate(&archive));
    if (!bitmap || bitmap->InitCheck() != B_OK || bitmap->ColorSpace() != B_RGBA32)
        return QImage();
    // B, G, R, A bytes are ARGB32 on a little-endian machine.
    QImage image(static_cast<const uchar*>(bitmap->Bits()), bitmap->Width(), bitmap->Height(),
                 bitmap->BytesPerRow(), QImage::Format_ARGB32);
    // The image above only borrows the bitmap's memory, which is freed on return, so a deep copy
    // is handed out.
    return image.copy();
}

} // namespace

void InstallApplicationIcon()
{
    QIcon icon;
    for (type_code type : {type_code('ICON'), type_code('MICN')}) {
        QImage image = IconImage(type);
        // A missing or unusable resource is skipped, and the other one can still supply the icon.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    // With neither resource usable, the icon Qt already has is left alone.
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}
