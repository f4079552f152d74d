# What the 64-bit Windows build (MinGW-w64, cross-built on Debian) needs beyond the common build:
# the image codecs and zlib the framework links, the plug-in formats Windows gets, a test framework
# built from source, and Wine to run the programs the build itself runs.
#
# CORVEL_WINDOWS_DEPS names the prefix where scripts/windows.sh installed static libpng and
# libjpeg-turbo for MinGW (Debian ships neither for it).

if(NOT MINGW)
    message(FATAL_ERROR "The Windows build is made with MinGW-w64: use cmake/toolchains/x86_64-w64-mingw32.cmake")
endif()

set(CORVEL_WINDOWS_DEPS "" CACHE PATH "Prefix holding static libpng and libjpeg for MinGW")
if(NOT EXISTS "${CORVEL_WINDOWS_DEPS}/lib/libpng16.a" OR NOT EXISTS "${CORVEL_WINDOWS_DEPS}/lib/libjpeg.a")
    message(FATAL_ERROR "CORVEL_WINDOWS_DEPS must name the codec prefix that scripts/windows.sh builds")
endif()

# The framework's core module links a bare "z": resolve it to the static MinGW zlib, once, so the
# linker neither pulls zlib1.dll nor meets the library twice.
find_library(CORVEL_MINGW_ZLIB NAMES libz.a REQUIRED)
add_library(z STATIC IMPORTED GLOBAL)
set_target_properties(z PROPERTIES IMPORTED_LOCATION "${CORVEL_MINGW_ZLIB}")

add_library(corvel_windows_codecs INTERFACE)
target_include_directories(corvel_windows_codecs SYSTEM INTERFACE "${CORVEL_WINDOWS_DEPS}/include")
target_link_libraries(corvel_windows_codecs INTERFACE
    "${CORVEL_WINDOWS_DEPS}/lib/libpng16.a" "${CORVEL_WINDOWS_DEPS}/lib/libjpeg.a" z)
target_link_libraries(corvel_juce PUBLIC corvel_windows_codecs)
# The framework draws text with GDI under MinGW and says so with a #warning at every build; that is
# known (see README), and the framework's own sources are the only ones that see this option.
target_compile_options(corvel_juce PRIVATE -Wno-cpp)

# Windows has no LV2 host to speak of; its plug-in is the VST3 module, with the Standalone beside.
set(CORVEL_PLUGIN_FORMATS VST3 Standalone)

# Programs the build runs (the moduleinfo writer, test discovery) run under Wine, in a prefix of
# the build tree unless WINEPREFIX names another.
configure_file("${CMAKE_CURRENT_LIST_DIR}/windows/wine-run.sh.in" "${CMAKE_BINARY_DIR}/wine-run.sh" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")

# GoogleTest from Debian's source package, built with the cross compiler.
if(CORVEL_BUILD_TESTS AND NOT TARGET GTest::gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()

# The framework's windowing code dereferences a DXGI factory it failed to create: see the file.
target_sources(corvel_juce PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/DxgiFactoryGuard.cpp")
