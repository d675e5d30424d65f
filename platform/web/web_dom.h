// The page's side of the web backend (web_dom.js): every call that makes,
// changes or reads an element. An element is named by the address of the
// window it mirrors, so the page never needs an identifier of the shell's,
// which repeat (number and question labels).
#pragma once

#include <cstdint>

extern "C" {

// Kinds of element, as web_dom.js makes them.
enum WebElementKind {
    webMain = 0,
    webPane = 1,
    webLabel = 2,
    webEdit = 3,
    webButton = 4,
    webCheckBox = 5,
    webPicture = 6,
};

// A new element for window, last in parent's (0: the document's body).
// controlId is written as an attribute, for tests and styles only.
void webCreateElement(uintptr_t window, uintptr_t parent, int kind, int controlId);
void webRemoveElement(uintptr_t window);
void webPlaceElement(uintptr_t window, int x, int y, int width, int height);
void webShowElement(uintptr_t window, int visible);
// Above the element's siblings where they overlap; its place among them
// stays.
void webRaiseElement(uintptr_t window);
// The element moved after its siblings, in the order Tab and a screen
// reader follow; it keeps the focus if it has it.
void webPutElementLast(uintptr_t window);
// The text a label or button shows, the value of an edit (UTF-8).
void webSetElementText(uintptr_t window, const char* utf8);
// The value of an edit, as the user left it: at most capacity - 1 bytes of
// UTF-8 and a zero. Returns the bytes written.
int webElementValue(uintptr_t window, char* buffer, int capacity);
void webSetEditLimit(uintptr_t window, int characters);
void webSetEditSelection(uintptr_t window, int from, int to);
void webSetReadOnly(uintptr_t window, int readOnly);
// A label's text: 0 left, 1 centred, 2 right; one line centred from top to
// bottom, or lines from the top.
void webSetAlignment(uintptr_t window, int alignment, int middle);
// A one-pixel black border drawn over the element's outer pixels.
void webSetBorder(uintptr_t window);
// A picture's pixels, rows from the top, red, green, blue and opacity; null
// clears it. The picture is centred in the element, one pixel to one CSS
// pixel.
void webDrawPicture(uintptr_t window, const uint8_t* rgba, int width, int height);
// Colours as 0xRRGGBB; -1 leaves the element's own, webTransparent shows
// the parent's through it.
enum { webTransparent = -2 };
void webSetElementColours(uintptr_t window, int background, int text);
void webSetElementFont(uintptr_t window, int pixels, int bold, int italic, int underline);
void webSetHandCursor(uintptr_t window);
void webFocusElement(uintptr_t window);
// Whether Tab stops at the element, in its order on the page.
void webSetTabStop(uintptr_t window, int stop);
// A label that reports clicks becomes a link: the keyboard reaches it, and
// Enter clicks it.
void webMakeLink(uintptr_t window);
// Opens the address text (UTF-8) in a new tab, unless it would run or read
// anything in the page's place: only web and mail addresses open.
void webOpenLink(const char* utf8);
void webSetChecked(uintptr_t window, int checked);
void webSetAccessibleName(uintptr_t window, const char* role, const char* utf8);
// A pane's scroll bar, drawn along its right (vertical) or bottom edge
// inside its border, length pixels long (both: the pane has both bars, and
// the corner between them belongs to neither); one that cannot scroll
// shows disabled.
void webSetScrollBar(uintptr_t window, int vertical, int minimum, int maximum, int page,
                     int position, int length, int both);
// Reports focus moves and viewport sizes from now on.
void webListenToPage();
void webSetDocumentTitle(const char* utf8);
void webViewportSize(int* width, int* height);
// Marks the page's timeline ("zorbe-running") where start-up has built
// every window and the message loop runs: what a page's start-up is timed
// to, from its navigation.
void webMarkRunning();
// Calls webRunPosted once the page's current event has been handled.
void webScheduleDispatch();
}
