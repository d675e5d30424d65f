// The JPEG reader and writer of builds without libjpeg (the Windows build
// of the tool): stb_image reads the whole picture, within packing's limits,
// since it cannot scale while decoding, and stb_image_write writes it.
#include "authoring/picture_prep_internal.h"

PrepareResult decodeJpeg(const uint8_t* bytes, size_t size, int, Raster& image, int& storedWidth,
                         int& storedHeight) {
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
    return encodeJpegWithStb(image, quality, file);
}
