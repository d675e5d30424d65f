// The dialog manager's Tab for the backends that have none of the
// platform's own (the in-memory one and FLTK): the focus goes to the next
// child of the pane, in creation order, that is a tab stop and can be seen,
// round from the last to the first; Shift+Tab goes the other way.
#pragma once

namespace treeDialog {

// The index of the child of count that Tab reaches from current (-1 when
// the focus is on none of them), or -1 when no child takes the focus.
template <typename TakesFocus>
int nextTabStop(int count, int current, bool backward, TakesFocus takesFocus) {
    if (count <= 0)
        return -1;
    int index = current;
    for (int step = 0; step < count; ++step) {
        if (index < 0)
            index = backward ? count - 1 : 0;
        else
            index = backward ? (index + count - 1) % count : (index + 1) % count;
        if (takesFocus(index))
            return index;
    }
    return -1;
}

} // namespace treeDialog
