/*
 * Keeps in-memory device-independent bitmaps in a process-wide set of live pointers, so that
 * deleting, sizing and stretching act only on bitmaps made here and not yet deleted.
 * createDibSection allocates the padded rows and registers the bitmap. Decoded and stretched
 * pictures pass through bitmapOfPixels, which makes a top-down 32-bit bitmap and copies the pixels
 * into it. The failNext flag makes the next createDibSection that passes its size checks return
 * null, and releaseAll deletes every live bitmap and clears that flag.
 */
#include "platform/tree/tree_bitmaps.h"

#include "platform/pixels.h"
#include "platform/system.h"

#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <utility>

namespace {

struct Store {
    std::set<ui::Bitmap*> live;
    bool failNext = false;
};

Store& store() {
    static Store bitmaps;
    return bitmaps;
}

// Pictures become top-down 32-bit bitmaps, the form every stretched bitmap
// takes too.
ui::BitmapHandle bitmapOfPixels(const PixelImage& image) {
    ui::BitmapInfo info;
    info.width = image.width;
    info.height = -image.height;
    info.bitsPerPixel = 32;
    uint8_t* bits = nullptr;
    ui::BitmapHandle bitmap = ui::createDibSection(info, bits);
    if (bitmap != nullptr)
        std::memcpy(bits, image.pixels.data(), image.pixels.size());
    return bitmap;
}

} // namespace

namespace ui {

BitmapHandle createDibSection(const BitmapInfo& info, uint8_t*& bits) {
    bits = nullptr;
    if (info.width <= 0 || info.height == 0)
        return nullptr;
    const int64_t rows = info.height < 0 ? -static_cast<int64_t>(info.height) : info.height;
    // The arithmetic is done in 64 bits so that width × bits cannot overflow. Each row is rounded
    // up to 4 bytes: width 10 at 24 bits needs 30 bytes and gets 32.
    const int64_t rowBytes = (static_cast<int64_t>(info.width) * info.bitsPerPixel + 31) / 32 * 4;
    // Anything over 2^31 bytes is refused before anything is allocated.
    if (rowBytes * rows > (int64_t{1} << 31))
        return nullptr;
    // Memory may run out for a large picture (failNext plays that part in
    // tests): no bitmap then, as the platform's own DIB sections fail, and
    // never the end of the program.
    if (std::exchange(store().failNext, false))
        return nullptr;
    std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap);
    // A failure of either the nothrow new or makeRoom gives null rather than an exception, and the
    // unique_ptr frees the record when makeRoom fails.
    if (!bitmap || !makeRoom(bitmap->bits, static_cast<size_t>(rowBytes * rows)))
        return nullptr;
    bitmap->info = info;
    store().live.insert(bitmap.get());
    bits = bitmap->bits.data();
    return bitmap.release();
}

void deleteBitmap(BitmapHandle bitmap) {
    // A handle missing from the live set, whether foreign or already deleted, is left alone, so
    // deleting twice frees once.
    if (bitmap != nullptr && store().live.erase(bitmap) != 0)
        delete bitmap;
}

bool bitmapSize(BitmapHandle bitmap, int& width, int& height) {
    if (!treeBitmaps::isLive(bitmap))
        return false;
    width = bitmap->info.width;
    // The height is reported positive whatever the row order.
    height = bitmap->info.height < 0 ? -bitmap->info.height : bitmap->info.height;
    return true;
}

BitmapHandle decodePicture(const uint8_t* bytes, size_t size) {
    PixelImage image;
    if (!decodePictureFile(bytes, size, image))
        return nullptr;
    return bitmapOfPixels(image);
}

BitmapHandle stretchBitmap(BitmapHandle source, int width, int height) {
    if (!treeBitmaps::isLive(source))
        return nullptr;
    PixelImage image;
    if (!resampleBitmap(source->info, source->bits.data(), width, height, image))
        return nullptr;
    return bitmapOfPixels(image);
}

} // namespace ui

namespace treeBitmaps {

bool isLive(ui::BitmapHandle bitmap) {
    return bitmap != nullptr && store().live.count(bitmap) != 0;
}
int liveCount() {
    return static_cast<int>(store().live.size());
}
void failNext() {
    store().failNext = true;
}

// Clearing failNext too keeps a pending failure from carrying over into the next test.
void releaseAll() {
    for (ui::Bitmap* bitmap : store().live)
        delete bitmap;
    store().live.clear();
    store().failNext = false;
}

} // namespace treeBitmaps
