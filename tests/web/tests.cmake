# The web player in headless Chromium, from the pages `make web` writes in
# the web build. The pages are built by em++ in a build of their own, never
# as part of this one: a test whose page is missing is skipped.
set(ZORBE_WEB_BUILD ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "The web build whose pages are tested")
add_test(NAME web.list_demo
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/list_demo.py
            ${ZORBE_WEB_BUILD}/zorbe-demo-list.html)
set_tests_properties(web.list_demo PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
add_test(NAME web.packed_quiz
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/packed_quiz.py ${ZORBE_WEB_BUILD})
set_tests_properties(web.packed_quiz PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
