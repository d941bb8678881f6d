# Every outside library is found here once and offered as an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(HOLLIN_LUA STREQUAL "luajit")
  pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
  add_library(hollin_lua INTERFACE)
  target_link_libraries(hollin_lua INTERFACE PkgConfig::LUAJIT)
  target_compile_definitions(hollin_lua INTERFACE HOLLIN_LUAJIT=1)
elseif(HOLLIN_LUA STREQUAL "lua5.1")
  pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
  add_library(hollin_lua INTERFACE)
  target_link_libraries(hollin_lua INTERFACE PkgConfig::LUA51)
  target_compile_definitions(hollin_lua INTERFACE HOLLIN_LUA51=1)
else()
  message(FATAL_ERROR "HOLLIN_LUA must be luajit or lua5.1, not '${HOLLIN_LUA}'")
endif()

# The native Lua modules from Debian's static archives, linked by full path: their pkg-config files
# drag in PUC Lua, and their headers sit beside PUC's lua.h in /usr/include/lua5.1, so that folder
# stays off the LuaJIT include path (the binding layer declares the openers itself). LuaJIT has `bit`
# built in and its opener clashes with liblua5.1-bitop's, so BitOp is linked for PUC Lua only.
set(_hollin_lua_module_archives liblua5.1-cjson.a liblua5.1-lpeg.a)
if(HOLLIN_LUA STREQUAL "lua5.1")
  list(APPEND _hollin_lua_module_archives liblua5.1-bitop.a)
endif()
add_library(hollin_lua_modules INTERFACE)
foreach(archive ${_hollin_lua_module_archives})
  string(MAKE_C_IDENTIFIER "HOLLIN_ARCHIVE_${archive}" var)
  find_library(${var} NAMES ${archive} REQUIRED)
  target_link_libraries(hollin_lua_modules INTERFACE ${${var}})
endforeach()
# The archives need the VM's symbols and libm after them on the link line.
target_link_libraries(hollin_lua_modules INTERFACE hollin_lua m)

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The window, its GPU drawing, input and live sound; clip decoding.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Ogg Vorbis headers are checked before libsndfile decodes a clip.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Standalone Asio is header-only.
add_library(hollin_asio INTERFACE)
target_compile_definitions(hollin_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(hollin_asio INTERFACE Threads::Threads)
