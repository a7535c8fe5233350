# The Debian package, made by `cpack -G DEB` in the build folder. It holds what the install rules
# put under /usr; its dependencies come from dpkg-shlibdeps over the programs, plus the fonts that
# the plot's Times New Roman is matched to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Curvix developers")
set(CPACK_PACKAGE_CONTACT "Curvix developers <maintainers@curvix.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://curvix.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast function plotter")
# Lines of the long description stay within 80 columns, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Curvix plots up to five formulas y1 to y5 in x, with five free parameters
a to e, each graph in its own colour inside a framed graph panel with axes,
ticks and tick labels, next to a parameter panel and a legend. Formulas and
scales are typed into two parameter sheets; moving the mouse over the plot
shows the coordinates and every graph's value there. Plots can be printed
and exported, and sheets can be kept in files.

The package also contains curvix-calc, the plotter's calculator on the
command line, and curvix-render, which draws a plot without a display into
a PNG, SVG or PDF file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
