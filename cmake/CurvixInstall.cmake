# What `cmake --install` puts where: the three programs, their manual pages, the user's guide,
# and the files that make curvix a desktop program (desktop entry, icons, AppStream metainfo, the
# sheet file type).
# Tests, benchmarks, fuzzers and the static libraries have no install rules and stay behind.
include(GNUInstallDirs)

# One reverse-DNS id names the desktop entry, the metainfo, the icon and the MIME package.
set(CURVIX_APP_ID org.curvix.Curvix)

configure_file(${CMAKE_SOURCE_DIR}/cmake/curvix_version.h.in
               ${CMAKE_BINARY_DIR}/generated/curvix_version.h @ONLY)
add_library(curvix_version INTERFACE)
target_include_directories(curvix_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

foreach(program curvix curvix-calc curvix-render)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE curvix_version)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Files compressed as Debian ships documentation: gzip -9, without a name or time stamp.
set(generated)
function(curvix_compressed source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(generated ${generated} ${output} PARENT_SCOPE)
endfunction()

# Manual pages are written by hand in man(7) roff and installed compressed.
foreach(manual curvix.1 curvix-calc.1 curvix-render.1 curvix-formulas.7)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${manual})
  curvix_compressed(${CMAKE_SOURCE_DIR}/man/${manual} ${CMAKE_BINARY_DIR}/man/${manual}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${manual}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The PNG icons are drawn from the one SVG at build time.
find_program(CURVIX_RSVG_CONVERT rsvg-convert)
if(NOT CURVIX_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to make the icons; "
                      "scripts/setup installs it")
endif()
set(CURVIX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_svg ${CMAKE_SOURCE_DIR}/data/icons/${CURVIX_APP_ID}.svg)
foreach(size ${CURVIX_ICON_SIZES})
  set(output ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${CURVIX_APP_ID}.png)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${CURVIX_RSVG_CONVERT} --width ${size} --height ${size} --output ${output} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND generated ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES data/${CURVIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${CURVIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${CURVIX_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${CURVIX_APP_ID}.xml)

# Debian's documentation folder carries the package's name, not the project's.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/curvix)
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
curvix_compressed(${CMAKE_SOURCE_DIR}/data/debian/changelog ${changelog})
install(FILES ${changelog} data/debian/copyright DESTINATION ${doc_dir})
# The user's guide as it is written, in Markdown, with the pictures it shows beside it where its
# links find them.
install(FILES docs/guide.md docs/exported-plot.svg DESTINATION ${doc_dir})
file(GLOB guide_images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)
install(FILES ${guide_images} DESTINATION ${doc_dir}/images)
add_custom_target(curvix_data ALL DEPENDS ${generated})

# The newest changelog entry must name the version being built.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^curvix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog starts with \"${changelog_top}\"; "
                      "its newest entry must be for version ${PROJECT_VERSION}")
endif()
