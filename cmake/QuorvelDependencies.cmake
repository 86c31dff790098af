# The libraries the sources link, found once for the main build and for the
# fuzz build that compiles the same sources with another compiler.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network SerialPort Gui Widgets PrintSupport Multimedia)
# The synthesizer of the MIDI player (through pkg-config: Debian's CMake
# package of it asks for the command-line program too).
find_package(PkgConfig REQUIRED)
pkg_check_modules(FLUIDSYNTH REQUIRED fluidsynth)
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
# Script library calls: calls with an argument count known only at run time.
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET GLOBAL libffi)
# The SNMP manager library.
pkg_check_modules(NETSNMP REQUIRED IMPORTED_TARGET GLOBAL netsnmp)
# The USB vendor names, turned into a table at build time (src/usb).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_file(QV_USB_IDS usb.ids PATHS /usr/share/misc /usr/share/hwdata NO_DEFAULT_PATH REQUIRED)
