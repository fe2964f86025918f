# A Debian package of what `cmake --install` puts in place, made by
# `cpack -G DEB` in the build directory (scripts/package.sh does it all).
set(SN_PACKAGE_MAINTAINER "sn developers <sn@sonaris.invalid>" CACHE STRING
  "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME sn)
set(CPACK_PACKAGE_VENDOR "Sonaris")
set(CPACK_PACKAGE_CONTACT "${SN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 columns, as Debian's description format wants them.
set(CPACK_PACKAGE_DESCRIPTION
  "sn turns one command line into one authorised HTTPS request to the Sonaris API\nand prints the JSON answer indented and coloured.")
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

# What every Debian package has in /usr/share/doc/<package>: the copyright, in the
# machine-readable format, and the package's changelog, compressed without a time
# stamp. The changelog is written by hand, so its newest entry must be this version.
set(sn_debian_dir "${PROJECT_SOURCE_DIR}/packaging/debian")
set(sn_package_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
file(STRINGS "${sn_debian_dir}/changelog" sn_changelog_top LIMIT_COUNT 1)
string(REPLACE "." "\\." sn_version_pattern "${sn_package_version}")
if(NOT sn_changelog_top MATCHES "^sn \\(${sn_version_pattern}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog must begin with an entry for "
    "${sn_package_version}, the version being packaged; it begins: ${sn_changelog_top}")
endif()
# Compressed when CMake configures, so that any build folder packs it; a change to
# the changelog configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${sn_debian_dir}/changelog")
set(sn_changelog_gz "${PROJECT_BINARY_DIR}/changelog.Debian.gz")
execute_process(COMMAND gzip -9nc "${sn_debian_dir}/changelog"
  OUTPUT_FILE "${sn_changelog_gz}" RESULT_VARIABLE sn_gzip_result)
if(NOT sn_gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress packaging/debian/changelog")
endif()
install(FILES "${sn_debian_dir}/copyright" "${sn_changelog_gz}"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

include(CPack)
