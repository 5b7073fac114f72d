# A Debian package of the suite: `cpack -G DEB` in a release build tree (see
# scripts/package.sh). Library dependencies come from dpkg-shlibdeps; what is loaded
# at run time without being linked (the Qt platform plugin, the fonts the layouts are
# measured with, Qt's SVG plugins that draw the programs' icons, the icon theme of
# steno's tool bar) is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvanta)
set(CPACK_PACKAGE_VENDOR "The Quorvanta developers")
set(CPACK_PACKAGE_CONTACT "The Quorvanta developers <maintainers@quorvanta.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transcript printing and steno notes for court reporters")
set(CPACK_PACKAGE_DESCRIPTION "Quorvanta works on the files a court reporter's editing program
writes. velmar prints a transcript full-page (numbered lines, headers
and footers, time stamps, redaction, word index) to a printer or to a
PDF with bookmarks, a linked index, encryption and a signature;
tessalin prints it condensed, 2 to 8 pages on a side; steno shows the
steno notes beside their translation, searches them and plays the
recording in step; qvtool exposes each engine on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, adwaita-icon-theme, fonts-liberation2")
# sox makes the sample job's recording (qvtool sample).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, printer-driver-cups-pdf, xdg-utils, sox")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
