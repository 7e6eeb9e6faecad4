# The Debian binary package, made by CPack's DEB generator (scripts/package.sh).
# Included from the top-level CMakeLists.txt after the install rules.

# The copyright and changelog files a Debian package must carry; `cmake --install`
# leaves them out, the package puts them in.
set(OSTRA_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/ostra-calculator)
add_custom_command(OUTPUT changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/changelog changelog
  COMMAND gzip -9nf changelog
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${OSTRA_PACKAGE_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostra-calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostra Calculator developers")
set(CPACK_PACKAGE_CONTACT "Ostra Calculator developers <developers@ostra-calculator.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scientific desktop calculator with reverse Polish notation")
set(CPACK_PACKAGE_DESCRIPTION
  "A calculator that works like a pocket scientific calculator with reverse
Polish notation, in one window with a display box and 39 keys. Numbers are
keyed into a stack of four registers and pushed with Enter; each operation key
then works on the numbers at the bottom of the stack.

It computes arithmetic, powers, square roots, reciprocals, exponentials,
natural and common logarithms, and sine, cosine and tangent of angles in
degrees, with a shift key for second meanings, stack roll and exchange, and a
one-line listing of the whole stack. Results show with 15 significant digits;
a division by zero or an overflow shows a message, and the calculator goes on.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps on the binary. The display asks for
# "Times New Roman", which fontconfig maps to Liberation Serif. The keys and
# menus ask for a sans-serif font; where Liberation is the only font, fontconfig
# gives them Liberation Mono, so DejaVu Sans comes too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
# Qt's Wayland platform plugin, for a native window on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Everything `cmake --install` installs, and the Debian files beside it.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
