# Desktop integration: the desktop entry, the MIME type of screen files, the AppStream
# metainfo, the icons, the manual pages and the documentation, with their install rules
# and tests. Included at the end of the top CMakeLists.txt, once every target exists.

set(VELLAMOR_APP_ID io.github.vellamor.Vellamor)
set(VELLAMOR_RELEASE_DATE 2026-12-21)
set(VELLAMOR_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)

# --- Manual pages: the version filled in, then compressed as Debian ships them --------
set(VELLAMOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(VELLAMOR_MAN_PAGES)
foreach(page vellamor vellamor-headless vellamor-convert)
  configure_file(${CMAKE_SOURCE_DIR}/doc/${page}.1.in ${VELLAMOR_MAN_DIR}/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${VELLAMOR_MAN_DIR}/${page}.1.gz
    COMMAND ${VELLAMOR_GZIP} -9 -n -c ${VELLAMOR_MAN_DIR}/${page}.1 > ${VELLAMOR_MAN_DIR}/${page}.1.gz
    DEPENDS ${VELLAMOR_MAN_DIR}/${page}.1
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND VELLAMOR_MAN_PAGES ${VELLAMOR_MAN_DIR}/${page}.1.gz)
endforeach()
add_custom_target(vellamor_man ALL DEPENDS ${VELLAMOR_MAN_PAGES})

# --- Install rules ------------------------------------------------------------------
install(FILES ${VELLAMOR_DESKTOP_DIR}/${VELLAMOR_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELLAMOR_DESKTOP_DIR}/${VELLAMOR_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELLAMOR_DESKTOP_DIR}/${VELLAMOR_APP_ID}.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
install(FILES ${VELLAMOR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The copyright file in Debian's machine-readable format, where Debian looks for it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  ${CMAKE_SOURCE_DIR}/data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- Tests --------------------------------------------------------------------------
if(NOT VELLAMOR_TESTS)
  return()
endif()
# The validators of the desktop entry and the metainfo, and the files agreeing on names.
add_test(NAME desktop_files
  COMMAND ${CMAKE_SOURCE_DIR}/tests/desktop_files_test.sh ${CMAKE_SOURCE_DIR})
# The manual pages format without a warning.
add_test(NAME man_pages COMMAND ${CMAKE_SOURCE_DIR}/tests/man_pages_test.sh ${VELLAMOR_MAN_DIR}
  vellamor vellamor-headless vellamor-convert)
if(TARGET vellamor-headless)
  # Screen files that the program writes are recognised by their content; palettes not.
  add_test(NAME mime_type
    COMMAND ${CMAKE_SOURCE_DIR}/tests/mime_type_test.sh $<TARGET_FILE:vellamor-headless>
            ${VELLAMOR_DESKTOP_DIR}/${VELLAMOR_APP_ID}.xml)
  # The committed icons are what the key script draws.
  add_test(NAME icon_up_to_date
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_icon.sh --check $<TARGET_FILE:vellamor-headless>)
  set_tests_properties(mime_type icon_up_to_date PROPERTIES TIMEOUT 120)
endif()
