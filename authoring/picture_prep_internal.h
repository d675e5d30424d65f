// What the picture preparation shares with its JPEG reader and writer, of
// which the build takes one: libjpeg where the system has it
// (picture_prep_jpeg_libjpeg.cpp), stb_image and stb_image_write elsewhere
// (picture_prep_jpeg_stb.cpp).
#pragma once

#include "authoring/picture_prep.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels top-down, rows without padding: red, green, blue (3 channels) or
// red, green, blue, alpha (4).
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
};

// Packing reads pictures far beyond what the player shows (phones make
// photos of 200 megapixels), but not without bounds.
constexpr int maxPreparedSide = 65535;
constexpr int64_t maxPreparedPixels = int64_t{1} << 28;

// Whether width × height lies within the limits above.
inline bool withinPreparedLimits(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= maxPreparedSide && height <= maxPreparedSide &&
           width * height <= maxPreparedPixels;
}

// Decodes a JPEG file into 3 channels. With box > 0, a reader that can
// scale while decoding stops at the smallest scale whose size still covers
// the picture's fitted size in that box (the fit of a picture turned a
// quarter is the same fit turned); box 0 decodes the full size.
// storedWidth × storedHeight is the file's own size.
PrepareResult decodeJpeg(const uint8_t* bytes, size_t size, int box, Raster& image,
                         int& storedWidth, int& storedHeight);

// Encodes 3 channels as a baseline JPEG of that quality. False when no file
// could be written.
bool encodeJpeg(const Raster& image, int quality, std::vector<uint8_t>& file);
// The same with stb_image_write, whose one copy lives in picture_prep.cpp:
// the encoder of builds without libjpeg.
bool encodeJpegWithStb(const Raster& image, int quality, std::vector<uint8_t>& file);

// Decodes a JPEG (stb path only), PNG, GIF (its first frame) or BMP file
// into 4 channels with stb_image, within the limits above.
PrepareResult decodeWithStb(const uint8_t* bytes, size_t size, Raster& image);
