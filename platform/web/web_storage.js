// The page's files (web_storage.h): the progress file kept in the browser's
// local storage under the page's address (without query or fragment), one
// character per byte; the page's being hidden or left, when the program is
// asked to keep its answers; the file a user drops on the page or picks
// from its link, offered to the program to replace them.
mergeInto(LibraryManager.library, {
    $webStorage__deps: ['$FS', '$webDom'],
    $webStorage: {
        path: '',          // the progress file in the program's files
        offered: null,     // a file dropped or picked: {name, bytes}
        restarting: false, // the page goes, its next start's answers stored
        key: function () {
            return location.href.split('#')[0].split('?')[0];
        },
        toText: function (bytes) {
            var text = '';
            for (var i = 0; i < bytes.length; i += 8192)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
            return text;
        },
        toBytes: function (text) {
            var bytes = new Uint8Array(text.length);
            for (var i = 0; i < text.length; ++i)
                bytes[i] = text.charCodeAt(i) & 0xFF;
            return bytes;
        },
        // Storage a browser refuses (private browsing, quota, a policy)
        // throws, on reading as on writing.
        read: function () {
            try {
                return localStorage.getItem(webStorage.key());
            } catch (e) {
                return null;
            }
        },
        write: function (bytes) {
            try {
                localStorage.setItem(webStorage.key(), webStorage.toText(bytes));
                return 1;
            } catch (e) {
                return 0;
            }
        },
        // The program's file follows the storage: another tab's save is
        // then seen as another window's, and asked about before it is
        // replaced.
        mirror: function (text) {
            try {
                if (text === null)
                    FS.unlink(webStorage.path);
                else
                    FS.writeFile(webStorage.path, webStorage.toBytes(text));
            } catch (e) {
                // Nothing there to remove.
            }
        },
        // Asks the program to keep its answers now; false when they may be
        // lost (not saved, or a message box still waits for its answer).
        keep: function () {
            if (webStorage.restarting)
                return true;
            return !!webDom.enter(function () {
                return _webKeepState();
            });
        },
        offer: function (file) {
            var reader = new FileReader();
            reader.onload = function () {
                webStorage.offered = {name: file.name, bytes: new Uint8Array(reader.result)};
                webDom.enter(function () {
                    _webProgressOffered();
                    return 0;
                });
            };
            reader.readAsArrayBuffer(file);
        },
        // The link that picks a file, at the left of the footer.
        addLink: function (text) {
            var picker = document.createElement('input');
            picker.type = 'file';
            picker.accept = '.txt,text/plain';
            picker.setAttribute('data-zorbe', 'progress-picker');
            picker.style.cssText = 'position: fixed; left: 0; bottom: 0; width: 1px; ' +
                                   'height: 1px; opacity: 0; z-index: -1';
            picker.tabIndex = -1;
            // Reached through the link only: one name, the link's.
            picker.setAttribute('aria-hidden', 'true');
            picker.setAttribute('aria-label', text);
            picker.addEventListener('change', function () {
                if (picker.files.length)
                    webStorage.offer(picker.files[0]);
                picker.value = '';
            });
            var link = document.createElement('a');
            link.href = '#';
            link.textContent = text;
            link.setAttribute('data-zorbe', 'progress-link');
            link.style.cssText = 'position: fixed; right: 152px; bottom: 1px; height: 15px; ' +
                                 'z-index: 1; font: 11px "Liberation Sans", Arial, sans-serif; ' +
                                 'color: #000080; white-space: nowrap';
            link.addEventListener('click', function (e) {
                e.preventDefault();
                picker.click();
            });
            // The page's footer, beside its main content.
            var footer = document.createElement('div');
            footer.setAttribute('role', 'contentinfo');
            footer.appendChild(picker);
            footer.appendChild(link);
            document.body.appendChild(footer);
        },
    },

    webPageFileName: function (buffer, capacity) {
        var raw = location.pathname.split('/').pop();
        var name = raw;
        try {
            name = decodeURIComponent(raw);
        } catch (e) {
            // Kept as written.
        }
        if (name.indexOf('/') >= 0 || name.indexOf('\\') >= 0)
            name = raw;
        return stringToUTF8(name, buffer, capacity);
    },

    webOpenStoredProgress__deps: ['$webStorage'],
    webOpenStoredProgress: function (path, linkText) {
        if (webStorage.path)
            return;
        webStorage.path = UTF8ToString(path);
        var stored = webStorage.read();
        if (stored !== null)
            webStorage.mirror(stored);
        window.addEventListener('storage', function (e) {
            var key = webStorage.key();
            if (e.key === null || e.key === key)
                webStorage.mirror(e.key === null ? null : e.newValue);
        });
        // A tab may be ended without any close once hidden: the answers
        // are kept each time it is, and as it goes. Answers that could not
        // be kept make the browser ask before the page is left.
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState == 'hidden')
                webStorage.keep();
        });
        window.addEventListener('pagehide', function () {
            webStorage.keep();
        });
        window.addEventListener('beforeunload', function (e) {
            if (!webStorage.keep()) {
                e.preventDefault();
                e.returnValue = '';
            }
        });
        // A file dropped anywhere on the page is offered, never opened.
        document.addEventListener('dragover', function (e) {
            e.preventDefault();
        });
        document.addEventListener('drop', function (e) {
            e.preventDefault();
            var files = e.dataTransfer ? e.dataTransfer.files : null;
            if (files && files.length)
                webStorage.offer(files[0]);
        });
        webStorage.addLink(UTF8ToString(linkText));
    },

    webStoreProgress__deps: ['$webStorage'],
    webStoreProgress: function (bytes, size) {
        return webStorage.write(HEAPU8.subarray(bytes, bytes + size));
    },

    webDownloadFile: function (name, bytes, size) {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'text/plain'});
        var url = URL.createObjectURL(blob);
        var link = document.createElement('a');
        link.href = url;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () {
            URL.revokeObjectURL(url);
        }, 60000);
    },

    webOfferedName__deps: ['$webStorage'],
    webOfferedName: function (buffer, capacity) {
        return stringToUTF8(webStorage.offered ? webStorage.offered.name : '', buffer, capacity);
    },

    webKeepOffered__deps: ['$webStorage'],
    webKeepOffered: function () {
        var offered = webStorage.offered;
        webStorage.offered = null;
        return offered ? webStorage.write(offered.bytes) : 0;
    },

    webForgetOffered__deps: ['$webStorage'],
    webForgetOffered: function () {
        webStorage.offered = null;
    },

    webRestartPage__deps: ['$webStorage'],
    webRestartPage: function () {
        webStorage.restarting = true;
        location.reload();
    },
});
