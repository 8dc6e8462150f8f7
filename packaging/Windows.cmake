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
# The readings, strokes and traditional forms compiled into the program.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/licenses/Unicode-DFS-2016.txt DESTINATION licenses RENAME Unicode.txt)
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
