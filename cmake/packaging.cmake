# Installing Hollin, and its packages (./hollin.sh package): the player, the tools, the fonts the player
# draws text with, and the README. An installed player finds its fonts in ../share/hollin/fonts and the
# native modules a studio supplies in ../lib/hollin/plugins, both relative to its own folder, so the
# tree can be unpacked anywhere.
include(GNUInstallDirs)
# Installing (and packing) takes the programs as built; it does not build the whole tree first, so a
# tree that built only some targets can still be packed, and says so when a program is missing.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

foreach(program hollin hollin-pack hollin-devserver hollin-mapedit)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The default fonts (DejaVu Sans, WenQuanYi Micro Hei for CJK), with their licences.
set(HOLLIN_FONT_FILES /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
foreach(font ${HOLLIN_FONT_FILES})
  if(EXISTS ${font})
    install(FILES ${font} DESTINATION ${CMAKE_INSTALL_DATADIR}/hollin/fonts)
  else()
    message(WARNING "${font} is missing: the package will carry no copy of it (install fonts-dejavu-core and fonts-wqy-microhei)")
  endif()
endforeach()
foreach(licence fonts-dejavu-core fonts-wqy-microhei)
  if(EXISTS /usr/share/doc/${licence}/copyright)
    install(FILES /usr/share/doc/${licence}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/hollin/fonts
            RENAME ${licence}.copyright)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hollin)
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_LIBDIR}/hollin/plugins)

set(CPACK_PACKAGE_NAME hollin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A native host for Lua-scripted online games, headless or in a window, with its packer and servers")
set(CPACK_PACKAGE_FILE_NAME hollin-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_CONTACT "Hollin developers")
set(CPACK_GENERATOR "DEB;TGZ")
# Packages ship without debug information (the build tree keeps it).
set(CPACK_STRIP_FILES ON)
# The tree of the .tar.gz starts at the install prefix's contents (bin/, share/, lib/).
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the player loads when first needed (engine/base/shared_library.h) are not among the
# ones its binary names, so the dependency scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsdl2-2.0-0, libsndfile1, libvorbis0a, libogg0")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
