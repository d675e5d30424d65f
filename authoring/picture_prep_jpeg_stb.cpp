// The JPEG reader and writer of builds without libjpeg (the Windows build
// of the tool): stb_image reads the whole picture, within packing's limits,
// since it cannot scale while decoding, and stb_image_write writes it.
#include "authoring/picture_prep_internal.h"

#include <new>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

struct WrittenFile {
    std::vector<uint8_t>* bytes;
    bool failed;
};

void appendWritten(void* context, void* data, int size) {
    WrittenFile& file = *static_cast<WrittenFile*>(context);
    if (file.failed || size <= 0)
        return;
    try {
        const uint8_t* from = static_cast<const uint8_t*>(data);
        file.bytes->insert(file.bytes->end(), from, from + size);
    } catch (const std::bad_alloc&) {
        file.failed = true;
    }
}

} // namespace

PrepareResult decodeJpeg(const uint8_t* bytes, size_t size, int, bool, Raster& image,
                         int& storedWidth, int& storedHeight) {
    storedWidth = storedHeight = 0;
    const PrepareResult result = decodeWithStb(bytes, size, image);
    if (result != PrepareResult::Ok)
        return result;
    // A JPEG has no transparency: the fourth channel goes, in place.
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i * 3 + c] = image.pixels[i * 4 + c];
    }
    image.pixels.resize(count * 3);
    image.channels = 3;
    storedWidth = image.width;
    storedHeight = image.height;
    return PrepareResult::Ok;
}

bool encodeJpeg(const Raster& image, int quality, std::vector<uint8_t>& file) {
    file.clear();
    if (image.channels != 3 || image.width <= 0 || image.height <= 0)
        return false;
    WrittenFile written{&file, false};
    return stbi_write_jpg_to_func(appendWritten, &written, image.width, image.height, 3,
                                  image.pixels.data(), quality) &&
           !written.failed;
}
