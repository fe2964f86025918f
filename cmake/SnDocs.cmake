# Man pages and shell completions. The pages are written by the built sn
# itself (its hidden `sn __man DIR`), from the command tree it runs, so they
# cannot disagree with it; the completion scripts ask the binary at run time.
#   build/man/*.1       the pages, as the tests read them
#   build/man-gz/*.1.gz the installed form, compressed without a time stamp
set(SN_MAN_DIR "${PROJECT_BINARY_DIR}/man")
set(SN_MAN_GZ_DIR "${PROJECT_BINARY_DIR}/man-gz")
if(CMAKE_CROSSCOMPILING)
  message(WARNING "No man pages: a cross-compiled sn cannot run here to write them")
else()
  add_custom_command(OUTPUT "${SN_MAN_DIR}.stamp"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${SN_MAN_DIR}" "${SN_MAN_GZ_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${SN_MAN_DIR}" "${SN_MAN_GZ_DIR}"
    COMMAND "$<TARGET_FILE:sn>" __man "${SN_MAN_DIR}"
    COMMAND sh -c "cd '${SN_MAN_DIR}' && for page in *.1; do gzip -9nc \"$page\" >\"${SN_MAN_GZ_DIR}/$page.gz\"; done"
    COMMAND "${CMAKE_COMMAND}" -E touch "${SN_MAN_DIR}.stamp"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    DEPENDS sn
    COMMENT "Writing the man pages"
    VERBATIM)
  add_custom_target(sn_man ALL DEPENDS "${SN_MAN_DIR}.stamp")
  install(DIRECTORY "${SN_MAN_GZ_DIR}/" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

install(FILES completions/sn.bash
  DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME sn)
# zsh's own directory differs: Debian's zsh reads /usr/share/zsh/vendor-completions
# (its site-functions is for /usr/local), so the prefix decides when installing,
# the Debian package's /usr included.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(sn_zsh_dir vendor-completions)
  else()
    set(sn_zsh_dir site-functions)
  endif()
  file(INSTALL \"${PROJECT_SOURCE_DIR}/completions/_sn\"
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${sn_zsh_dir}\")")
install(FILES completions/sn.fish DESTINATION "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d")
