# Desktop integration and the Debian package.
#
#   cmake --install BUILD-DIR          installs program, menu entry, icons and
#                                      metainfo (on Linux also the copyright
#                                      file, changelog and manual page)
#   cd BUILD-DIR && cpack -G DEB       makes series-section_VERSION_ARCH.deb

# The desktop entry and the AppStream metainfo carry the application's
# reverse-DNS id; software centres pair them by it.
install(FILES ${PROJECT_SOURCE_DIR}/resources/org.seriessection.SeriesSection.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/org.seriessection.SeriesSection.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry names the icon "series-section"; the icon theme finds it
# by that name in each size's folder.
foreach(size IN ITEMS 16 24 32 48 64 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/series-section-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME series-section.png)
endforeach()

# Debian wants the licence in machine-readable form, a changelog and a manual
# page; Windows and macOS have no place for them.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  # Compresses SOURCE into OUTPUT at build time. -n leaves the name and time
  # out of the gzip header, so that the same text always gives the same bytes.
  function(series_section_gzip source output)
    get_filename_component(dir ${output} DIRECTORY)
    get_filename_component(plain ${output} NAME_WLE)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${dir}/${plain}
      COMMAND ${GZIP_EXECUTABLE} -9nf ${dir}/${plain}
      DEPENDS ${source}
      COMMENT "Compressing ${plain}"
      VERBATIM)
  endfunction()

  set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/series-section.1.in
                 ${packaging_dir}/configured/series-section.1 @ONLY)
  series_section_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog
                      ${packaging_dir}/changelog.gz)
  series_section_gzip(${packaging_dir}/configured/series-section.1
                      ${packaging_dir}/series-section.1.gz)
  add_custom_target(debian-docs ALL DEPENDS
    ${packaging_dir}/changelog.gz ${packaging_dir}/series-section.1.gz)

  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${packaging_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${packaging_dir}/series-section.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # A stripped install (as CPack makes) also drops the compilers' version
  # notes in .comment, of the program and its print module, as Debian's own
  # packages do; CMake's strip keeps them. Install steps run in the order
  # they are declared, so this file has to be included after both
  # install(TARGETS).
  find_program(OBJCOPY_EXECUTABLE NAMES ${CMAKE_OBJCOPY} objcopy)
  if(OBJCOPY_EXECUTABLE)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        foreach(installed
            \"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:series-section>\"
            \"${SERIES_SECTION_PRINT_MODULE_DESTINATION}/$<TARGET_FILE_NAME:series-section-print>\")
          execute_process(COMMAND \"${OBJCOPY_EXECUTABLE}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${installed}\"
            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
      endif()")
  endif()
endif()

set(CPACK_PACKAGE_NAME series-section)
set(CPACK_PACKAGE_VENDOR "Series-Section developers")
set(CPACK_PACKAGE_CONTACT "Series-Section developers <dev@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "calculator for series-section matching transformers")
set(CPACK_PACKAGE_DESCRIPTION
    "Works out the lengths of the two transmission-line sections that match a
feed line to a complex load: a section of the feed line's own impedance next
to the load, and before it a section of another impedance. Lines can be picked
from a catalogue of common cables or entered by impedance and velocity factor.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt and C++ runtime dependencies are read from the program itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
