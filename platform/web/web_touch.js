// The page's side of touch screens: a finger moved over a scrolling pane
// scrolls it, through the backend (webSwiped, web_events.cpp), as its scroll
// bars do. The pane's element lets the browser have only pinches
// (touch-action), so that a one-finger move keeps coming here instead of
// panning the page; a tap is left alone, and gives a field the focus.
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
            // A second finger (not the primary one) makes a pinch, the
            // browser's zoom: the pane stays where it is. A scroll bar's
            // thumb follows the finger by itself.
            var onBar = e.target.closest && e.target.closest('.zw-bar');
            webTouch.finger = e.isPrimary && !onBar
                ? {id: e.pointerId, window: webDom.windowOf(e.target), x: e.clientX, y: e.clientY,
                   restX: 0, restY: 0}
                : null;
        });
        document.addEventListener('pointermove', function (e) {
            var finger = webTouch.finger;
            if (!finger || e.pointerId != finger.id)
                return;
            var d = webTouch.moved(finger, e);
            if (d[0] == 0 && d[1] == 0)
                return;
            // Over no scrolling pane, the finger is the browser's.
            if (!webDom.enter(function () { return _webSwiped(finger.window, d[0], d[1]); }))
                webTouch.finger = null;
        });
        var lifted = function (e) {
            if (webTouch.finger && webTouch.finger.id == e.pointerId)
                webTouch.finger = null;
        };
        document.addEventListener('pointerup', lifted);
        document.addEventListener('pointercancel', lifted);
    },
});
