// The in-memory windowing backend: windows are records, events are calls,
// and nothing is drawn. Tests drive the whole shell through it and read back
// what a person would see: texts, places, styles, fonts and visibility.
// Top-level windows have the frame, and scrolling panes the scroll bars, of
// platform/tree/window_tree.h.
#pragma once

#include "platform/ui.h"

#include <string>
#include <utility>
#include <vector>

namespace memory {

struct MessageRecord {
    std::string text;
    std::string caption;
    ui::MessageIcon icon;
    bool yesNo = false;       // asked with askYesNo
    bool windowShown = false; // some top-level window was visible then
};

// Ends every window, silently as at the end of a process, and forgets classes, messages, links,
// posted events and fonts, brushes and bitmaps still alive, and the media host's players
// (memory_clip.h). Tests call it between cases.
void reset();

const std::vector<MessageRecord>& messages();
// What askYesNo answers from now on (Yes until told otherwise).
void answerQuestionsWith(bool yes);
const std::vector<std::string>& openedLinks();

// The saves of the progress file the shell told of, in order.
struct SaveRecord {
    std::string path;
    ui::SaveReason reason;
};
const std::vector<SaveRecord>& progressSaves();
// Whether progressSaved says the saves are kept from now on (true until
// told otherwise): false plays a platform that could not keep them.
void keepProgressSaves(bool keep);

// The role and name control was given for assistive technologies; false
// when it was given none.
bool accessibleNameOf(ui::WindowHandle control, ui::AccessibleRole& role, std::string& name);

// Objects created and not yet deleted.
int liveFonts();
int liveBrushes();
int liveBitmaps();

// Makes the next registerWindowClass fail.
void failNextRegistration();
// Makes the next bitmap creation fail, as when memory runs out.
void failNextBitmap();
void setDesktop(const ui::Rect& desktop);

// The posted events not yet dispatched that are addressed to window (a
// quit is addressed to none: null), and dispatching them (as the message
// loop would) until none is left or a quit arrives. Returns the number run.
std::vector<ui::Event> postedTo(ui::WindowHandle window);
int dispatchPosted();

// What a control is made of.
ui::ControlKind kindOf(ui::WindowHandle window);
uint32_t styleOf(ui::WindowHandle window);
ui::FontHandle fontOf(ui::WindowHandle window);
// Place relative to the parent's client area: left, top, right, bottom.
ui::Rect placementOf(ui::WindowHandle window);
int editLimitOf(ui::WindowHandle window);
// The selected part of an edit's text: from, to.
std::pair<int, int> selectionOf(ui::WindowHandle edit);
bool hasHandCursor(ui::WindowHandle window);
// The icon resource a button shows (setButtonIcon), 0 for none.
int buttonIconOf(ui::WindowHandle button);
ui::StockIcon largeIconOf(ui::WindowHandle window);
int templateOf(ui::WindowHandle pane);
// The children of parent in creation order; stackingOf lists them from the
// topmost down: a child made later lies below the older ones, and one
// placed with moveWindow or raised comes above them all.
std::vector<ui::WindowHandle> childrenOf(ui::WindowHandle parent);
std::vector<ui::WindowHandle> stackingOf(ui::WindowHandle parent);
std::vector<ui::WindowHandle> topLevelWindows();
bool isLive(ui::WindowHandle window);

// Tab (or Shift+Tab) pressed and released while the focus is in pane, as
// the dialog keyboard handling of the message loop takes it: the focus
// moves to the next tab stop, which then receives the key's release.
void pressTab(ui::WindowHandle pane, bool backward = false);

// Ticks or clears a check box, as the user's click does before the box
// tells its parent.
void setChecked(ui::WindowHandle checkBox, bool checked);

// The record a font was made from; stock font: isStockFont.
ui::LogicalFont logicalFontOf(ui::FontHandle font);
bool isStockFont(ui::FontHandle font);

uint8_t* bitmapBits(ui::BitmapHandle bitmap);
ui::BitmapInfo bitmapInfoOf(ui::BitmapHandle bitmap);

// Asks window's parent for the colours of window, as painting it would.
// Returns false when the parent leaves the platform's defaults.
bool colourOf(ui::WindowHandle window, ui::ColourReply& reply);

} // namespace memory
