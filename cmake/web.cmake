# The web player: the player's libraries and the DOM backend compiled by
# em++ into one script, which scripts/web-page writes into a page of its
# own; the native build's zorbe-tool packs the demo quizzes into copies of
# that page.

file(GLOB ZORBE_WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp platform/tree/*.cpp
     platform/tree/places/*.cpp)
add_executable(zorbe-program ${ZORBE_WEB_SOURCES})
target_link_libraries(zorbe-program PRIVATE zorbe_core)
set(zorbe_web_libraries
    ${CMAKE_SOURCE_DIR}/platform/web/web_dom.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_dialog.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_storage.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_clip.js
    ${CMAKE_SOURCE_DIR}/platform/web/web_touch.js)
# SHELL: keeps each --js-library with its file: link options are otherwise
# de-duplicated.
list(TRANSFORM zorbe_web_libraries PREPEND "SHELL:--js-library " OUTPUT_VARIABLE zorbe_web_library_options)
# One script with the WebAssembly inside it (SINGLE_FILE), written as
# JavaScript: Debian's Emscripten cannot write the HTML itself, which needs a
# minifier it lacks, and the page is ours anyway. Nothing is evaluated from
# text (DYNAMIC_EXECUTION=0), so the page's policy needs no 'unsafe-eval'.
# ASYNCIFY lets a message box wait for its answer in a page that cannot
# block: webShowMessage is where the program sleeps, and every function that
# can reach it, through the windows' procedures too, is instrumented (none
# is left out by a list of its own).
target_link_options(zorbe-program PRIVATE
    -sSINGLE_FILE=1 -sASYNCIFY=1 -sASYNCIFY_IMPORTS=webShowMessage -sDYNAMIC_EXECUTION=0
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
    ${zorbe_web_library_options})
set_target_properties(zorbe-program PROPERTIES SUFFIX .js LINK_DEPENDS "${zorbe_web_libraries}")
# Debian's Emscripten finds its JavaScript optimiser's modules (acorn) in
# Debian's Node folder, which a Node of another origin does not search.
set_target_properties(zorbe-program PROPERTIES
    RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

find_program(ZORBE_PYTHON python3 REQUIRED)
set(zorbe_page_template ${CMAKE_SOURCE_DIR}/platform/web/page.html)
set(zorbe_page_writer ${CMAKE_SOURCE_DIR}/scripts/web-page)

# zorbe.html: the player without a quiz, which shows the sample quiz.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zorbe.html
    COMMAND ${ZORBE_PYTHON} ${zorbe_page_writer} ${zorbe_page_template}
            $<TARGET_FILE:zorbe-program> ${CMAKE_BINARY_DIR}/zorbe.html
    DEPENDS zorbe-program ${zorbe_page_template} ${zorbe_page_writer}
    COMMENT "Writing zorbe.html")
set(zorbe_pages ${CMAKE_BINARY_DIR}/zorbe.html)

# The demo quizzes packed into the page by the native build's zorbe-tool,
# named as the native build names its packed demo players.
set(ZORBE_NATIVE_BUILD "" CACHE PATH "The native build whose zorbe-tool packs the demo pages")
if(ZORBE_NATIVE_BUILD)
    set(zorbe_tool ${ZORBE_NATIVE_BUILD}/zorbe-tool)
    file(GLOB demo_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/demo/pictures/*)
    foreach(demo "zorbe-demo:demo.toml" "zorbe-demo-list:list.toml")
        string(REPLACE ":" ";" demo ${demo})
        list(GET demo 0 page)
        list(GET demo 1 quiz)
        set(source ${CMAKE_SOURCE_DIR}/resources/demo/${quiz})
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.html
            # A page left by an older build may not be a player the tool
            # replaces: it is this build's own, and goes first.
            COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/${page}.html
            COMMAND ${zorbe_tool} pack ${source} -o ${CMAKE_BINARY_DIR}/${page}.html
                    --player ${CMAKE_BINARY_DIR}/zorbe.html
            DEPENDS ${CMAKE_BINARY_DIR}/zorbe.html ${zorbe_tool} ${source} ${demo_pictures}
            COMMENT "Packing ${quiz} into ${page}.html")
        list(APPEND zorbe_pages ${CMAKE_BINARY_DIR}/${page}.html)
    endforeach()
endif()
add_custom_target(web-pages ALL DEPENDS ${zorbe_pages})

# The picture reader's JPEG decoding in WebAssembly's SIMD, through
# Emscripten's SSE2 header: stb_image takes its SSE2 code, the one the
# x86-64 Linux player runs, only on an x86 target, which it is told this is.
target_compile_options(zorbe_platform PRIVATE -msimd128 -msse2)
target_compile_definitions(zorbe_platform PRIVATE STBI__X86_TARGET)
