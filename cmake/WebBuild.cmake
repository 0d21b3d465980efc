# The web build's libraries and link: SDL2, SDL2_ttf, SDL2_image, freetype and libmpg123, which
# scripts/build-web compiled from Debian's sources into CAMINS_WEB_PREFIX, and how
# camins.html/.js/.wasm/.data are made.
if(NOT CAMINS_WEB_PREFIX OR NOT EXISTS "${CAMINS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "CAMINS_WEB_PREFIX must name the libraries built by scripts/build-web")
endif()

# SDL2_image's installed config asks for these even when it decodes with its own stb_image.
add_library(JPEG::JPEG INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
# libmpg123 installs no CMake config of its own.
add_library(MPG123::libmpg123 STATIC IMPORTED)
set_target_properties(MPG123::libmpg123 PROPERTIES
                      IMPORTED_LOCATION "${CAMINS_WEB_PREFIX}/lib/libmpg123.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${CAMINS_WEB_PREFIX}/include")
# Linked by path through the static targets: a -l or -sUSE_ option would make emcc fetch a port.
set(CAMINS_WEB_SDL_TARGETS SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static
    MPG123::libmpg123 SDL2::SDL2-static)
# The sysroot's default include path carries SDL 1 headers: the prefix's SDL2 folder comes first.
include_directories(BEFORE "${CAMINS_WEB_PREFIX}/include/SDL2")

# Header-only libraries, copied from the Debian packages into the prefix by scripts/build-web.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${CAMINS_WEB_PREFIX}/include/camins-headers")
include_directories(SYSTEM "${CAMINS_WEB_PREFIX}/include/camins-headers")

set(CAMINS_WEB_DIR "${CMAKE_SOURCE_DIR}/src/app/web")
# scripts/build-web names its fonts cut to the game's letters.
set(CAMINS_WEB_FONTS_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf is")
# What is packed at /assets: scripts/build-web's copy of assets/ made for download.
set(CAMINS_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "The assets to pack")

function(camins_web_executable target)
  # SDL's audio needs these two library functions; the file form keeps CMake off the `$`.
  set(funcs "${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.json")
  file(WRITE "${funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(assets "${CAMINS_WEB_ASSETS}")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sFETCH=1
    -sFETCH_SUPPORT_INDEXEDDB=0
    -lidbfs.js
    -sFORCE_FILESYSTEM=1
    # The browser tests call the game's probe (src/app/web/WebProbe.cpp) and read its files.
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    # emcc 3.1.6 fails to minify its own page at -O1 and above.
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${CAMINS_WEB_DIR}/shell.html"
    "SHELL:--pre-js ${CAMINS_WEB_DIR}/pre.js"
    # The packaged assets at /assets; the sample content is served, never packed.
    "SHELL:--preload-file ${assets}@/assets"
    "SHELL:--exclude-file ${assets}/content"
    "SHELL:--exclude-file *.md"
    "SHELL:--exclude-file *.svg"
    "SHELL:--preload-file ${CAMINS_WEB_FONTS_DIR}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${CAMINS_WEB_FONTS_DIR}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
  # A changed asset packs camins.data again.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${assets}/*")
  list(FILTER packed EXCLUDE REGEX "^${assets}/content/|\\.(md|svg)$")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               "${CAMINS_WEB_DIR}/shell.html" "${CAMINS_WEB_DIR}/pre.js" ${packed}
               "${CAMINS_WEB_FONTS_DIR}/DejaVuSans.ttf" "${CAMINS_WEB_FONTS_DIR}/DejaVuSans-Bold.ttf")
endfunction()
