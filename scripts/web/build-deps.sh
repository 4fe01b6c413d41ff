#!/usr/bin/env bash
# Builds every library the game links as static WebAssembly libraries from Debian's source
# packages, into build-web/deps/prefix. Installs Debian's emscripten (and python3-fonttools for
# the page's fonts, chromium and python3-websocket for the browser test) first. Idempotent: a
# library whose stamp file exists is not built again; emscripten's download ports are never used.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="$root/build-web/deps"
src="$deps/src"
work="$deps/build"
prefix="$deps/prefix"
jobs=$(nproc 2>/dev/null || echo 2)
source "$root/scripts/web/env.sh"

# --- Debian packages: the tool chain, the font subsetter, the browser test, the sources ------
packages=(emscripten chromium python3-websocket ninja-build dpkg-dev python3-fonttools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sources_list=/etc/apt/sources.list.d/debian.sources
need_src=0
if [ -f "$sources_list" ] && grep -q '^Types: deb$' "$sources_list"; then need_src=1; fi
if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-deps: needs root to install ${missing[*]:-nothing} and enable source packages" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Source packages from the same mirror as the binary ones.
  [ $need_src -eq 1 ] && sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources_list"
  apt-get update
  [ ${#missing[@]} -gt 0 ] && apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian source package name and the folder pattern it unpacks to.
source_packages=(libsdl2 box2d freetype harfbuzz fribidi libsdl2-ttf libsdl2-image libsdl2-mixer
                 nlohmann-json3 glm zlib bullet cli11)
mkdir -p "$src" "$work" "$prefix"
for p in "${source_packages[@]}"; do
  if [ ! -f "$src/.fetched-$p" ]; then
    # The security suite's sources are not on every mirror: then the release's own version.
    (cd "$src" && { apt-get source "$p" >"$src/$p.log" 2>&1 || apt-get source "$p/bookworm" >>"$src/$p.log" 2>&1; }) ||
      { tail -n 20 "$src/$p.log" >&2; exit 1; }
    touch "$src/.fetched-$p"
  fi
done

# The unpacked folder of a source package (name-version).
source_dir() {
  local d
  d=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -n1)
  [ -n "$d" ] || { echo "build-deps: no sources for $1 in $src" >&2; exit 1; }
  echo "$d"
}

# Configures, builds and installs one CMake project unless it is already in the prefix.
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  echo "build-deps: $name"
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j"$jobs" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

# A static build's CMake config exports only Name::Name-static; the game links the plain name.
plain_target() {
  local file=$1 name=$2
  grep -q "add_library($name::$name INTERFACE" "$file" && return 0
  cat >>"$file" <<EOF
if(TARGET $name::$name-static AND NOT TARGET $name::$name)
  add_library($name::$name INTERFACE IMPORTED)
  set_target_properties($name::$name PROPERTIES INTERFACE_LINK_LIBRARIES $name::$name-static)
endif()
EOF
}

# zlib: its CMake file needs Windows resources the Debian sources leave out, and its own
# configure does not know emscripten; the library is a handful of C files.
if [ ! -f "$prefix/.built-zlib" ]; then
  echo "build-deps: zlib"
  z=$(source_dir zlib)
  rm -rf "$work/zlib" && mkdir -p "$work/zlib" "$prefix/lib" "$prefix/include"
  # zconf.h as shipped (a CMake run in the sources renames it, so take its template).
  cp "$z/zconf.h.in" "$prefix/include/zconf.h" && cp "$z/zlib.h" "$prefix/include/"
  (cd "$work/zlib" &&
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
      uncompr zutil; do emcc -O2 -DHAVE_UNISTD_H -I"$prefix/include" -c "$z/$f.c" -o "$f.o" || exit 1; done &&
    emar rcs "$prefix/lib/libz.a" ./*.o) >"$work/zlib.log" 2>&1 || { tail -n 30 "$work/zlib.log" >&2; exit 1; }
  touch "$prefix/.built-zlib"
fi

cmake_lib sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF
# With our zlib: without it FreeType compiles its own copy, whose CRC functions clash with it.
cmake_lib freetype "$(source_dir freetype)" -DFT_REQUIRE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
  -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

if [ ! -f "$prefix/.built-fribidi" ]; then
  echo "build-deps: fribidi"
  rm -rf "$work/fribidi" && cp -a "$(source_dir fribidi)" "$work/fribidi"
  (cd "$work/fribidi" &&
    emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static --disable-docs &&
    emmake make -C lib -j"$jobs" && emmake make -C lib install && make install-pkgconfigDATA) \
    >"$work/fribidi.log" 2>&1 || { tail -n 30 "$work/fribidi.log" >&2; exit 1; }
  touch "$prefix/.built-fribidi"
fi

cmake_lib harfbuzz "$(source_dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
# Its installed config names Threads::Threads (undefined unless the consumer finds Threads) and
# an include folder without its prefix.
hb_config=$(find "$prefix/lib/cmake" -name 'harfbuzzConfig.cmake' | head -n1)
sed -i -e 's/;Threads::Threads//; s/Threads::Threads;//; s/"Threads::Threads"/""/' \
  -e 's|"/harfbuzz"|"${_IMPORT_PREFIX}/include/harfbuzz"|' "$hb_config"

image_off=()
for f in JPG TIF WEBP AVIF JXL SAMPLES; do image_off+=("-DSDL2IMAGE_$f=OFF"); done
cmake_lib sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${image_off[@]}"
img_config=$(find "$prefix/lib/cmake" -name 'SDL2_imageConfig.cmake' | head -n1)
# stb_image reads PNG and miniz writes it: the config's libpng dependency is not needed.
sed -i 's/^\([[:space:]]*\)find_dependency(PNG/\1# stb backend: find_dependency(PNG/' "$img_config"
plain_target "$img_config" SDL2_image

mixer_off=()
for f in FLAC MOD MP3 MIDI OPUS SAMPLES; do mixer_off+=("-DSDL2MIXER_$f=OFF"); done
cmake_lib sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON "${mixer_off[@]}"
plain_target "$(find "$prefix/lib/cmake" -name 'SDL2_mixerConfig.cmake' | head -n1)" SDL2_mixer

cmake_lib sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
plain_target "$(find "$prefix/lib/cmake" -name 'SDL2_ttfConfig.cmake' | head -n1)" SDL2_ttf

cmake_lib json "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
cmake_lib glm "$(source_dir glm)" -DBUILD_TESTING=OFF -DGLM_TEST_ENABLE=OFF
cmake_lib cli11 "$(source_dir cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
  -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
cmake_lib bullet "$(source_dir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
  -DUSE_GLUT=OFF -DBUILD_EGL=OFF -DUSE_OPENVR=OFF

echo "build-deps: libraries in $prefix"
