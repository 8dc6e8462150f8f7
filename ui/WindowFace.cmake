# The window's own texts come from a copy of the installed Ming face cut down
# to their characters: a Chinese face is tens of megabytes, and each glyph
# read from it maps another 64 KB of the file into the process. Everything
# else, typed text included, still comes from the installed face, which the
# copy is used beside only when it is installed.
set(LUMIVEX_WINDOW_FACE_SOURCE_FAMILY "AR PL UMing CN")
set(LUMIVEX_WINDOW_FACE_FAMILY "Lumivex Song")

find_program(LUMIVEX_FC_LIST fc-list)
if(LUMIVEX_FC_LIST)
    execute_process(COMMAND "${LUMIVEX_FC_LIST}" "--format=%{file}|%{index}\\n" "${LUMIVEX_WINDOW_FACE_SOURCE_FAMILY}"
        OUTPUT_VARIABLE source_face OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# The first interpreter that has fontTools: Debian's python3-fonttools is for
# the system's interpreter, which another on the PATH may hide.
find_program(LUMIVEX_PYTHON NAMES python3)
set(face_python "")
foreach(candidate "${LUMIVEX_PYTHON}" /usr/bin/python3)
    if(candidate AND NOT face_python)
        execute_process(COMMAND "${candidate}" -c "import fontTools.subset"
            RESULT_VARIABLE no_font_tools OUTPUT_QUIET ERROR_QUIET)
        if(no_font_tools EQUAL 0)
            set(face_python "${candidate}")
        endif()
    endif()
endforeach()

if(source_face MATCHES "^([^|\n]+)\\|([0-9]+)" AND face_python)
    set(source_file "${CMAKE_MATCH_1}")
    set(source_index "${CMAKE_MATCH_2}")
    set(window_face "${CMAKE_CURRENT_BINARY_DIR}/fonts/window.ttf")
    # The copy's copyright and licence, which the Debian package carries.
    set(notice "${CMAKE_CURRENT_BINARY_DIR}/fonts/copyright.window-face")
    set_property(GLOBAL PROPERTY LUMIVEX_WINDOW_FACE_NOTICE "${notice}")
    add_custom_command(OUTPUT "${window_face}" "${notice}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/fonts"
        COMMAND "${face_python}" "${PROJECT_SOURCE_DIR}/scripts/window-face" "${source_file}" "${source_index}"
                "${LUMIVEX_WINDOW_FACE_FAMILY}" "${CMAKE_CURRENT_SOURCE_DIR}/Uname.ui" "${window_face}" "${notice}"
        DEPENDS "${PROJECT_SOURCE_DIR}/scripts/window-face" "${CMAKE_CURRENT_SOURCE_DIR}/Uname.ui" "${source_file}"
        COMMENT "Cutting ${LUMIVEX_WINDOW_FACE_SOURCE_FAMILY} down to the window's characters"
        VERBATIM)
    set_source_files_properties("${window_face}" PROPERTIES QT_RESOURCE_ALIAS window.ttf GENERATED TRUE)
    # Uncompressed, so that the face is read where the program is mapped.
    qt_add_resources(lumivex_ui "window_face"
        PREFIX "/fonts"
        FILES "${window_face}"
        OPTIONS -no-compress)
    target_compile_definitions(lumivex_ui PRIVATE
        LUMIVEX_WINDOW_FACE=":/fonts/window.ttf"
        LUMIVEX_WINDOW_FACE_FAMILY="${LUMIVEX_WINDOW_FACE_FAMILY}"
        LUMIVEX_WINDOW_FACE_SOURCE_FAMILY="${LUMIVEX_WINDOW_FACE_SOURCE_FAMILY}")
    message(STATUS "Window face: ${LUMIVEX_WINDOW_FACE_SOURCE_FAMILY} from ${source_file}, index ${source_index}")
else()
    message(STATUS "Window face: not made (needs ${LUMIVEX_WINDOW_FACE_SOURCE_FAMILY} and Python's fontTools)")
endif()
