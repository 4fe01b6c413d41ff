# The browser build (scripts/web/build.sh): emcmake with the static libraries that
# scripts/web/build-deps.sh makes from Debian's sources. Included from the top CMakeLists.txt.
set(VELORRA_TESTS OFF)
set(VELORRA_BENCH OFF)
# Without exceptions nothing is ever caught (the json library throws).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The web's C++ library has coroutines only under std::experimental: web/include/coroutine
# brings them into std, first on the include path.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Runs once every target exists (end of the top CMakeLists.txt).
function(velorra_web_targets)
  set(web ${PROJECT_SOURCE_DIR}/web)
  # SDL's web audio calls these JS functions; given in a file, since Ninja mangles a '$' on the
  # command line.
  set(common -sALLOW_MEMORY_GROWTH=1 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.txt")
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
            /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf)
  # The page ships the fonts cut down to the Latin and Arabic characters the game can show
  # (web/font-unicodes.txt), under the system paths the game looks for.
  # Debian's python, which has Debian's fontTools (another python3 on PATH may not).
  set(python /usr/bin/python3)
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content")
  set(subset_fonts)
  foreach(font IN LISTS fonts)
    get_filename_component(name ${font} NAME)
    set(subset ${PROJECT_BINARY_DIR}/fonts/${name})
    add_custom_command(
      OUTPUT ${subset}
      COMMAND ${python} -m fontTools.subset ${font} --unicodes-file=${web}/font-unicodes.txt
              "--layout-features=*" --output-file=${subset}
      DEPENDS ${font} ${web}/font-unicodes.txt
      COMMENT "Subsetting ${name}")
    list(APPEND subset_fonts ${subset})
    # SHELL: keeps each pair whole (CMake drops repeated options).
    list(APPEND preload "SHELL:--preload-file ${subset}@${font}")
  endforeach()
  add_custom_target(velorra_web_fonts DEPENDS ${subset_fonts})
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)

  # The page's game: velorra.js, velorra.wasm and velorra.data (content and fonts), saved
  # progress in IndexedDB (web/storage.js).
  target_link_options(velorra PRIVATE ${common} ${preload} -lidbfs.js "SHELL:--pre-js ${web}/storage.js"
                      -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
  add_dependencies(velorra velorra_web_fonts)
  set_property(TARGET velorra APPEND PROPERTY LINK_DEPENDS ${web}/storage.js ${web}/library-functions.txt
                                                           ${content} ${subset_fonts})
  foreach(file index.html page.js)
    configure_file(${web}/${file} ${PROJECT_BINARY_DIR}/${file} COPYONLY)
  endforeach()
  set_target_properties(velorra PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

  # The same game under node on the real file system: `velorra check` and seeded headless runs.
  add_executable(velorra_node ${PROJECT_SOURCE_DIR}/app/main.cpp)
  target_link_libraries(velorra_node PRIVATE velorra_app CLI11::CLI11)
  target_link_options(velorra_node PRIVATE ${common} -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  set_target_properties(velorra_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL velorra_web_targets)
