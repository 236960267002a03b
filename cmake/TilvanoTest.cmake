# SPDX-License-Identifier: MIT
# tilvano_add_test(): registers one test with CTest, with its labels and how
# it runs, so that every folder's tests are added the same way.
#
#   tilvano_add_test(NAME COMMAND program [argument...] LABELS label... [GUI]
#                    [ENVIRONMENT VAR=VALUE...] [RUN_SERIAL] [TIMEOUT seconds]
#                    [FIXTURES_SETUP fixture...] [FIXTURES_REQUIRED fixture...]
#                    [DEPENDS test...])
#
# Labels, at least one:
#   unit     a test of one part of the program or of the library
#   faults   the meter under faults of the port, the line or the system
#   vm       a virtual machine boots (QEMU or Bochs); takes minutes
#   package  the Debian package and the program's library search paths
#   bench    a benchmark; the suite's runs leave them out
# GUI: the test's own process starts Qt's GUI (QTEST_MAIN over Qt Gui or
# Widgets), so it runs on Qt's headless platform, offscreen, and needs no
# display. A program a test starts gets its platform from the test.
# RUN_SERIAL: the test counts edges in real time or takes the cores, so no
# other test runs beside it.

set(TILVANO_TEST_LABELS unit faults vm package bench)

function(tilvano_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;RUN_SERIAL" "TIMEOUT"
        "COMMAND;LABELS;ENVIRONMENT;FIXTURES_SETUP;FIXTURES_REQUIRED;DEPENDS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tilvano_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_COMMAND)
        message(FATAL_ERROR "tilvano_add_test(${name}): no COMMAND")
    endif()
    if(NOT arg_LABELS)
        message(FATAL_ERROR "tilvano_add_test(${name}): no LABELS")
    endif()
    foreach(label IN LISTS arg_LABELS)
        if(NOT label IN_LIST TILVANO_TEST_LABELS)
            message(FATAL_ERROR "tilvano_add_test(${name}): label ${label} is not one of "
                "${TILVANO_TEST_LABELS}")
        endif()
    endforeach()

    if(arg_GUI)
        list(APPEND arg_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()

    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    if(arg_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_RUN_SERIAL)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    foreach(property TIMEOUT FIXTURES_SETUP FIXTURES_REQUIRED DEPENDS)
        if(DEFINED arg_${property})
            set_tests_properties(${name} PROPERTIES ${property} "${arg_${property}}")
        endif()
    endforeach()
endfunction()
