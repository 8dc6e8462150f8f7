# The portable folder of a Windows build: the program at the top, the Qt
# libraries beside it, the platform and style plugins in the folders Qt looks
# for next to the program, the compiler's runtime, and the licences. The
# program keeps no settings and writes only its shortlist, in the user's
# application data folder, so the folder runs wherever it is unpacked. make
# windows stages it with cmake --install and zips it.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Sql>
    DESTINATION .)
# The shortlist's SQLite driver, with SQLite built into it.
install(FILES $<TARGET_FILE:Qt6::QSQLiteDriverPlugin> DESTINATION sqldrivers)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME Lumivex.txt)
# The readings, strokes, levels and meanings compiled into the program.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/licenses/Unicode-DFS-2016.txt DESTINATION licenses RENAME Unicode.txt)
# The traditional forms compiled into the program come from OpenCC.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/licenses/Apache-2.0.txt DESTINATION licenses RENAME OpenCC.txt)
# The homophones' word list, read at run time from rime-data/ beside the
# program, as Debian's rime-data-terra-pinyin installs it, with its licence
# (LGPL-3.0, which builds on the GPL-3.0) and Debian's copyright files of it
# and of rime-essay, whose frequencies it holds. Without it the program
# shows no homophones.
set(LUMIVEX_WORD_LIST /usr/share/rime-data/build/terra_pinyin.table.txt)
if(EXISTS ${LUMIVEX_WORD_LIST})
    install(FILES ${LUMIVEX_WORD_LIST} DESTINATION rime-data)
    install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses/rime RENAME LGPL-3.txt)
    install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses/rime RENAME GPL-3.txt)
    foreach(package rime-data-terra-pinyin rime-essay)
        if(EXISTS /usr/share/doc/${package}/copyright)
            install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses/rime RENAME ${package}.txt)
        endif()
    endforeach()
else()
    message(WARNING "No ${LUMIVEX_WORD_LIST} (Debian: rime-data-terra-pinyin): the folder will show no homophones")
endif()
# A Qt built by scripts/windows/build-qt keeps its licences beside it.
if(IS_DIRECTORY "${QT6_INSTALL_PREFIX}/licenses")
    install(DIRECTORY "${QT6_INSTALL_PREFIX}/licenses/" DESTINATION licenses/Qt)
endif()

# MinGW's C++ runtime, exception handling and threads: where the compiler
# finds them (Debian's MinGW), or beside the compiler (the MinGW of Qt's
# installer).
if(MINGW)
    get_filename_component(compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}")
            set(path "${compiler_dir}/${dll}")
        endif()
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "Neither the compiler nor its folder has ${dll}")
        endif()
        install(FILES "${path}" DESTINATION .)
    endforeach()
    # Debian's MinGW packages say under what terms their runtime is shipped.
    foreach(package gcc-mingw-w64-base mingw-w64-common)
        if(EXISTS /usr/share/doc/${package}/copyright)
            install(FILES /usr/share/doc/${package}/copyright
                DESTINATION licenses/MinGW RENAME ${package}.txt)
        endif()
    endforeach()
endif()
