# The two includes a library's include path cannot refuse, refused by a step
# of the build that runs before the library's files compile:
#   - "../<folder>/<file>.h": a quoted include is looked for beside the
#     including file first, so a path through ".." reaches any folder;
#   - <Qt<Module>/<file>>: Qt's headers share one root folder, so the header of
#     a module the library does not link (QtWidgets below reports and app) is
#     found through the modules it does link.
#
# Included by src/CMakeLists.txt, it defines halvane_check_includes(TARGET);
# run by that step as `cmake -P`, it checks one folder.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    include(${PROJECT_SOURCE_DIR}/cmake/LinkedTargets.cmake)
    set(halvane_layer_includes_script ${CMAKE_CURRENT_LIST_FILE})

    # The Qt modules TARGET links, directly or through any library it links.
    function(halvane_linked_qt_modules target result)
        halvane_linked_targets(${target} linked)
        set(modules "")
        foreach(item IN LISTS linked)
            if(item MATCHES "^Qt6::(.+)$")
                list(APPEND modules ${CMAKE_MATCH_1})
            endif()
        endforeach()
        set(${result} ${modules} PARENT_SCOPE)
    endfunction()

    # halvane_check_includes(TARGET): TARGET's files compile only after every
    # file in its folder has passed the check.
    function(halvane_check_includes target)
        get_target_property(folder ${target} SOURCE_DIR)
        file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        halvane_linked_qt_modules(${target} modules)
        string(REPLACE ";" "," modules "${modules}")
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DTOP=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
                    -DTARGET=${target} -DQT_MODULES=${modules} -P ${halvane_layer_includes_script}
            COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
            DEPENDS ${files} ${halvane_layer_includes_script}
            COMMENT "Checking the includes of ${target}"
            VERBATIM)
        add_custom_target(${target}_includes DEPENDS ${stamp})
        add_dependencies(${target} ${target}_includes)
    endfunction()
    return()
endif()

# The step: every #include in FOLDER's files, each fault named as a compiler
# names one, so that an editor can jump to it.
cmake_minimum_required(VERSION 3.22)
string(REPLACE "," ";" linked_modules "${QT_MODULES}")
file(RELATIVE_PATH folder_name ${TOP} ${FOLDER})
file(GLOB files ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(faults 0)
foreach(file IN LISTS files)
    file(READ ${file} text)
    file(RELATIVE_PATH name ${TOP} ${file})
    set(rest "${text}")
    set(line 1)
    while(TRUE)
        string(FIND "${rest}" "#include" at)
        if(at LESS 0)
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${at} before)
        string(REGEX MATCHALL "\n" newlines "${before}")
        list(LENGTH newlines count)
        math(EXPR line "${line} + ${count}")
        math(EXPR after "${at} + 8")
        string(SUBSTRING "${rest}" ${after} -1 rest)
        # Only a directive: "#include" first on its line.
        if(NOT before MATCHES "(^|\n)[ \t]*$")
            continue()
        endif()
        string(REGEX MATCH "^[ \t]*([<\"][^>\"\n]*[>\"])" directive "${rest}")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "^[<\"](.*/)?\\.\\./")
            message("${name}:${line}: error: ${header} reaches another folder through \"..\"; "
                    "${folder_name} includes its own headers and those of the folders "
                    "${TARGET} links as \"<folder>/<file>.h\" (see src/CMakeLists.txt)")
            math(EXPR faults "${faults} + 1")
        elseif(header MATCHES "^<Qt([A-Za-z]+)/" AND NOT CMAKE_MATCH_1 IN_LIST linked_modules)
            message("${name}:${line}: error: ${header} is a header of Qt6::${CMAKE_MATCH_1}, "
                    "which ${TARGET} does not link; a folder includes the headers of the Qt "
                    "modules it links, and nothing below reports and app links a widget "
                    "module, so that every command runs without a window (see src/CMakeLists.txt)")
            math(EXPR faults "${faults} + 1")
        endif()
    endwhile()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${folder_name}: ${faults} include(s) cross the layers")
endif()
