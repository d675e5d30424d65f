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
        raised: 0, // the stacking level of the element raised last
        running: false, // start-up has ended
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
        // A status (a verdict, the score) is read out when its text
        // changes, but only once start-up has ended: the judgements a
        // resumed quiz makes again while it starts are no news.
        liven: function (e) {
            e.setAttribute('aria-live', webDom.running ? 'polite' : 'off');
        },
        css: function (colour) {
            return '#' + (colour >>> 0).toString(16).padStart(6, '0');
        },
        // What the page reports of an element: keys by their virtual-key
        // codes (the browser's keyCode keeps the desktop's values for the
        // keys the shell reads), edits by their new value, clicks.
        listen: function (element, handle, kind) {
            element.addEventListener('keydown', function (e) {
                if (webDom.enter(function () {
                        return _webKeyDown(handle, e.keyCode, e.altKey ? 1 : 0);
                    }))
                    e.preventDefault();
            });
            element.addEventListener('keyup', function (e) {
                if (webDom.enter(function () { return _webKeyUp(handle, e.keyCode); }))
                    e.preventDefault();
            });
            element.addEventListener('input', function () {
                webDom.enter(function () { _webEdited(handle); });
            });
            // A box reports its new state once, whether its text or the box
            // itself was clicked.
            element.addEventListener(kind == 5 ? 'change' : 'click', function () {
                webDom.enter(function () { _webClicked(handle); });
            });
        },
        // The window of the element at or around node, 0 for none.
        windowOf: function (node) {
            for (; node; node = node.parentNode) {
                if (node.zorbeWindow)
                    return node.zorbeWindow;
            }
            return 0;
        },
        // A pane's scroll bar: two arrows, the track and the thumb, which
        // report the user's acts as the platform's scroll codes (line up 0,
        // line down 1, page up 2, page down 3, thumb dragged 5).
        makeBar: function (pane, handle, vertical) {
            var bar = document.createElement('div');
            bar.className = vertical ? 'zw-bar zw-bar-vertical' : 'zw-bar zw-bar-horizontal';
            var thumb = document.createElement('div');
            thumb.className = 'zw-bar-thumb';
            var arrows = [document.createElement('div'), document.createElement('div')];
            arrows.forEach(function (arrow, i) {
                arrow.className = 'zw-bar-thumb zw-bar-arrow';
                arrow.textContent = vertical ? ['\u25b2', '\u25bc'][i] : ['\u25c0', '\u25b6'][i];
                bar.appendChild(arrow);
            });
            bar.appendChild(thumb);
            bar.zorbeThumb = thumb;
            bar.zorbeArrows = arrows;
            bar.zorbeVertical = vertical;
            var scrolled = function (code, position) {
                webDom.enter(function () { _webScrolled(handle, vertical ? 1 : 0, code, position); });
            };
            var along = function (e) {
                var r = bar.getBoundingClientRect();
                return vertical ? e.clientY - r.top : e.clientX - r.left;
            };
            bar.addEventListener('pointerdown', function (e) {
                e.preventDefault();
                if (bar.zorbeDisabled)
                    return;
                if (e.target == arrows[0] || e.target == arrows[1]) {
                    scrolled(e.target == arrows[0] ? 0 : 1, 0);
                    return;
                }
                var at = along(e);
                var g = bar.zorbeGeometry;
                if (e.target != thumb) {
                    scrolled(at < g.thumbStart ? 2 : 3, 0);
                    return;
                }
                // The thumb follows the pointer from where it was taken.
                var grip = at - g.thumbStart;
                bar.setPointerCapture(e.pointerId);
                bar.onpointermove = function (m) {
                    var g = bar.zorbeGeometry;
                    var room = g.trackLength - g.thumbLength;
                    var offset = Math.min(Math.max(along(m) - grip - g.trackStart, 0), room);
                    var span = g.highest - g.minimum;
                    scrolled(5, g.minimum + (room > 0 ? Math.round(offset * span / room) : 0));
                };
                bar.onpointerup = bar.onpointercancel = function () {
                    bar.onpointermove = null;
                };
            });
            pane.appendChild(bar);
            pane.classList.add('zw-swiped');
            return bar;
        },
        // Canvases to paint before the page is next drawn. A picture is
        // painted once the work in hand is done, as a desktop window paints
        // after it is made: start-up builds every block first, and a canvas
        // given its picture and then sized is painted once.
        unpainted: [],
        paintLater: function (e) {
            if (e.zorbeUnpainted)
                return;
            e.zorbeUnpainted = true;
            webDom.unpainted.push(e);
            if (webDom.unpainted.length == 1)
                requestAnimationFrame(webDom.paintAll);
        },
        paintAll: function () {
            var canvases = webDom.unpainted;
            webDom.unpainted = [];
            canvases.forEach(function (e) {
                e.zorbeUnpainted = false;
                webDom.paint(e);
            });
        },
        // The picture a canvas shows, drawn again whenever the canvas is
        // sized (which clears it).
        paint: function (e) {
            var context = e.getContext('2d');
            context.clearRect(0, 0, e.width, e.height);
            if (e.zorbePicture)
                context.putImageData(e.zorbePicture, Math.floor((e.width - e.zorbePicture.width) / 2),
                                     Math.floor((e.height - e.zorbePicture.height) / 2));
        },
    },

    webCreateElement__deps: ['$webDom'],
    webCreateElement: function (handle, parent, kind, controlId) {
        var tag = ['div', 'div', 'div', 'input', 'button', 'label', 'canvas'][kind];
        var e = document.createElement(tag);
        // The main window is the page's content.
        if (kind == 0)
            e.setAttribute('role', 'main');
        e.className = ['zw-main', 'zw zw-pane', 'zw zw-label', 'zw zw-edit', 'zw zw-button',
                       'zw zw-check', 'zw zw-picture'][kind];
        // What takes the focus and the keys: the box of a check box.
        var input = e;
        if (kind == 3) {
            e.type = 'text';
            // The browser must never suggest, correct or complete an answer.
            e.spellcheck = false;
            e.setAttribute('autocomplete', 'off');
            e.setAttribute('autocorrect', 'off');
            e.setAttribute('autocapitalize', 'off');
            // An on-screen keyboard's Enter ends the answer, which Enter
            // judges.
            e.setAttribute('enterkeyhint', 'done');
        } else if (kind == 4) {
            e.type = 'button';
        } else if (kind == 5) {
            input = document.createElement('input');
            input.type = 'checkbox';
            e.appendChild(input);
            e.appendChild(document.createElement('span'));
        }
        // The program moves what a pane shows; the browser never scrolls
        // the page or a pane by itself (to show a focused field or its
        // caret).
        if (kind <= 1) {
            e.addEventListener('scroll', function () {
                e.scrollTop = 0;
                e.scrollLeft = 0;
            });
        }
        if (controlId)
            e.setAttribute('data-control', controlId);
        e.style.display = 'none';
        webDom.elements[handle] = e;
        e.zorbeWindow = handle;
        input.zorbeWindow = handle;
        e.zorbeInput = input;
        if (kind >= 3 && kind <= 5)
            webDom.listen(kind == 5 ? input : e, handle, kind);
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
        // A canvas's pixels are CSS pixels, on any screen.
        var e = webDom.elements[handle];
        if (e.tagName == 'CANVAS' && (e.width != width || e.height != height)) {
            e.width = Math.max(width, 0);
            e.height = Math.max(height, 0);
            webDom.paintLater(e);
        }
    },

    webShowElement__deps: ['$webDom'],
    webShowElement: function (handle, visible) {
        webDom.elements[handle].style.display = visible ? '' : 'none';
    },

    webRaiseElement__deps: ['$webDom'],
    webRaiseElement: function (handle) {
        // Above its siblings without moving among them: the elements'
        // order is the one Tab and a screen reader follow.
        webDom.elements[handle].style.zIndex = ++webDom.raised;
    },

    webPutElementLast__deps: ['$webDom'],
    webPutElementLast: function (handle) {
        var e = webDom.elements[handle];
        // Moved, an element loses the focus: it keeps it here.
        var focused = e.contains(document.activeElement) ? document.activeElement : null;
        e.parentNode.appendChild(e);
        if (focused && document.activeElement != focused)
            focused.focus({preventScroll: true});
    },

    webSetElementText__deps: ['$webDom'],
    webSetElementText: function (handle, text) {
        var e = webDom.elements[handle];
        if (e.tagName == 'INPUT')
            e.value = UTF8ToString(text);
        else if (e.tagName == 'LABEL')
            e.lastChild.textContent = UTF8ToString(text);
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
        if (document.activeElement != e)
            return;
        var scrolled = [];
        for (var p = e.parentNode; p && p.nodeType == 1; p = p.parentNode)
            scrolled.push([p, p.scrollTop, p.scrollLeft]);
        e.setSelectionRange(from, to);
        scrolled.forEach(function (s) {
            s[0].scrollTop = s[1];
            s[0].scrollLeft = s[2];
        });
    },

    webSetReadOnly__deps: ['$webDom'],
    webSetReadOnly: function (handle, readOnly) {
        webDom.elements[handle].readOnly = !!readOnly;
    },

    webSetAlignment__deps: ['$webDom'],
    webSetAlignment: function (handle, alignment, middle) {
        var e = webDom.elements[handle];
        e.style.textAlign = ['left', 'center', 'right'][alignment];
        e.style.justifyContent = ['flex-start', 'center', 'flex-end'][alignment];
        e.classList.toggle('zw-middle', !!middle);
    },

    webSetBorder__deps: ['$webDom'],
    webSetBorder: function (handle) {
        webDom.elements[handle].classList.add('zw-border');
    },

    webDrawPicture__deps: ['$webDom'],
    webDrawPicture: function (handle, rgba, width, height) {
        var e = webDom.elements[handle];
        e.zorbePicture = null;
        if (rgba && width > 0 && height > 0) {
            var picture = new ImageData(width, height);
            picture.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
            e.zorbePicture = picture;
        }
        webDom.paintLater(e);
    },

    webSetElementColours__deps: ['$webDom'],
    webSetElementColours: function (handle, background, text) {
        var s = webDom.elements[handle].style;
        s.backgroundColor = background == -2 ? 'transparent' : background < 0 ? '' : webDom.css(background);
        s.color = text < 0 ? '' : webDom.css(text);
    },

    webSetElementFont__deps: ['$webDom'],
    webSetElementFont: function (handle, pixels, bold, italic, underline) {
        var s = webDom.elements[handle].style;
        // The Linux player's face where the system has it.
        s.fontFamily = '"Liberation Sans", Arial, sans-serif';
        s.fontSize = pixels + 'px';
        s.fontWeight = bold ? 'bold' : 'normal';
        s.fontStyle = italic ? 'italic' : 'normal';
        s.textDecoration = underline ? 'underline' : 'none';
    },

    webSetHandCursor__deps: ['$webDom'],
    webSetHandCursor: function (handle) {
        webDom.elements[handle].style.cursor = 'pointer';
    },

    webFocusElement__deps: ['$webDom'],
    webFocusElement: function (handle) {
        var e = handle ? webDom.elements[handle] : null;
        // Never scrolled into view by the browser: the pane brings what
        // has the focus into view itself.
        if (e)
            e.zorbeInput.focus({preventScroll: true});
        else if (document.activeElement)
            document.activeElement.blur();
    },

    webSetTabStop__deps: ['$webDom'],
    webSetTabStop: function (handle, stop) {
        var e = webDom.elements[handle].zorbeInput;
        // Only what takes the focus anyway is taken out of the order: a
        // label given a place in it would take the focus when clicked.
        if (stop)
            e.tabIndex = 0;
        else if (e.matches('input, button'))
            e.tabIndex = -1;
    },

    webMakeLink__deps: ['$webDom'],
    webMakeLink: function (handle) {
        var e = webDom.elements[handle];
        e.setAttribute('role', 'link');
        webDom.listen(e, handle, 2);
        // A click opens it without taking the focus from the field, as a
        // label's click does on the desktop: only the keyboard stops there.
        e.addEventListener('mousedown', function (m) {
            m.preventDefault();
        });
        e.addEventListener('keydown', function (k) {
            if (k.keyCode == 13 && !k.altKey) {
                k.preventDefault();
                e.click();
            }
        });
    },

    webOpenLink: function (text) {
        text = UTF8ToString(text).trim();
        // An address without its scheme is a web address when it reads as
        // one, as the desktop's shell takes it; anything else resolves
        // against the page's own address. Only web and mail addresses open:
        // a script's address would run in the page's name, a file's would
        // read the pupil's disk.
        if (/^www\./i.test(text))
            text = 'https://' + text;
        var url;
        try {
            url = new URL(text, location.href);
        } catch (e) {
            return;
        }
        if (['http:', 'https:', 'mailto:'].indexOf(url.protocol) < 0)
            return;
        window.open(url.href, '_blank', 'noopener');
    },

    webSetChecked__deps: ['$webDom'],
    webSetChecked: function (handle, checked) {
        webDom.elements[handle].zorbeInput.checked = !!checked;
    },

    webSetAccessibleName__deps: ['$webDom'],
    webSetAccessibleName: function (handle, role, name) {
        var e = webDom.elements[handle];
        role = UTF8ToString(role);
        // A field and a button say what they are by themselves.
        if (!(e.tagName == 'INPUT' && role == 'textbox') && !(e.tagName == 'BUTTON' && role == 'button'))
            e.setAttribute('role', role);
        e.setAttribute('aria-label', UTF8ToString(name));
        if (role == 'status') {
            e.setAttribute('aria-atomic', 'true');
            webDom.liven(e);
        }
    },

    webSetScrollBar__deps: ['$webDom'],
    webSetScrollBar: function (handle, vertical, minimum, maximum, page, position, length, both) {
        var pane = webDom.elements[handle];
        var key = vertical ? 'zorbeVBar' : 'zorbeHBar';
        var bar = pane[key] || (pane[key] = webDom.makeBar(pane, handle, vertical));
        var size = 17;
        var other = !!both;
        // Along the right and bottom edges inside the border; with both, the
        // corner between them belongs to neither.
        var s = bar.style;
        s.left = vertical ? '' : '0';
        s.right = '0';
        s.top = vertical ? '0' : '';
        s.bottom = vertical ? (other ? size + 'px' : '0') : '0';
        s.width = vertical ? size + 'px' : '';
        s.height = vertical ? '' : size + 'px';
        if (vertical)
            s.right = '0';
        else
            s.right = other ? size + 'px' : '0';
        var highest = Math.max(minimum, maximum - Math.max(page - 1, 0));
        var range = maximum - minimum + 1;
        var trackLength = Math.max(length - 2 * size, 0);
        var disabled = page <= 0 || page >= range;
        var thumbLength = disabled ? 0 : Math.min(trackLength, Math.max(8, Math.round(trackLength * page / range)));
        var room = trackLength - thumbLength;
        var thumbStart = size + (highest > minimum ? Math.round(room * (position - minimum) / (highest - minimum)) : 0);
        bar.zorbeDisabled = disabled;
        bar.zorbeGeometry = {trackStart: size, trackLength: trackLength, thumbStart: thumbStart,
                             thumbLength: thumbLength, minimum: minimum, highest: highest};
        bar.zorbeArrows.forEach(function (arrow, i) {
            var a = arrow.style;
            a.width = a.height = size + 'px';
            a.left = vertical || i == 0 ? '0' : '';
            a.right = !vertical && i == 1 ? '0' : '';
            a.top = !vertical || i == 0 ? '0' : '';
            a.bottom = vertical && i == 1 ? '0' : '';
            a.color = disabled ? '#a0a0a0' : '#000';
        });
        var t = bar.zorbeThumb.style;
        t.display = disabled ? 'none' : '';
        t.left = vertical ? '0' : thumbStart + 'px';
        t.top = vertical ? thumbStart + 'px' : '0';
        t.width = vertical ? size + 'px' : thumbLength + 'px';
        t.height = vertical ? thumbLength + 'px' : size + 'px';
    },

    // What the page reports of itself: where the focus goes (to none of
    // its elements when it leaves them all) and a new viewport size.
    webListenToPage__deps: ['$webDom'],
    webListenToPage: function () {
        document.addEventListener('focusin', function (e) {
            if (e.target.zorbeWindow)
                webDom.enter(function () { _webFocused(e.target.zorbeWindow); });
        });
        document.addEventListener('focusout', function (e) {
            if (!e.relatedTarget || !e.relatedTarget.zorbeWindow)
                webDom.enter(function () { _webFocused(0); });
        });
        // The browser's help never opens over the player.
        document.addEventListener('keydown', function (e) {
            if (e.keyCode == 112)
                e.preventDefault();
        });
        document.addEventListener('wheel', function (e) {
            if (e.ctrlKey)
                return; // the browser's zoom
            var handle = webDom.windowOf(e.target);
            if (webDom.enter(function () { return _webWheel(handle, e.deltaMode, e.deltaY); }))
                e.preventDefault();
        }, {passive: false});
        window.addEventListener('resize', function () {
            webDom.enter(function () { _webResized(); });
        });
    },

    webSetDocumentTitle: function (title) {
        document.title = UTF8ToString(title);
    },

    webViewportSize: function (width, height) {
        HEAP32[width >> 2] = document.documentElement.clientWidth;
        HEAP32[height >> 2] = document.documentElement.clientHeight;
    },

    webMarkRunning__deps: ['$webDom'],
    webMarkRunning: function () {
        // Live once the start-up's verdicts have been drawn, and so handed
        // to assistive technologies as they stand, not as news.
        requestAnimationFrame(function () {
            requestAnimationFrame(function () {
                webDom.running = true;
                document.querySelectorAll('[role="status"]').forEach(webDom.liven);
            });
        });
        performance.mark('zorbe-running');
    },

    webScheduleDispatch__deps: ['$webDom'],
    webScheduleDispatch: function () {
        if (webDom.dispatchScheduled)
            return;
        webDom.dispatchScheduled = true;
        setTimeout(function () {
            webDom.dispatchScheduled = false;
            webDom.enter(function () { _webRunPosted(); });
        }, 0);
    },
});
