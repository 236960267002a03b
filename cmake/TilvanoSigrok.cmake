# SPDX-License-Identifier: MIT
# Whether the logic-analyzer module libport-sigrok.so is built: with
# TILVANO_WITH_SIGROK AUTO when pkg-config finds libsigrok, always with ON
# (failing without it), never with OFF. Sets TILVANO_ANALYZER_MODULE, and for
# the module the imported target PkgConfig::LIBSIGROK with the soname of the
# library it links (TILVANO_LIBSIGROK_SONAME, "libsigrok.so.4") and the
# Debian package that holds it (TILVANO_LIBSIGROK_PACKAGE, "libsigrok4").
set(TILVANO_WITH_SIGROK AUTO CACHE STRING
    "Build the logic-analyzer module libport-sigrok.so: AUTO (when libsigrok is found), ON, OFF")
set_property(CACHE TILVANO_WITH_SIGROK PROPERTY STRINGS AUTO ON OFF)

set(TILVANO_ANALYZER_MODULE OFF)
if(NOT TILVANO_WITH_SIGROK STREQUAL "OFF")
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(LIBSIGROK QUIET IMPORTED_TARGET libsigrok)
    endif()
    if(LIBSIGROK_FOUND)
        set(TILVANO_ANALYZER_MODULE ON)
    elseif(TILVANO_WITH_SIGROK STREQUAL "ON")
        message(FATAL_ERROR "TILVANO_WITH_SIGROK is ON, but pkg-config finds no libsigrok "
            "(install libsigrok-dev)")
    endif()
endif()

if(TILVANO_ANALYZER_MODULE)
    find_library(tilvano_libsigrok_file NAMES sigrok HINTS ${LIBSIGROK_LIBRARY_DIRS} NO_CACHE)
    file(REAL_PATH "${tilvano_libsigrok_file}" tilvano_libsigrok_real)
    get_filename_component(tilvano_libsigrok_name "${tilvano_libsigrok_real}" NAME)
    if(NOT tilvano_libsigrok_name MATCHES "^(libsigrok\\.so\\.([0-9]+))")
        message(FATAL_ERROR "cannot tell libsigrok's soname from ${tilvano_libsigrok_real}")
    endif()
    set(TILVANO_LIBSIGROK_SONAME "${CMAKE_MATCH_1}")
    set(TILVANO_LIBSIGROK_PACKAGE "libsigrok${CMAKE_MATCH_2}")
    message(STATUS "Logic-analyzer module: built, linking ${TILVANO_LIBSIGROK_SONAME} "
        "(libsigrok ${LIBSIGROK_VERSION})")
else()
    message(STATUS "Logic-analyzer module: not built (TILVANO_WITH_SIGROK=${TILVANO_WITH_SIGROK})")
endif()
