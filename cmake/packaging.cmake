# The Debian package: `cpack -G DEB` in the build folder makes vellamor_VERSION_ARCH.deb
# holding everything that `cmake --install` installs, under /usr.

set(CPACK_PACKAGE_NAME vellamor)
set(CPACK_PACKAGE_VENDOR "The Vellamor developers")
set(CPACK_PACKAGE_CONTACT "The Vellamor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keyboard-driven paint program for the CGA, EGA and VGA screen modes")
set(CPACK_PACKAGE_DESCRIPTION
  "Vellamor is a full-screen paint program for the graphics modes of the old PC video \
adapters. It looks, sounds and behaves as those adapters did: six screen modes from \
320 x 200 with 4 colours to 320 x 200 with 256 colours, a one-pixel cursor moved with \
the arrow keys, single-key tools, a colour chooser that edits the palette, and a text \
menu with screen and palette files and the manual.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries: worked out from the binaries where dpkg-shlibdeps is there,
# else the ones the program links.
find_program(VELLAMOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VELLAMOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libpng16-16, libimagequant0, liblz4-1, libgomp1, \
libsdl2-image-2.0-0, libgif7, libwebp7, libtiff6")
endif()

include(CPack)

# The package builds in a temporary folder and holds every installed file.
if(NOT VELLAMOR_TESTS)
  return()
endif()
add_test(NAME debian_package
  COMMAND ${CMAKE_SOURCE_DIR}/tests/debian_package_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(debian_package PROPERTIES TIMEOUT 300)
