// Message boxes of the page (web_message_box.cpp): a modal dialog with its
// caption, icon, text and buttons, drawn by the page itself. The program
// waits inside the box (ASYNCIFY) until it is answered; meanwhile no other
// entry of the page reaches it (webDom.enter holds them), and the held ones
// run once the answer is in.
mergeInto(LibraryManager.library, {
    $webDialog: {
        waiting: false,
        held: [],
        // The platform's icons, 32 pixels across.
        icon: function (kind) {
            var shapes = {
                information: '<circle cx="16" cy="16" r="15" fill="#2860d6"/>' +
                             '<circle cx="16" cy="9" r="3" fill="#fff"/>' +
                             '<rect x="14" y="14" width="4" height="12" fill="#fff"/>',
                warning: '<path d="M16 1 L31 30 L1 30 Z" fill="#fac814" stroke="#000"/>' +
                         '<rect x="14" y="10" width="4" height="12"/>' +
                         '<rect x="14" y="24" width="4" height="4"/>',
                error: '<circle cx="16" cy="16" r="15" fill="#d62828"/>' +
                       '<path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" ' +
                       'stroke-width="4" stroke-linecap="round"/>',
            };
            if (!shapes[kind])
                return null;
            var box = document.createElement('div');
            box.className = 'zd-icon';
            box.setAttribute('data-icon', kind);
            box.style.cssText = 'flex: none; width: 32px; height: 32px';
            box.innerHTML = '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" ' +
                            'viewBox="0 0 32 32" aria-hidden="true">' + shapes[kind] + '</svg>';
            return box;
        },
        // Shows the box; answered(index of the button pressed) once it goes.
        open: function (caption, text, icon, labels, escapeCloses, answered) {
            var before = document.activeElement;
            var cover = document.createElement('div');
            cover.className = 'zd-cover';
            cover.style.cssText = 'position: fixed; left: 0; top: 0; right: 0; bottom: 0; ' +
                                  'z-index: 1000; display: flex; align-items: center; ' +
                                  'justify-content: center; background: rgba(0, 0, 0, 0.15)';
            var box = document.createElement('div');
            box.setAttribute('role', labels.length > 1 ? 'alertdialog' : 'dialog');
            box.setAttribute('aria-modal', 'true');
            box.className = 'zd-box';
            box.style.cssText = 'min-width: 200px; max-width: 480px; background: #d4d0c8; ' +
                                'border: 1px solid #404040; box-shadow: 2px 2px 6px rgba(0,0,0,.4); ' +
                                'font: 12px "Liberation Sans", Arial, sans-serif; color: #000';
            var title = document.createElement('div');
            title.className = 'zd-caption';
            title.id = 'zd-caption';
            title.textContent = caption;
            title.style.cssText = 'padding: 3px 6px; background: #0a246a; color: #fff; ' +
                                  'font-weight: bold';
            var body = document.createElement('div');
            body.style.cssText = 'display: flex; gap: 12px; padding: 12px; align-items: flex-start';
            var picture = webDialog.icon(icon);
            if (picture)
                body.appendChild(picture);
            var words = document.createElement('div');
            words.className = 'zd-text';
            words.id = 'zd-text';
            words.textContent = text;
            words.style.cssText = 'white-space: pre-wrap; overflow-wrap: break-word; ' +
                                  'padding-top: 2px; min-width: 0';
            body.appendChild(words);
            box.setAttribute('aria-labelledby', 'zd-caption');
            box.setAttribute('aria-describedby', 'zd-text');
            var row = document.createElement('div');
            row.style.cssText = 'display: flex; justify-content: center; gap: 8px; ' +
                                'padding: 0 12px 12px';
            var buttons = labels.map(function (label, index) {
                var button = document.createElement('button');
                button.type = 'button';
                button.className = 'zd-button';
                button.textContent = label;
                button.style.cssText = 'min-width: 75px; height: 23px; font: inherit';
                button.addEventListener('click', function () {
                    close(index);
                });
                row.appendChild(button);
                return button;
            });
            box.appendChild(title);
            box.appendChild(body);
            box.appendChild(row);
            cover.appendChild(box);

            function close(index) {
                if (!cover.parentNode)
                    return;
                cover.remove();
                if (before && before.focus && document.contains(before))
                    before.focus({preventScroll: true});
                answered(index);
            }
            // The keyboard stays in the box: Tab and Shift+Tab go round its
            // buttons, Enter presses the one with the focus, Escape closes
            // a box whose only button is OK.
            cover.addEventListener('keydown', function (e) {
                e.stopPropagation();
                var at = buttons.indexOf(document.activeElement);
                if (e.key == 'Tab') {
                    e.preventDefault();
                    var step = e.shiftKey ? buttons.length - 1 : 1;
                    buttons[((at < 0 ? 0 : at) + step) % buttons.length].focus();
                } else if (e.key == 'Enter') {
                    e.preventDefault();
                    close(at < 0 ? 0 : at);
                } else if (e.key == 'Escape') {
                    e.preventDefault();
                    if (escapeCloses)
                        close(0);
                }
            });
            cover.addEventListener('keyup', function (e) {
                e.stopPropagation();
            });
            // A click beside the box brings the focus back into it.
            cover.addEventListener('mousedown', function (e) {
                if (buttons.indexOf(e.target) < 0) {
                    e.preventDefault();
                    buttons[0].focus();
                }
            });
            document.body.appendChild(cover);
            buttons[0].focus();
        },
        // Runs the entries held while a box waited, in order, until one
        // opens a box again.
        release: function () {
            while (!webDialog.waiting && webDialog.held.length)
                webDialog.held.shift()();
        },
    },

    webShowMessage__deps: ['$webDialog'],
    webShowMessage: function (caption, text, icon, yesNo) {
        return Asyncify.handleSleep(function (wakeUp) {
            webDialog.waiting = true;
            webDialog.open(UTF8ToString(caption), UTF8ToString(text), UTF8ToString(icon),
                           yesNo ? ['Oui', 'Non'] : ['OK'], !yesNo, function (index) {
                webDialog.waiting = false;
                // Yes is 1, No 0; OK answers 1.
                wakeUp(index == 0 ? 1 : 0);
                setTimeout(webDialog.release, 0);
            });
        });
    },
});
