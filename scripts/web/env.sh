# Environment for Debian's emscripten, sourced by the web scripts.
# node does not search Debian's node modules by itself (emcc needs acorn from there).
export NODE_PATH=/usr/share/nodejs
# The generated loader uses fetch() whenever it exists, which fails on file paths under node.
export NODE_OPTIONS=--no-experimental-fetch
# Debian's prebuilt, frozen cache has every system library the build needs.
unset EM_CACHE
