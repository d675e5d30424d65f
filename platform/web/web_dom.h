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
};

// A new element for window, last in parent's (0: the document's body).
// controlId is written as an attribute, for tests and styles only.
void webCreateElement(uintptr_t window, uintptr_t parent, int kind, int controlId);
void webRemoveElement(uintptr_t window);
void webPlaceElement(uintptr_t window, int x, int y, int width, int height);
void webShowElement(uintptr_t window, int visible);
void webRaiseElement(uintptr_t window);
// The text a label or button shows, the value of an edit (UTF-8).
void webSetElementText(uintptr_t window, const char* utf8);
// The value of an edit, as the user left it: at most capacity - 1 bytes of
// UTF-8 and a zero. Returns the bytes written.
int webElementValue(uintptr_t window, char* buffer, int capacity);
void webSetEditLimit(uintptr_t window, int characters);
void webSetEditSelection(uintptr_t window, int from, int to);
void webSetReadOnly(uintptr_t window, int readOnly);
void webSetAlignment(uintptr_t window, int alignment); // 0 left, 1 centre, 2 right
// Colours as 0xRRGGBB; -1 leaves the element's own.
void webSetElementColours(uintptr_t window, int background, int text);
void webSetElementFont(uintptr_t window, int pixels, int weight, int italic, int underline,
                       const char* face);
void webSetHandCursor(uintptr_t window);
void webFocusElement(uintptr_t window);
void webSetChecked(uintptr_t window, int checked);
void webSetAccessibleName(uintptr_t window, const char* role, const char* utf8);
// Reports focus moves and viewport sizes from now on.
void webListenToPage();
void webSetDocumentTitle(const char* utf8);
void webViewportSize(int* width, int* height);
// Calls webRunPosted once the page's current event has been handled.
void webScheduleDispatch();
void webLog(const char* utf8);
}
