# The libraries the sources link, found once for the main build and for the
# fuzz build that compiles the same sources with another compiler.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network SerialPort Gui Widgets PrintSupport)
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
# The SNMP manager library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NETSNMP REQUIRED IMPORTED_TARGET GLOBAL netsnmp)
