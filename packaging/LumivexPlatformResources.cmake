# What a Windows or macOS build of the executable carries besides its code:
# the icon, and the version and bundle data that the system shows. On Linux the
# icon comes from the hicolor theme instead (packaging/CMakeLists.txt).

set(LUMIVEX_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

function(lumivex_add_platform_resources target)
    set(icons ${LUMIVEX_PACKAGING_DIR}/icons)
    if(WIN32)
        # Qt's Windows plugin takes the resource named IDI_ICON1 as the
        # default window icon, and Explorer shows it for the .exe.
        set(LUMIVEX_ICO ${icons}/${LUMIVEX_APP_ID}.ico)
        configure_file(${LUMIVEX_PACKAGING_DIR}/windows/Lumivex.rc.in
            ${CMAKE_CURRENT_BINARY_DIR}/Lumivex.rc @ONLY)
        target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Lumivex.rc)
    elseif(APPLE)
        set(icns ${icons}/${LUMIVEX_APP_ID}.icns)
        set_source_files_properties(${icns} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
        target_sources(${target} PRIVATE ${icns})
        set_target_properties(${target} PROPERTIES
            MACOSX_BUNDLE_INFO_PLIST ${LUMIVEX_PACKAGING_DIR}/macos/Info.plist.in
            MACOSX_BUNDLE_GUI_IDENTIFIER ${LUMIVEX_APP_ID}
            MACOSX_BUNDLE_BUNDLE_NAME Lumivex
            MACOSX_BUNDLE_ICON_FILE ${LUMIVEX_APP_ID}.icns
            MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
            MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
            MACOSX_BUNDLE_COPYRIGHT "Copyright 2026 Orvane"
            XCODE_ATTRIBUTE_PRODUCT_BUNDLE_IDENTIFIER ${LUMIVEX_APP_ID})
    endif()
endfunction()
