# Build conventions shared by every module of the suite.
include_guard(GLOBAL)

add_compile_definitions(UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601 NOMINMAX)
add_compile_options(-Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
# Every .exe and .dll carries its runtime, so it stands alone in the device's install folder.
add_link_options(-static -static-libgcc -static-libstdc++)
# Resource scripts are UTF-8 (they hold the Russian texts as they stand).
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

# Programs and tests run inside the test device.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR} run)
set(SUITE_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests)

# The device is made once per build tree, before anything runs in it.
add_custom_command(OUTPUT ${SUITE_DEVICE_DIR}/.suite-device
    COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR} init
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/device
    COMMENT "Making the test device"
    USES_TERMINAL)
add_custom_target(device_init ALL DEPENDS ${SUITE_DEVICE_DIR}/.suite-device)

# The desktop computer the handheld is cradled in: a prefix of its own, with the desktop's
# programs and libraries (bin/desktop), reaching the device only through the synchronisation link.
set(SUITE_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop-pc)
set(SUITE_DESKTOP_BIN_DIR ${SUITE_BIN_DIR}/desktop)
file(MAKE_DIRECTORY ${SUITE_DESKTOP_BIN_DIR})
add_custom_command(OUTPUT ${SUITE_DESKTOP_DIR}/.suite-device
    COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DESKTOP_DIR} init desktop
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/device
    COMMENT "Making the test desktop"
    USES_TERMINAL)
add_custom_target(desktop_init ALL DEPENDS ${SUITE_DESKTOP_DIR}/.suite-device)
set(SUITE_DESKTOP_EMULATOR ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DESKTOP_DIR} run)

# A program or library of the desktop: it goes to bin/desktop and from there into the desktop.
function(suite_desktop_deliverable target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${SUITE_DESKTOP_BIN_DIR}
        PREFIX ""
        CROSSCOMPILING_EMULATOR "${SUITE_DESKTOP_EMULATOR}")
    set_property(GLOBAL APPEND PROPERTY SUITE_DESKTOP_DELIVERABLES ${target})
endfunction()

# A deliverable of the suite: it goes to bin/ and from there into the device's install folder.
function(suite_deliverable target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${SUITE_BIN_DIR}
        PREFIX "")
    set_property(GLOBAL APPEND PROPERTY SUITE_DELIVERABLES ${target})
endfunction()

# Data files for the install folder (engine data, catalogues): each is copied into bin/data/.
function(suite_device_data target)
    set_property(GLOBAL APPEND PROPERTY SUITE_DELIVERABLES ${target})
endfunction()

# Registry data of the device's own platform (REGEDIT4, 8-bit): imported when the device is
# installed. What the suite's installation writes is not here but in the installer's kit
# (suite_kit_registry), from which the device gets it too.
function(suite_device_registry file)
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${SUITE_DEVICE_REG_DIR}/${name} COPYONLY)
endfunction()

# Lines of the main files' registry file in the installer's kit (the installer's line format,
# 8-bit in code page 1251, lines ended by CR LF), in the order of the modules.
function(suite_kit_registry file)
    set_property(GLOBAL APPEND PROPERTY SUITE_KIT_MAIN_REGISTRY ${file})
endfunction()

# A program that tests start in the device (a fixture, not a deliverable).
function(suite_test_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_BIN_DIR})
    set_property(GLOBAL APPEND PROPERTY SUITE_TEST_PROGRAMS ${target})
endfunction()

