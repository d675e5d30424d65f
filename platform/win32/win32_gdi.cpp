// The system's drawing objects behind the seam's fonts, brushes and
// device-independent bitmaps.
#include "platform/win32/win32_internal.h"

#include <climits>
#include <cstring>

namespace {

using namespace win32;

} // namespace

namespace ui {

// Only height, weight, italic and underline are set from the seam's font; every other field of the
// record stays zero, which leaves those choices to the system. The result is null when the system
// cannot make the font.
FontHandle createFont(const LogicalFont& font) {
    LOGFONTA record = {};
    record.lfHeight = font.height;
    record.lfWeight = font.weight;
    record.lfItalic = font.italic ? TRUE : FALSE;
    record.lfUnderline = font.underline ? TRUE : FALSE;
    static_assert(sizeof record.lfFaceName == sizeof font.faceName);
    std::memcpy(record.lfFaceName, font.faceName, sizeof record.lfFaceName);
    // The face name is copied whole and its last byte forced to the terminator, so a name that
    // fills the buffer is cut short rather than read past its end.
    record.lfFaceName[sizeof record.lfFaceName - 1] = '\0';
    return reinterpret_cast<FontHandle>(CreateFontIndirectA(&record));
}

FontHandle stockGuiFont() {
    return reinterpret_cast<FontHandle>(GetStockObject(DEFAULT_GUI_FONT));
}

void setFont(WindowHandle window, FontHandle font, bool redraw) {
    if (isWindow(window))
        SendMessageA(hwndOf(window), WM_SETFONT, reinterpret_cast<WPARAM>(hfontOf(font)),
                     redraw ? TRUE : FALSE);
}

BrushHandle createSolidBrush(Colour colour) {
    return reinterpret_cast<BrushHandle>(CreateSolidBrush(colour));
}

// Gives 0 for a null brush or one the system cannot describe, which is the same value as black.
Colour brushColour(BrushHandle brush) {
    LOGBRUSH record = {};
    if (brush == nullptr || GetObjectA(hbrushOf(brush), sizeof record, &record) == 0)
        return 0;
    return record.lbColor;
}

// Stock objects ignore deletion, so the stock font needs no exception.
void deleteFont(FontHandle font) {
    if (font != nullptr)
        DeleteObject(hfontOf(font));
}

void deleteBrush(BrushHandle brush) {
    if (brush != nullptr)
        DeleteObject(hbrushOf(brush));
}

// --- Bitmaps ----------------------------------------------------------------

BitmapHandle createDibSection(const BitmapInfo& info, uint8_t*& bits) {
    // Cleared first so that the caller sees null bits on every failure path.
    bits = nullptr;
    const int depth = info.bitsPerPixel;
    // A negative height asks for rows stored top-down; INT_MIN is refused because its negation
    // overflows an int.
    if (info.width <= 0 || info.height == 0 || info.height == INT_MIN ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
        return nullptr;
    const int64_t rows = info.height < 0 ? -static_cast<int64_t>(info.height) : info.height;
    // Rows are padded to a multiple of 32 bits: a width of 10 at 24 bits gives (240 + 31) / 32 * 4
    // = 32 bytes a row.
    const int64_t rowBytes = (static_cast<int64_t>(info.width) * depth + 31) / 32 * 4;
    if (rowBytes * rows > INT_MAX)
        return nullptr;
    // The header and a full colour table, as the system reads them.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } record = {};
    // Depths of 8 bits or fewer take a full table (1 bit gives 2 colours, 4 give 16, 8 give 256);
    // 24 and 32 bits take none, so nothing is copied below.
    const int colourCount = depth <= 8 ? 1 << depth : 0;
    record.header.biSize = sizeof record.header;
    record.header.biWidth = info.width;
    record.header.biHeight = info.height;
    record.header.biPlanes = 1;
    record.header.biBitCount = static_cast<WORD>(depth);
    record.header.biCompression = BI_RGB;
    record.header.biClrUsed = static_cast<DWORD>(colourCount);
    static_assert(sizeof(RGBQUAD) == sizeof info.colours[0]);
    std::memcpy(record.colours, info.colours, sizeof(RGBQUAD) * colourCount);
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&record),
                                      DIB_RGB_COLORS, &pixels, nullptr, 0);
    // A bitmap made without a pixel pointer is deleted so that no handle is left behind.
    if (bitmap == nullptr || pixels == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return nullptr;
    }
    bits = static_cast<uint8_t*>(pixels);
    return reinterpret_cast<BitmapHandle>(bitmap);
}

void deleteBitmap(BitmapHandle bitmap) {
    if (bitmap != nullptr)
        DeleteObject(hbitmapOf(bitmap));
}

bool bitmapSize(BitmapHandle bitmap, int& width, int& height) {
    BITMAP record = {};
    if (bitmap == nullptr || GetObjectA(hbitmapOf(bitmap), sizeof record, &record) == 0)
        return false;
    width = record.bmWidth;
    // Top-down bitmaps report a negative height; the caller always gets rows as a positive count.
    height = record.bmHeight < 0 ? -record.bmHeight : record.bmHeight;
    return true;
}

} // namespace ui
