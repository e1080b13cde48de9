# The shipped stroke fonts, generated into the staged data folder (and installed with
# it) from the Hershey fonts of hershey-fonts-data and the embedded 8 x 8 VGA font.
set(VELLAMOR_HERSHEY_FONTS /usr/share/hershey-fonts CACHE PATH "Folder of the Hershey .jhf fonts")
add_executable(make_stroke_fonts ${CMAKE_CURRENT_LIST_DIR}/make_stroke_fonts.cpp)
target_link_libraries(make_stroke_fonts PRIVATE vellamor_platform vellamor_warnings)

set(STROKE_FONT_SOURCES)
set(HERSHEY_FILES)
foreach(source rowmans scripts gothiceng timesr timesi futural)
  list(APPEND STROKE_FONT_SOURCES ${VELLAMOR_HERSHEY_FONTS}/${source}.jhf)
  list(APPEND HERSHEY_FILES ${source}.jhf)
endforeach()
vellamor_require_files(VELLAMOR_HERSHEY_FONTS hershey-fonts-data ${HERSHEY_FILES})
set(STROKE_FONT_FILES)
foreach(font ROMAN SCRIPT GOTHIC SERIF ITALIC FUTURA SMALL SYSTEM)
  list(APPEND STROKE_FONT_FILES ${VELLAMOR_STAGED_DATA}/${font}.FNT)
endforeach()
add_custom_command(
  OUTPUT ${STROKE_FONT_FILES}
  COMMAND make_stroke_fonts ${VELLAMOR_HERSHEY_FONTS} ${VELLAMOR_STAGED_DATA}
  DEPENDS make_stroke_fonts ${STROKE_FONT_SOURCES}
  COMMENT "Writing the stroke fonts"
  VERBATIM)
add_custom_target(vellamor_stroke_fonts DEPENDS ${STROKE_FONT_FILES})
