// Scroll bars for the backends that keep their own (the in-memory one and
// FLTK), by the platform's rules: the page never exceeds the range, and the
// position stays between the minimum and maximum - page + 1.
#pragma once

#include "platform/ui.h"

#include <algorithm>

namespace treeScroll {

// The furthest position the bar takes, never below its minimum.
inline int highestPosition(const ui::ScrollInfo& info) {
    return std::max(info.minimum, info.maximum - std::max(info.page - 1, 0));
}

inline void setRange(ui::ScrollInfo& info, int minimum, int maximum, int page) {
    info.minimum = minimum;
    info.maximum = maximum;
    info.page = std::max(0, std::min(page, maximum - minimum + 1));
    info.position = std::clamp(info.position, info.minimum, highestPosition(info));
}

// Returns the position the bar holds.
inline int setPosition(ui::ScrollInfo& info, int position) {
    info.position = std::clamp(position, info.minimum, highestPosition(info));
    return info.position;
}

} // namespace treeScroll
