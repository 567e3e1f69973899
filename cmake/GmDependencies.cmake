# Imported targets for every third-party library; the list of Debian packages is install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind lua5.2)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2 fontconfig)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# luabind 0.9.1 as Debian builds it: unique_ptr scopes, Boost placeholders in the global namespace.
add_library(gm_lua INTERFACE)
target_link_libraries(gm_lua INTERFACE PkgConfig::LUABIND Boost::boost)
target_compile_definitions(gm_lua INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
