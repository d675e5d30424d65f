/*
 * Brushes are heap records of a colour, kept in a process-wide set so that deleteBrush frees only
 * brushes made here and not yet deleted, and releaseAll frees whatever remains.
 */
#include "platform/tree/tree_brushes.h"

#include <set>

namespace {

std::set<ui::Brush*>& liveBrushes() {
    static std::set<ui::Brush*> brushes;
    return brushes;
}

} // namespace

namespace ui {

BrushHandle createSolidBrush(Colour colour) {
    auto* brush = new Brush{colour};
    liveBrushes().insert(brush);
    return brush;
}

Colour brushColour(BrushHandle brush) {
    // A null brush reads as colour 0.
    return brush ? brush->colour : 0;
}

// A brush made elsewhere, or already deleted, is left alone.
void deleteBrush(BrushHandle brush) {
    if (brush != nullptr && liveBrushes().erase(brush) != 0)
        delete brush;
}

} // namespace ui

namespace treeBrushes {

int liveCount() {
    return static_cast<int>(liveBrushes().size());
}

void releaseAll() {
    for (ui::Brush* brush : liveBrushes())
        delete brush;
    liveBrushes().clear();
}

} // namespace treeBrushes
