# Real windows under Xvfb: each test starts its own display.

# add_gui_test(NAME TIMEOUT SCRIPT ARGS...): runs tests/gui/SCRIPT on a
# display of its own. The scripts' waits end shortly before TIMEOUT, which
# they read from ZORBE_GUI_TIMEOUT, so that a failure is reported in full.
# In the sanitizer build the player runs with AddressSanitizer: leaks that
# the system's libraries keep for the life of the process (the X client
# library, fonts, FLTK's caches) are named in lsan-suppressions.txt; none of
# ours is.
function(add_gui_test name timeout script)
    add_test(NAME ${name}
        COMMAND ${CMAKE_SOURCE_DIR}/tests/gui/with-xvfb
                ${CMAKE_SOURCE_DIR}/tests/gui/${script} ${ARGN})
    set(environment ZORBE_GUI_TIMEOUT=${timeout})
    if(ZORBE_SANITIZE)
        list(APPEND environment
             LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/gui/lsan-suppressions.txt:print_suppressions=0)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${environment}")
endfunction()

if(TARGET zorbe)
    add_gui_test(gui.sample_quiz 60 main_window.sh $<TARGET_FILE:zorbe> "Nom du zorbe"
                 expect-message)
    add_gui_test(gui.demo 60 main_window.sh ${CMAKE_BINARY_DIR}/zorbe-demo "Drapeaux du monde")
    add_gui_test(gui.demo_list 60 main_window.sh ${CMAKE_BINARY_DIR}/zorbe-demo-list
                 "Petit tour de France")
    add_gui_test(gui.pictures 60 picture_demo.sh ${CMAKE_BINARY_DIR}/zorbe-demo)
    add_gui_test(gui.keyboard 60 keyboard.sh $<TARGET_FILE:zorbe-tool> $<TARGET_FILE:zorbe>)
    add_gui_test(gui.hide_solved 60 hide_solved.sh ${CMAKE_BINARY_DIR}/zorbe-demo)
    add_gui_test(gui.fltk_controls 90 fltk_controls.sh $<TARGET_FILE:zorbe-tool>
                 $<TARGET_FILE:zorbe>)
    add_gui_test(gui.fltk_tab 180 fltk_tab.sh $<TARGET_FILE:zorbe-tool> $<TARGET_FILE:zorbe>)
    add_gui_test(gui.fltk_dialogs 90 fltk_dialogs.sh $<TARGET_FILE:zorbe-tool>
                 $<TARGET_FILE:zorbe>)
    add_gui_test(gui.alternatives 60 alternatives.sh $<TARGET_FILE:zorbe-tool>
                 $<TARGET_FILE:zorbe>)
    add_gui_test(gui.spread 60 spread.sh $<TARGET_FILE:zorbe-tool> $<TARGET_FILE:zorbe>)
    add_gui_test(gui.two_windows 90 two_windows.sh $<TARGET_FILE:zorbe-tool> $<TARGET_FILE:zorbe>)
    add_gui_test(gui.preview 60 preview.sh $<TARGET_FILE:zorbe-tool> $<TARGET_FILE:zorbe>)
    add_gui_test(gui.font_widths 60 font_widths.sh $<TARGET_FILE:zorbe-font-widths>
                 ${CMAKE_SOURCE_DIR}/authoring/font_widths_table.cpp)
endif()

# The player a pupil receives is one file: only the native build links FLTK
# and the C++ runtime in (the sanitizer build's players need its runtime).
# Skipped where no mount namespace may be made to hide the system's FLTK.
if(TARGET demo AND NOT ZORBE_SANITIZE)
    add_gui_test(gui.one_file_player 90 one_file_player.sh $<TARGET_FILE:zorbe>
                 ${CMAKE_BINARY_DIR}/zorbe-demo "Drapeaux du monde")
    set_tests_properties(gui.one_file_player PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Clips played in real windows, from the clip demos.
if(TARGET demo-clips)
    foreach(kind audio video)
        add_gui_test(gui.clips_${kind} 60 clips.sh ${kind} ${CMAKE_BINARY_DIR}/zorbe-demo-${kind})
    endforeach()
    # Playlists as clips are refused, and no request reaches their server.
    add_gui_test(gui.clip_playlists 90 clip_playlists.sh ${CMAKE_BINARY_DIR}/zorbe-demo-audio)
    # Without libmpv the quiz says its clips cannot play, and what to install.
    add_gui_test(gui.no_media_host 60 no_media_host.sh ${CMAKE_BINARY_DIR}/zorbe-demo-audio
                 "^Combien de")
    set_tests_properties(gui.no_media_host PROPERTIES SKIP_RETURN_CODE 77)
endif()
