# Compiles through ccache when it is installed, keyed so that every clone of the
# repository shares one cache: paths below the repository's root are hashed
# relative to it, the working folder is left out of the key, and debug
# information names the sources relative to the root. Precompiled headers are
# cached too (ccache refuses them without the pch sloppiness). The inode cache
# keeps each header's hash across compiles: without it every hit hashes all
# of Qt's headers again, which made a hit cost three times as much.
get_filename_component(QV_REPOSITORY_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# The folder itself, not a link to it: CI builds every clone through one link,
# whose paths are the same in every clone and must stay absolute to match.
get_filename_component(QV_REPOSITORY_FOLDER "${QV_REPOSITORY_ROOT}" REALPATH)
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env "CCACHE_BASEDIR=${QV_REPOSITORY_FOLDER}" CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      "${CCACHE_PROGRAM}")
endif()
add_compile_options("-ffile-prefix-map=${QV_REPOSITORY_ROOT}/=")
# clang stamps a precompiled header with its time, which the cache cannot match.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
