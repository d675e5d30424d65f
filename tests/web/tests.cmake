# The web player in headless Chromium, from the pages `make web` writes in
# the web build. The pages are built by em++ in a build of their own, never
# as part of this one: a test whose page is missing is skipped.
set(ZORBE_WEB_BUILD ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "The web build whose pages are tested")
add_test(NAME web.list_demo
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/list_demo.py
            ${ZORBE_WEB_BUILD}/zorbe-demo-list.html)
set_tests_properties(web.list_demo PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)

# The picture demo: its canvases against the bitmaps the desktop's code
# decodes from the same packed quiz (picture_bitmaps), byte for byte; then
# the demo played, Tab, F1, the box that hides solved rows, the wheel and
# the scroll bars, and a resized page.
add_executable(picture_bitmaps ${CMAKE_CURRENT_SOURCE_DIR}/web/picture_bitmaps.cpp)
target_link_libraries(picture_bitmaps PRIVATE zorbe_authoring zorbe_memory)
# Three tests of the one script, each a few of its cases, so that each stays
# short.
foreach(part "pictures;-k;canvases;-k;judged" "keys;-k;f1;-k;tab" "panes;-k;wheel;-k;box;-k;resized")
    list(POP_FRONT part name)
    add_test(NAME web.picture_demo.${name}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/picture_demo.py
                ${ZORBE_WEB_BUILD}/zorbe-demo.html ${CMAKE_BINARY_DIR}/zorbe-demo
                $<TARGET_FILE:picture_bitmaps> ${part})
    set_tests_properties(web.picture_demo.${name} PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()

# The progress tests in two halves, each a few pages: the storage, and the
# files saved and taken.
add_test(NAME web.progress_storage
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/progress.py -k reload -k tab -k refused)
add_test(NAME web.progress_files
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/progress.py -k sauver -k dropped)
set_tests_properties(web.progress_storage web.progress_files PROPERTIES
    TIMEOUT 120 SKIP_RETURN_CODE 77)
add_test(NAME web.messages
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/messages.py ${ZORBE_WEB_BUILD}/zorbe.html)
set_tests_properties(web.messages PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)

add_test(NAME web.packed_quiz
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/packed_quiz.py ${ZORBE_WEB_BUILD})
set_tests_properties(web.packed_quiz PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)

# Clips made by SoX and FFmpeg, played by the browser's media elements: the
# audio quiz and the video quiz, each its own test.
foreach(mode audio video)
    add_test(NAME web.clips_${mode}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/clips.py ${ZORBE_WEB_BUILD} -k ${mode})
    set_tests_properties(web.clips_${mode} PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()

# What a screen reader gets (the accessibility tree, live regions), and
# axe-core (from npm, installed by scripts/bootstrap) on three quizzes.
add_test(NAME web.accessibility
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/accessibility.py ${ZORBE_WEB_BUILD})
set_tests_properties(web.accessibility PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

# Tab and Shift+Tab through a picture quiz of thirty questions, in a page
# too short for most of its rows.
add_test(NAME web.tab_order
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/tab_order.py ${ZORBE_WEB_BUILD}/zorbe.html)
set_tests_properties(web.tab_order PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)

# The picture demo played with a keyboard alone: the page's Tab order from
# the header through the pane and out, the header's keys; and the link's
# addresses.
foreach(part "play;-k;whole" "link;-k;link")
    list(POP_FRONT part name)
    add_test(NAME web.keyboard_${name}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/keyboard.py ${ZORBE_WEB_BUILD} ${part})
    set_tests_properties(web.keyboard_${name} PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()

# Phones and tablets in Chromium's device emulation with touch: the page's
# width and zoom and a swipe across, swipes up and down, and taps that type
# and judge; three tests of the one script, each a few of its cases.
foreach(part "page;-k;zooms;-k;across" "swipes;-k;both_ways" "taps;-k;tap;-k;reached")
    list(POP_FRONT part name)
    add_test(NAME web.touch_${name}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/touch.py ${ZORBE_WEB_BUILD} ${part})
    set_tests_properties(web.touch_${name} PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()
