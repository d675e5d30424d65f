// The page's side of the web backend: the elements that mirror the shared
// window tree (web_dom.h), and the user's acts on them handed to the
// backend's exported entry points (web_events.cpp).
mergeInto(LibraryManager.library, {
    $webDom__deps: ['$webDialog'],
    $webDom: {
        // The library's objects are written into the program as literals:
        // plain objects only (a Map would arrive empty and without methods).
        elements: {}, // window address -> element; each element's zorbeWindow says back
        dispatchScheduled: false,
        // Every entry of the page into the program, the page's events as its
        // timers, goes through here. While a message box waits for its
        // answer the program is inside it: entries are held, and run in
        // order once it is answered (0 is returned for them meanwhile).
        enter: function (entry) {
            if (webDialog.waiting) {
                webDialog.held.push(entry);
                return 0;
            }
            return entry();
        },
        css: function (colour) {
            return '#' + (colour >>> 0).toString(16).padStart(6, '0');
        },
        // What the page reports of an element: keys by their virtual-key
        // codes (the browser's keyCode keeps the desktop's values for the
        // keys the shell reads), edits by their new value, clicks.
        listen: function (element, handle) {
            element.addEventListener('keydown', function (e) {
                var key = e.keyCode, alt = e.altKey ? 1 : 0;
                if (webDom.enter(function () { return _webKeyDown(handle, key, alt); }))
                    e.preventDefault();
            });
            element.addEventListener('keyup', function (e) {
                var key = e.keyCode;
                if (webDom.enter(function () { return _webKeyUp(handle, key); }))
                    e.preventDefault();
            });
            element.addEventListener('input', function () {
                webDom.enter(function () { return _webEdited(handle); });
            });
            element.addEventListener('click', function () {
                webDom.enter(function () { return _webClicked(handle); });
            });
        },
    },

    webCreateElement__deps: ['$webDom'],
    webCreateElement: function (handle, parent, kind, controlId) {
        var tag = ['div', 'div', 'div', 'input', 'button', 'input'][kind];
        var e = document.createElement(tag);
        e.className = ['zw-main', 'zw zw-pane', 'zw zw-label', 'zw zw-edit', 'zw zw-button',
                       'zw zw-check'][kind];
        if (kind == 3) {
            e.type = 'text';
            // The browser must never suggest, correct or complete an answer.
            e.spellcheck = false;
            e.setAttribute('autocomplete', 'off');
            e.setAttribute('autocorrect', 'off');
            e.setAttribute('autocapitalize', 'off');
        } else if (kind == 4) {
            e.type = 'button';
        } else if (kind == 5) {
            e.type = 'checkbox';
        }
        if (controlId)
            e.setAttribute('data-control', controlId);
        e.style.display = 'none';
        webDom.elements[handle] = e;
        e.zorbeWindow = handle;
        if (kind >= 3)
            webDom.listen(e, handle);
        var into = parent ? webDom.elements[parent] : document.body;
        into.appendChild(e);
    },

    webRemoveElement__deps: ['$webDom'],
    webRemoveElement: function (handle) {
        var e = webDom.elements[handle];
        if (!e)
            return;
        e.remove();
        e.querySelectorAll('*').forEach(function (child) {
            delete webDom.elements[child.zorbeWindow];
        });
        delete webDom.elements[handle];
    },

    webPlaceElement__deps: ['$webDom'],
    webPlaceElement: function (handle, x, y, width, height) {
        var s = webDom.elements[handle].style;
        s.left = x + 'px';
        s.top = y + 'px';
        s.width = width + 'px';
        s.height = height + 'px';
    },

    webShowElement__deps: ['$webDom'],
    webShowElement: function (handle, visible) {
        webDom.elements[handle].style.display = visible ? '' : 'none';
    },

    webRaiseElement__deps: ['$webDom'],
    webRaiseElement: function (handle) {
        var e = webDom.elements[handle];
        e.parentNode.appendChild(e);
    },

    webSetElementText__deps: ['$webDom'],
    webSetElementText: function (handle, text) {
        var e = webDom.elements[handle];
        if (e.tagName == 'INPUT')
            e.value = UTF8ToString(text);
        else
            e.textContent = UTF8ToString(text);
    },

    webElementValue__deps: ['$webDom'],
    webElementValue: function (handle, buffer, capacity) {
        return stringToUTF8(webDom.elements[handle].value, buffer, capacity);
    },

    webSetEditLimit__deps: ['$webDom'],
    webSetEditLimit: function (handle, characters) {
        webDom.elements[handle].maxLength = characters;
    },

    webSetEditSelection__deps: ['$webDom'],
    webSetEditSelection: function (handle, from, to) {
        var e = webDom.elements[handle];
        if (document.activeElement == e)
            e.setSelectionRange(from, to);
    },

    webSetReadOnly__deps: ['$webDom'],
    webSetReadOnly: function (handle, readOnly) {
        webDom.elements[handle].readOnly = !!readOnly;
    },

    webSetAlignment__deps: ['$webDom'],
    webSetAlignment: function (handle, alignment) {
        webDom.elements[handle].style.textAlign = ['left', 'center', 'right'][alignment];
    },

    webSetElementColours__deps: ['$webDom'],
    webSetElementColours: function (handle, background, text) {
        var s = webDom.elements[handle].style;
        s.backgroundColor = background < 0 ? '' : webDom.css(background);
        s.color = text < 0 ? '' : webDom.css(text);
    },

    webSetElementFont__deps: ['$webDom'],
    webSetElementFont: function (handle, pixels, weight, italic, underline, face) {
        var s = webDom.elements[handle].style;
        var name = UTF8ToString(face);
        // The Linux player's faces where the system has them.
        s.fontFamily = (name ? '"' + name + '", ' : '') + '"Liberation Sans", Arial, sans-serif';
        s.fontSize = pixels + 'px';
        s.fontWeight = weight > 0 ? String(weight) : '';
        s.fontStyle = italic ? 'italic' : '';
        s.textDecoration = underline ? 'underline' : '';
    },

    webSetHandCursor__deps: ['$webDom'],
    webSetHandCursor: function (handle) {
        webDom.elements[handle].style.cursor = 'pointer';
    },

    webFocusElement__deps: ['$webDom'],
    webFocusElement: function (handle) {
        var e = handle ? webDom.elements[handle] : null;
        if (e)
            e.focus({preventScroll: true});
        else if (document.activeElement)
            document.activeElement.blur();
    },

    webSetChecked__deps: ['$webDom'],
    webSetChecked: function (handle, checked) {
        webDom.elements[handle].checked = !!checked;
    },

    webSetAccessibleName__deps: ['$webDom'],
    webSetAccessibleName: function (handle, role, name) {
        var e = webDom.elements[handle];
        e.setAttribute('role', UTF8ToString(role));
        e.setAttribute('aria-label', UTF8ToString(name));
    },

    // What the page reports of itself: where the focus goes (to none of
    // its elements when it leaves them all) and a new viewport size.
    webListenToPage__deps: ['$webDom'],
    webListenToPage: function () {
        document.addEventListener('focusin', function (e) {
            var handle = e.target.zorbeWindow;
            if (handle)
                webDom.enter(function () { return _webFocused(handle); });
        });
        document.addEventListener('focusout', function (e) {
            if (!e.relatedTarget || !e.relatedTarget.zorbeWindow)
                webDom.enter(function () { return _webFocused(0); });
        });
        window.addEventListener('resize', function () {
            webDom.enter(function () { return _webResized(); });
        });
    },

    webSetDocumentTitle: function (title) {
        document.title = UTF8ToString(title);
    },

    webViewportSize: function (width, height) {
        HEAP32[width >> 2] = document.documentElement.clientWidth;
        HEAP32[height >> 2] = document.documentElement.clientHeight;
    },

    webScheduleDispatch__deps: ['$webDom'],
    webScheduleDispatch: function () {
        if (webDom.dispatchScheduled)
            return;
        webDom.dispatchScheduled = true;
        setTimeout(function () {
            webDom.dispatchScheduled = false;
            webDom.enter(function () { return _webRunPosted(); });
        }, 0);
    },

    webLog: function (text) {
        console.log(UTF8ToString(text));
    },
});
