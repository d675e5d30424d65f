// The page's side of touch screens: a finger moved over a scrolling pane
// scrolls it, through the backend (webSwiped, web_events.cpp), as its scroll
// bars do. The browser keeps the pinch that zooms the page, and a tap, which
// gives a field the focus.
mergeInto(LibraryManager.library, {
    $webTouch__deps: ['$webDom'],
    $webTouch: {
        finger: null, // the one finger scrolling: {id, window, x, y, restX, restY}
        // A finger's move since the last, in whole pixels; the fractions
        // (a zoomed page, a fine screen) are kept for the next move, so
        // that the content follows the finger over any distance.
        moved: function (finger, e) {
            var dx = e.clientX - finger.x + finger.restX;
            var dy = e.clientY - finger.y + finger.restY;
            finger.x = e.clientX;
            finger.y = e.clientY;
            finger.restX = dx - Math.trunc(dx);
            finger.restY = dy - Math.trunc(dy);
            return [Math.trunc(dx), Math.trunc(dy)];
        },
    },

    webListenToTouches__deps: ['$webTouch', '$webDom'],
    webListenToTouches: function () {
        var touches = function (e) {
            return e.pointerType == 'touch' || e.pointerType == 'pen';
        };
        document.addEventListener('pointerdown', function (e) {
            if (!touches(e))
                return;
            // A second finger (not the primary one) makes a pinch: the pane
            // stays where it is. A scroll bar's thumb follows the finger by
            // itself. Over anything but a scrolling pane (the header), the
            // finger is the browser's, which pans a zoomed page.
            var onBar = e.target.closest && e.target.closest('.zw-bar');
            var onPane = e.target.closest && e.target.closest('.zw-swiped');
            webTouch.finger = e.isPrimary && onPane && !onBar
                ? {id: e.pointerId, window: webDom.windowOf(e.target), x: e.clientX, y: e.clientY,
                   restX: 0, restY: 0}
                : null;
        });
        // The finger's moves are the pane's alone: the browser makes no
        // gesture of them. (Its fling would not scroll the pane, but a tap
        // soon after it would only stop it: the tap would be lost.)
        document.addEventListener('touchmove', function (e) {
            if (webTouch.finger && e.touches.length == 1 && e.cancelable)
                e.preventDefault();
        }, {passive: false});
        document.addEventListener('pointermove', function (e) {
            var finger = webTouch.finger;
            if (!finger || e.pointerId != finger.id)
                return;
            var d = webTouch.moved(finger, e);
            if (d[0] != 0 || d[1] != 0)
                webDom.enter(function () { return _webSwiped(finger.window, d[0], d[1]); });
        });
        var lifted = function (e) {
            if (webTouch.finger && webTouch.finger.id == e.pointerId)
                webTouch.finger = null;
        };
        document.addEventListener('pointerup', lifted);
        document.addEventListener('pointercancel', lifted);
    },
});
