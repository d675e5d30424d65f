# The Windows builds' unit tests, run under Wine. `make test` builds them
# first (presets mingw-i686 and mingw-x86_64) and turns these tests on.
if(NOT ZORBE_WINE_TESTS)
    return()
endif()

set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
# Once the prefix is made, its server is started again to stay up a minute
# after its last program: a server that ends seconds after its last program
# can be ending just as the next test's program connects, which then fails
# with "recvmsg: Connection reset by peer". It must not keep CTest's output
# open, or the step would never end.
add_test(NAME wine.prefix
    COMMAND sh -c "wineboot --init && wineserver -w && wineserver -p60 </dev/null >/dev/null 2>&1")
set_tests_properties(wine.prefix PROPERTIES
    ENVIRONMENT "WINEPREFIX=${wine_prefix};WINEDEBUG=-all" FIXTURES_SETUP wine TIMEOUT 300)

foreach(area ${ZORBE_WINDOWS_UNIT_TARGETS})
    foreach(arch win32 win64)
        set(exe ${ZORBE_${arch}_BUILD}/tests/${area}.exe)
        add_test(NAME wine.${arch}.${area}
            COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${wine_prefix} WINEDEBUG=-all
                    wine ${exe} --gtest_brief=1)
        set_tests_properties(wine.${arch}.${area} PROPERTIES
            FIXTURES_REQUIRED wine TIMEOUT 600)
    endforeach()
endforeach()
