// The page's side of the web backend's media host (web_clip.cpp): the
// browser's own <audio> and <video> elements, playing the clip's bytes from
// an object URL, inside the clip window's element. Nothing is fetched and
// nothing is written: the URL names a Blob held by the page.
mergeInto(LibraryManager.library, {
    $webClip__deps: ['$webDom'],
    $webClip: {
        // player address -> {element, url}: the clip playing in each player.
        playing: {},
        // Ends what the player plays: its element goes, and with it its
        // events, so that no late error of an ended clip is reported.
        end: function (player) {
            var clip = webClip.playing[player];
            if (!clip)
                return;
            delete webClip.playing[player];
            clip.element.onerror = null;
            clip.element.pause();
            clip.element.removeAttribute('src');
            clip.element.load();
            clip.element.remove();
            URL.revokeObjectURL(clip.url);
        },
    },

    // Returns 0 when the browser says at once that it cannot play a clip
    // of that type; later refusals come to webClipFailed.
    webPlayClip__deps: ['$webClip', '$webDom'],
    webPlayClip: function (player, window, video, bytes, size, type) {
        webClip.end(player);
        var into = webDom.elements[window];
        if (!into)
            return 1;
        var mime = UTF8ToString(type);
        var e = document.createElement(video ? 'video' : 'audio');
        // Only a type the browser names as one it cannot play at all is
        // refused here: the type comes from the clip's first bytes, which
        // name some formats loosely, and the browser reads the bytes
        // themselves.
        if (mime && e.canPlayType(mime) === '')
            return 0;
        var url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], {type: mime}));
        webClip.playing[player] = {element: e, url: url};
        // A video fills the clip window inside its border; audio, without
        // controls, shows nothing.
        e.className = 'zw-clip';
        e.style.display = video ? 'block' : 'none';
        e.style.width = '100%';
        e.style.height = '100%';
        e.preload = 'auto';
        e.onerror = function () {
            webClip.end(player);
            webDom.enter(function () { _webClipFailed(player); });
        };
        e.src = url;
        into.appendChild(e);
        var started = e.play();
        // A refusal of the decoder also comes as the element's error; a play
        // the browser's policy holds back is no fault of the clip.
        if (started)
            started.catch(function () {});
        return 1;
    },

    webStopClip__deps: ['$webClip'],
    webStopClip: function (player) {
        webClip.end(player);
    },
});