# A GoogleTest program, run in the device by ctest.
#   suite_test(NAME SOURCES a.cpp ... [LIBS lib ...] [LOCKS lock ...] [DEPENDS target ...] [SERIAL]
#              [DESKTOP] [FIXTURES fixture ...])
# LOCKS names what the tests change that other tests read (for example "registry.suite",
# "device.install"), so ctest -j never runs two such tests at once.
# DESKTOP runs the program in the desktop instead of the device. FIXTURES names further ctest
# fixtures the tests need, such as "synclink" (the device's link agent, paired with the desktop).
function(suite_test name)
    cmake_parse_arguments(T "SERIAL;DESKTOP" "" "SOURCES;LIBS;LOCKS;DEPENDS;FIXTURES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE suite_testsupport_main ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_BIN_DIR})
    add_dependencies(${name} device_init)
    if(T_DEPENDS)
        add_dependencies(${name} ${T_DEPENDS})
    endif()
    set(fixtures device ${T_FIXTURES})
    if(T_DESKTOP)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${SUITE_DESKTOP_EMULATOR}")
        add_dependencies(${name} desktop_init)
        list(APPEND fixtures desktop)
        set_property(GLOBAL APPEND PROPERTY SUITE_DESKTOP_TESTS ${name})
    endif()
    set(props FIXTURES_REQUIRED device)
    # SERIAL: the tests change what tests of other modules may read without a lock (such as the
    # suite key's "Path"), so each of them runs with no other test beside it.
    if(T_SERIAL)
        list(APPEND props RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        DISCOVERY_TIMEOUT 120
        PROPERTIES ${props} TIMEOUT 300)
    # The discovered tests get their PROPERTIES through a command line that splits every list, so
    # a test holding several locks would keep only the first one (and the others would turn into
    # nonsense properties). The locks and fixtures are set instead by a file of ours that ctest
    # reads after the discovered tests, where the lists stay whole.
    set(lists_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
    file(WRITE ${lists_file}
        "if(DEFINED ${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES FIXTURES_REQUIRED \"${fixtures}\")\n")
    if(T_LOCKS)
        file(APPEND ${lists_file}
            "  set_tests_properties(\${${name}_TESTS} PROPERTIES RESOURCE_LOCK \"${T_LOCKS}\")\n")
    endif()
    file(APPEND ${lists_file} "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${lists_file})
    set_property(GLOBAL APPEND PROPERTY SUITE_TESTS ${name})
endfunction()

include(GoogleTest)

# Called once at the end of the top-level list: installs the deliverables into the device and
# keeps the Wine server up for the whole test run.
function(suite_finish)
    get_property(deliverables GLOBAL PROPERTY SUITE_DELIVERABLES)
    get_property(tests GLOBAL PROPERTY SUITE_TESTS)
    get_property(programs GLOBAL PROPERTY SUITE_TEST_PROGRAMS)
    # The install runs again only when something it copied or read changed (tools/device writes
    # the list), so that a build with nothing new costs no install.
    set(installed ${SUITE_DEVICE_DIR}/.suite-installed)
    add_custom_command(OUTPUT ${installed}
        COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR}
                install ${SUITE_BIN_DIR} ${SUITE_DEVICE_REG_DIR} --depfile ${installed}.d ${installed}
        DEPFILE ${installed}.d
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/device ${SUITE_DEVICE_DIR}/.suite-device
        COMMENT "Installing the suite into the test device"
        USES_TERMINAL)
    add_custom_target(device_install ALL DEPENDS ${installed})
    add_dependencies(device_install device_init)
    if(deliverables)
        add_dependencies(device_install ${deliverables})
    endif()
    foreach(t IN LISTS tests)
        add_dependencies(${t} device_install)
        if(programs)
            add_dependencies(${t} ${programs})
        endif()
    endforeach()

    # The desktop: its libraries in place before any of its tests runs, its Wine server kept up.
    get_property(desktop_deliverables GLOBAL PROPERTY SUITE_DESKTOP_DELIVERABLES)
    get_property(desktop_tests GLOBAL PROPERTY SUITE_DESKTOP_TESTS)
    add_custom_target(desktop_install ALL
        COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DESKTOP_DIR} desktop-install ${SUITE_BIN_DIR}
        COMMENT "Installing the desktop's libraries into the test desktop"
        USES_TERMINAL)
    add_dependencies(desktop_install desktop_init)
    if(desktop_deliverables)
        add_dependencies(desktop_install ${desktop_deliverables})
    endif()
    if(TARGET glottacore)
        add_dependencies(desktop_install glottacore)  # the desktop has its own copy
    endif()
    foreach(t IN LISTS desktop_tests)
        add_dependencies(${t} desktop_install)
    endforeach()
    # The desktop kept up for the whole run (the keeper's header says why).
    set(keeper $<TARGET_FILE:suite_desktop_keeper>)
    add_test(NAME desktop.start COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DESKTOP_DIR} start ${keeper})
    add_test(NAME desktop.stop COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DESKTOP_DIR} stop)
    set_tests_properties(desktop.start PROPERTIES FIXTURES_SETUP desktop)
    set_tests_properties(desktop.stop PROPERTIES FIXTURES_CLEANUP desktop)
    # The synchronisation link: the device paired with the desktop and its agent serving.
    add_test(NAME synclink.start COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR}
             link ${SUITE_DESKTOP_DIR} start)
    add_test(NAME synclink.stop COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR}
             link ${SUITE_DESKTOP_DIR} stop)
    set_tests_properties(synclink.start PROPERTIES FIXTURES_SETUP synclink FIXTURES_REQUIRED "device;desktop")
    set_tests_properties(synclink.stop PROPERTIES FIXTURES_CLEANUP synclink)

    add_test(NAME device.start COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR} start ${keeper})
    add_test(NAME device.stop COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR} stop)
    set_tests_properties(device.start PROPERTIES FIXTURES_SETUP device)
    set_tests_properties(device.stop PROPERTIES FIXTURES_CLEANUP device)
endfunction()
