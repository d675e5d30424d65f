// Pictures of the quiz: found in the program's resources by identifier,
// decoded, and fitted into a box with their proportions kept.
#pragma once

#include "platform/ui.h"

#include <cstddef>
#include <cstdint>

// The box the quiz's pictures are shown in, question and answer pictures
// alike: the question pane's picture windows are at most this size, and the
// packer stores pictures fitted into it.
constexpr int pictureBoxSize = 260;

// A new bitmap fitted into boxWidth × boxHeight, owned by the caller, or
// null when the picture is missing or cannot be read. The picture is looked
// for as resource `type` first (JPEG, GIF or BMP for the platform's loader),
// then as a PNG file in the raw-data resource of the same identifier.
ui::BitmapHandle loadPicture(int id, const char* type, int boxWidth, int boxHeight);

// Answer pictures for the platform's loader (above scrambledPictureAbove)
// are stored with the two halves of every byte swapped; swapping again
// gives the file back. The packer stores them so, the player and the tools
// read them back with it.
void swapByteHalves(uint8_t* bytes, size_t size);

// The largest size of a width × height picture that fits the box with its
// proportions kept, sides truncated and at least one pixel; the packer
// stores pictures at this size. False for an empty picture or box.
bool fittedSize(int width, int height, int boxWidth, int boxHeight, int& fittedWidth,
                int& fittedHeight);

// The bitmap fitted into the box: a new bitmap holding it stretched to its
// fittedSize, or the bitmap itself when it already has that size. Takes
// bitmap over: a bitmap not returned is deleted, even when no new bitmap
// can be made (null then), and must not be used after the call.
ui::BitmapHandle fitBitmap(ui::BitmapHandle bitmap, int boxWidth, int boxHeight);
