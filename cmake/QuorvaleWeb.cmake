# The web build: the same sources through Emscripten into a static page (WebGL 2, IndexedDB,
# fetch). Configured with `emcmake cmake -DQUORVALE_WEB=ON`; `make web` does that.
#
# quorvale_web_setup() runs before the layers: no exceptions, no threads, and the targets the
# native build finds through pkg-config stand in here for what the browser provides.
# quorvale_web_page() runs after them: it swaps the native back ends for the browser's and links
# the page.

function(quorvale_web_setup)
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "QUORVALE_WEB needs Emscripten's tool chain: emcmake cmake -DQUORVALE_WEB=ON ...")
  endif()
  # -O3, not -Oz: the -Oz page draws its texts without their fill and plays another game than
  # the native build (bench/README.md has the figures of both).
  set(QUORVALE_WEB_OPT "-O3" CACHE STRING "Emscripten's optimisation level for the page")
  set(QUORVALE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The folder the page is put in")
  # The build reads a few host files (the header-only libraries, the fonts) outside the sysroot.
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH PARENT_SCOPE)
  # Floating point as the native build does it: GCC in ISO mode never fuses a * b + c into one
  # rounding, and clang by default may (when it folds constants), which would part the runs.
  add_compile_options(-ffp-contract=off)
  # Its clang 14 has only <experimental/coroutine> (platform/Coroutine.h), and says so each time.
  add_compile_options(-Wno-deprecated-experimental-coroutine)
  # Timed sequences hand over to their parent by symmetric transfer, a tail call in WebAssembly
  # (browsers since 2023: Chrome 112, Firefox 121, Safari 18.2).
  add_compile_options(-fno-exceptions -mtail-call $<$<CONFIG:Release>:${QUORVALE_WEB_OPT}>)
  add_link_options(-fno-exceptions -mtail-call $<$<CONFIG:Release>:${QUORVALE_WEB_OPT}>)

  # Header-only libraries come through an include directory of their own: all of /usr/include
  # would put the native C library's headers before the web's.
  set(third_party ${CMAKE_BINARY_DIR}/third_party)
  find_path(QUORVALE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${QUORVALE_JSON_INCLUDE}/nlohmann DESTINATION ${third_party})
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${third_party}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${third_party}
    INTERFACE_COMPILE_DEFINITIONS JSON_NOEXCEPTION)

  # What the native build links from the system. In the browser the store, HTTP and reachability
  # are back ends of their own (src/platform/web/), GL is WebGL 2 and sound is Web Audio behind
  # Emscripten's OpenAL.
  foreach(t Threads::Threads PkgConfig::SQLITE3 PkgConfig::CURL PkgConfig::GLFW PkgConfig::GLES
      PkgConfig::EGL PkgConfig::OPENAL)
    add_library(${t} INTERFACE IMPORTED GLOBAL)
  endforeach()
  set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")
  set_target_properties(PkgConfig::GLES PROPERTIES INTERFACE_LINK_OPTIONS
    "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2;-sFULL_ES3=1")
endfunction()

# Drops the sources matching `regex` from a layer's library.
function(quorvale_web_drop target regex)
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "${regex}")
  set_property(TARGET ${target} PROPERTY SOURCES ${srcs})
endfunction()

function(quorvale_web_page)
  set(src ${CMAKE_SOURCE_DIR}/src)
  # The native back ends: SQLite and the data directory's file store, libcurl, the system's
  # reachability probe, the GLFW window and Mesa's surfaceless GL.
  quorvale_web_drop(quorvale_platform "/platform/(Http|Ping|SqlitePrefsBackend|SaveJournal)\\.cpp$")
  file(GLOB web_backends CONFIGURE_DEPENDS ${src}/platform/web/*.cpp)
  target_sources(quorvale_platform PRIVATE ${web_backends})
  quorvale_web_drop(quorvale_render "/render/(Window|SurfacelessGl)\\.cpp$")
  # Built above -O1, this file alone makes a page run part ways with the same native run within
  # two seconds (found by building one file at a time at -O1 and comparing the dumps of 60 s
  # runs; why is not known yet); at -O1 the page plays the native game exactly.
  set_source_files_properties(${src}/platform/Collider.cpp PROPERTIES COMPILE_OPTIONS -O1)

  # The designer data is packed under /assets, where the program looks when it cannot read where
  # it lies; the text renderer finds the fonts under its Fonts/, subset to the glyphs the game
  # draws, before it would look for the system's.
  foreach(name DejaVuSans.ttf DejaVuSans-Bold.ttf)
    find_file(QUORVALE_WEB_FONT_${name} ${name} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
      NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND system_fonts ${QUORVALE_WEB_FONT_${name}})
  endforeach()

  # The native programs are not made here (quorvale-headless can be, by name, to run under node).
  set_target_properties(quorvale quorvale-headless quorvale_window PROPERTIES EXCLUDE_FROM_ALL ON)

  # Printable ASCII and the few signs the text renderer lays out besides (TextRenderer.cpp).
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  set(glyphs "U+0020-007E,U+00A0,U+00D7,U+2022,U+2026,U+2192")
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  set(subsets)
  foreach(font ${system_fonts})
    get_filename_component(name ${font} NAME)
    add_custom_command(OUTPUT ${fonts}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
      COMMAND ${PYFTSUBSET} ${font} --unicodes=${glyphs} --layout-features= --no-hinting --drop-tables+=FFTM
        --desubroutinize --output-file=${fonts}/${name}
      DEPENDS ${font} VERBATIM)
    list(APPEND subsets ${fonts}/${name})
  endforeach()
  add_custom_target(quorvale_web_fonts DEPENDS ${subsets})

  add_executable(quorvale-web ${src}/app/WebMain.cpp)
  set_target_properties(quorvale-web PROPERTIES OUTPUT_NAME quorvale SUFFIX .js)
  target_link_libraries(quorvale-web PRIVATE quorvale_view quorvale_openal)
  add_dependencies(quorvale-web quorvale_web_fonts)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set(page ${CMAKE_SOURCE_DIR}/src/app/web/index.html)
  set_target_properties(quorvale-web PROPERTIES LINK_DEPENDS "${assets};${subsets}")
  target_link_options(quorvale-web PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}@/assets/Fonts")

  # The headless program under node, for comparing the web's arithmetic with the native one:
  # node --no-experimental-fetch build/web-build/quorvale-headless.js --headless ...
  set_target_properties(quorvale-headless PROPERTIES SUFFIX .js LINK_DEPENDS "${assets}")
  target_link_options(quorvale-headless PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")

  # The folder a web server serves: our own page beside what the linker made (the compiler's
  # HTML template is not used).
  set(out ${QUORVALE_WEB_OUT})
  set(dir $<TARGET_FILE_DIR:quorvale-web>)
  add_custom_target(quorvale_web_folder ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${dir}/quorvale.js ${dir}/quorvale.wasm
      ${dir}/quorvale.data ${out}
    DEPENDS quorvale-web ${page} VERBATIM)
endfunction()
