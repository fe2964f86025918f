# A Debian package of what `cmake --install` puts in place, made by
# `cpack -G DEB` in the build directory (scripts/package.sh does it all).
set(SN_PACKAGE_MAINTAINER "sn developers <sn@sonaris.invalid>" CACHE STRING
  "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME sn)
set(CPACK_PACKAGE_VENDOR "Sonaris")
set(CPACK_PACKAGE_CONTACT "${SN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "sn turns one command line into one authorised HTTPS request to the Sonaris API and prints the JSON answer indented and coloured.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # sn_<version>-<release>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies as dpkg-shlibdeps reads them off the binary, so the
# package asks for exactly the libraries (and versions) it was linked with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# sn opens two libraries at run time, so dpkg-shlibdeps cannot see them and their
# packages are named here: libcurl's GnuTLS build (libcurl-gnutls.so.4) on the first
# request and simdjson on the first JSON document. Debian names a library's package
# after its soname (libsimdjson.so.14: libsimdjson14).
string(REGEX REPLACE "^(.*)\\.so\\.(.*)$" "\\1\\2" sn_simdjson_package "${SN_SIMDJSON_SONAME}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcurl3-gnutls (>= 7.85), ${sn_simdjson_package} (>= ${simdjson_VERSION})")
# bash loads the installed completion only through the bash-completion package.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")

include(CPack)
