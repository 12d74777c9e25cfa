# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `cpack` (or the `package` target) in the build folder.

set(PASAPAS_PACKAGE_MAINTAINER "Pas à pas authors <pasapas@example.org>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
# The date of this version, for the metainfo's release and the Debian changelog.
set(PASAPAS_RELEASE_DATE 2026-12-31)
set(PASAPAS_RELEASE_DATE_RFC2822 "Thu, 31 Dec 2026 12:00:00 +0000")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pasapas)
set(CPACK_PACKAGE_VENDOR "The Pas à pas authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn to find and write a geometric proof")
set(CPACK_PACKAGE_DESCRIPTION
  "Pas à pas teaches lower-secondary pupils to find and write a geometric proof,
on six worked examples. Each example chains four activities: a study of the
figure, a proof diagram to complete, the writing of the proof, and a page that
sums it up.

The interface is in French.")
# The build type keeps debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PASAPAS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Depends comes from the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts of the windows are measured for a narrow sans serif: the Arial-metric Liberation Sans.
# Qt's own dialogs (files, printing, its questions) read in French with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")

include(CPack)
