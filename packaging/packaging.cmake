# What `cmake --install` puts where, and the Debian package built from it by CPack
# (scripts/package).
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS vordex vordex-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icons are drawn by the program's own artwork code at build time.
add_executable(vordex_writeicons packaging/writeicons.cpp)
target_link_libraries(vordex_writeicons PRIVATE vordex_windows)
set(VORDEX_ICONS ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${VORDEX_ICONS}/vordex.svg ${VORDEX_ICONS}/vordex-48.png ${VORDEX_ICONS}/vordex-128.png ${VORDEX_ICONS}/vordex-256.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORDEX_ICONS}
  COMMAND vordex_writeicons ${VORDEX_ICONS}
  DEPENDS vordex_writeicons
  COMMENT "Drawing the program's icons")

# Debian wants manual pages and the changelog compressed, without a time stamp.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(VORDEX_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(VORDEX_COMPRESSED)
foreach(file vordex.1 vordex-cli.1 changelog)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9nc ${VORDEX_PACKAGING}/${file} > ${CMAKE_CURRENT_BINARY_DIR}/packaging/${file}.gz
    DEPENDS ${VORDEX_PACKAGING}/${file})
  list(APPEND VORDEX_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(vordex_install_files ALL
  DEPENDS ${VORDEX_ICONS}/vordex.svg ${VORDEX_ICONS}/vordex-48.png ${VORDEX_ICONS}/vordex-128.png
          ${VORDEX_ICONS}/vordex-256.png ${VORDEX_COMPRESSED})

install(FILES ${VORDEX_PACKAGING}/vordex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORDEX_ICONS}/vordex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${VORDEX_ICONS}/vordex-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vordex.png)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/vordex.1.gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/vordex-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(VORDEX_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vordex)
install(FILES ${VORDEX_PACKAGING}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${VORDEX_DOCDIR})
install(FILES resources/help/index.html DESTINATION ${VORDEX_DOCDIR} RENAME guide-zh_CN.html)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vordex)
set(CPACK_PACKAGE_VENDOR "岚舟科技")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delivery notes (送货单) for small shops")
# Lines of the extended description stay under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A clerk picks a customer, types the delivered goods as a grid of lines, saves"
  "the note under a generated number, prints it on a template and finds it again"
  "by date and keywords. Around that: products, customers and employees, sales"
  "summaries and customer statements, users and permissions, settings and backups."
  "The windows are in simplified Chinese. The data lives in SQLite or, for several"
  "PCs, in PostgreSQL; vordex-cli runs the same rules from scripts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(VORDEX_PACKAGE_MAINTAINER "Vordex Team <team@vordex.invalid>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORDEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins the binaries load at run time, which shlibdeps cannot see: the SQLite driver always;
# the PostgreSQL driver, the Chinese font and an input method where a shop wants them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, libqt6sql6-psql, fcitx5-frontend-qt6 | ibus")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
