#!/usr/bin/env bash
# Builds the C libraries of the web build once, with Debian's emscripten from Debian's source
# packages, into a cache folder keyed by the source versions, the compiler and this script; reuses
# it when it is complete. Prints the prefix as the last line of stdout; progress goes to stderr.
#
#   scripts/web/deps.sh           build (or reuse) the prefix
#   scripts/web/deps.sh --check   the same, then link a test program against every library and
#                                 run it under Node.js
#
# ESCAPE_WEB_DEPS_CACHE  cache folder (default ~/.cache/escape-studio/web-deps)
# ESCAPE_WEB_DEPS_JOBS   parallel compile jobs (default: nproc)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
helpers="$here/deps"
cache="$(realpath -m "${ESCAPE_WEB_DEPS_CACHE:-$HOME/.cache/escape-studio/web-deps}")"
jobs="${ESCAPE_WEB_DEPS_JOBS:-$(nproc)}"
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

log() { echo "deps: $*" >&2; }
die() { log "$*"; exit 1; }

# Single-threaded module: nothing is compiled with -pthread. What the game runs a lot (drawing
# pictures and text, decoding sounds, SDL itself) is compiled for speed; the rest for size: -Oz
# takes 630 KB off a module with all of them, while -Oz on SDL2_image draws pictures 2.5x slower.
opt_speed="-O2"
opt_size="-Oz"
opt="$opt_speed"

# The Debian source packages built here.
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3 libzstd libpng1.6 zlib)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

apt_updated=0
apt_update() {
  [ "$apt_updated" -eq 1 ] && return 0
  log "apt-get update"
  $sudo apt-get update -qq >&2
  apt_updated=1
}

ensure_packages() {
  local missing=() p
  for p in emscripten binaryen dpkg-dev cmake ninja-build python3 make gcc libc6-dev tcl \
           nlohmann-json3-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Any Node.js will do (the machines carry a newer one than Debian's); Debian's if there is none.
  command -v node >/dev/null || missing+=(nodejs)
  [ "$check" -eq 1 ] && ! [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] && missing+=(fonts-dejavu-core)
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  apt_update
  $sudo apt-get install -y -qq "${missing[@]}" >&2
}

# apt-get source needs deb-src entries (the script adds them and updates the lists when none is on).
ensure_deb_src() { "$here/../deb-src.sh"; }

# "package version" lines for the sources apt-get source would fetch now.
source_versions() {
  apt-get source --print-uris "${sources[@]}" 2>/dev/null |
    sed -nE "s/^'[^']*' ([^_ ]+)_([^ ]+)\.dsc .*/\1 \2/p" | sort -u
}

ensure_packages
ensure_deb_src
# Before the first apt-get update after deb-src was enabled, apt-get source knows nothing.
versions="$(source_versions || true)"
if [ "$(wc -l <<<"$versions")" -ne ${#sources[@]} ]; then
  apt_update
  versions="$(source_versions || true)"
fi
[ "$(wc -l <<<"$versions")" -eq ${#sources[@]} ] ||
  die "apt-get source cannot find all of: ${sources[*]} (found: ${versions//$'\n'/, })"
versions+=$'\n'"nlohmann-json3-dev $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"

# emcc needs acorn from Debian's node modules at -O1 and above; the nodesource Node.js does not
# look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# emcc and the clang under it: the objects depend on both.
compiler="$(emcc -v 2>&1 | sed -n '1,2p')" || die "emcc does not run"
emcc_version="$(sed -n 1p <<<"$compiler")"

# The check's own files (deps/check/) do not change the libraries, so they are not in the key.
key="$(
  {
    echo "$versions"
    echo "$compiler"
    cat "$0"
    find "$helpers" -path "$helpers/check" -prune -o -type f -print | LC_ALL=C sort | xargs -r cat
  } | sha256sum | cut -c1-16
)"
prefix="$cache/$key"

mkdir -p "$cache"
exec 9>"$cache/.lock-$key"
flock 9 # another run building the same prefix: wait for it, then reuse what it built

if [ -f "$prefix/.complete" ]; then
  log "reusing $prefix"
else
  t_start=$SECONDS
  work="$cache/.work-$key"
  stage="$work/prefix"
  logs="$work/logs"
  rm -rf "$work" "$prefix"
  mkdir -p "$work/src" "$stage/include" "$stage/lib" "$logs" "$cache/downloads"
  log "building into $prefix ($jobs jobs); logs in $logs"

  log "fetching sources"
  (cd "$cache/downloads" && apt-get source --download-only "${sources[@]}") >"$logs/fetch.log" 2>&1 ||
    die "apt-get source failed; log: $logs/fetch.log"
  declare -A srcdir
  while read -r pkg ver; do
    [ "$pkg" = nlohmann-json3-dev ] && continue
    dsc="$cache/downloads/${pkg}_${ver#*:}.dsc"
    [ -f "$dsc" ] || die "missing $dsc after apt-get source; log: $logs/fetch.log"
    dpkg-source -x "$dsc" "$work/src/$pkg" >>"$logs/fetch.log" 2>&1 ||
      die "unpacking $dsc failed; log: $logs/fetch.log"
    srcdir[$pkg]="$work/src/$pkg"
  done <<<"$versions"

  # --- one function per library; each runs in its own log, with errexit in force -------------

  cmake_lib() { # name source-dir [cmake options...]
    local name=$1 src=$2; shift 2
    emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" \
      -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" \
      -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DBUILD_SHARED_LIBS=OFF \
      "$@"
    cmake --build "$work/build/$name" -j "$jobs_here"
    cmake --install "$work/build/$name"
  }

  # Compiles the listed C files of a folder into one static archive.
  c_archive() { # archive source-dir cflags files...
    local archive=$1 src=$2 cflags=$3; shift 3
    local obj
    obj="$work/build/$(basename "$archive" .a)"
    mkdir -p "$obj"
    export C_ARCHIVE_FLAGS="$opt $cflags" C_ARCHIVE_SRC="$src" C_ARCHIVE_OBJ="$obj"
    # shellcheck disable=SC2016 # expanded by the inner shell, one file each
    printf '%s\n' "$@" | xargs -P "$jobs_here" -I{} \
      sh -c 'emcc $C_ARCHIVE_FLAGS -c "$C_ARCHIVE_SRC/$1" -o "$C_ARCHIVE_OBJ/${1%.c}.o"' _ {}
    rm -f "$archive"
    emar rcs "$archive" "$obj"/*.o
  }

  build_zlib() {
    local s=${srcdir[zlib]} opt=$opt_size
    # As zlib's own configure does for a POSIX system, in the header its users see too.
    sed -i -E 's/^#ifdef HAVE_(UNISTD|STDARG)_H .*/#if 1/' "$s/zconf.h"
    c_archive "$stage/lib/libz.a" "$s" "" \
      adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
      infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    cp "$s/zlib.h" "$s/zconf.h" "$stage/include/"
  }

  build_libpng() {
    local s=${srcdir[libpng1.6]} opt=$opt_size
    cp "$s/scripts/pnglibconf.h.prebuilt" "$s/pnglibconf.h"
    c_archive "$stage/lib/libpng16.a" "$s" "-I$stage/include" \
      png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c \
      pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
    cp "$s/png.h" "$s/pngconf.h" "$s/pnglibconf.h" "$stage/include/"
  }

  build_freetype() {
    local opt=$opt_size
    # Without this FreeType falls back to its own copy of zlib, which clashes with libz.a.
    sed -i -E 's|^#define (FT_CONFIG_OPTION_USE_ZLIB)$|/* #undef \1 */|' \
      "${srcdir[freetype]}/include/freetype/config/ftoption.h"
    grep -q '^/\* #undef FT_CONFIG_OPTION_USE_ZLIB \*/$' "${srcdir[freetype]}/include/freetype/config/ftoption.h"
    # The game's fonts are OpenType (CFF outlines) and TrueType, none of them variable: only their
    # drivers, hinters and renderers are registered, so the linker leaves out Type 1, CID, PFR,
    # Type 42, Windows FNT, PCF, BDF, signed-distance fields and OpenType SVG (about 110 KB).
    cat >"${srcdir[freetype]}/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
    sed -i -E 's|^#define (TT_CONFIG_OPTION_GX_VAR_SUPPORT\|TT_CONFIG_OPTION_BDF\|FT_CONFIG_OPTION_USE_LZW\|FT_CONFIG_OPTION_USE_GZIP)$|/* #undef \1 */|' \
      "${srcdir[freetype]}/include/freetype/config/ftoption.h"
    grep -q '^/\* #undef TT_CONFIG_OPTION_GX_VAR_SUPPORT \*/$' "${srcdir[freetype]}/include/freetype/config/ftoption.h"
    cmake_lib freetype "${srcdir[freetype]}" \
      -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  }

  build_zstd() {
    local opt=$opt_size
    cmake_lib zstd "${srcdir[libzstd]}/build/cmake" \
      -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
      -DZSTD_BUILD_TESTS=OFF -DZSTD_BUILD_CONTRIB=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF \
      -DZSTD_LEGACY_SUPPORT=OFF
  }

  # Debian's source is the full tree: make the amalgamation natively, then compile it with emcc.
  build_sqlite() {
    local s=${srcdir[sqlite3]} b="$work/build/sqlite-native" opt=$opt_size
    mkdir -p "$b"
    # The save is one table of keys and numbers in a rollback journal (the page copies the file):
    # what SQL it never uses is left out. Options that change the grammar must be given when the
    # amalgamation is made (OPTS reaches the parser and keyword generators) as well as to emcc.
    local omit=(
      -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_MAX_EXPR_DEPTH=0
      -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED
      -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_AUTHORIZATION
      -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE
      -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_JSON -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_WAL
      -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_VIRTUALTABLE -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_FOREIGN_KEY
      -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_ALTERTABLE
      -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_GENERATED_COLUMNS
      -DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_COMPILEOPTION_DIAGS
    )
    (cd "$b" && "$s/configure" --disable-tcl --disable-readline && make -j "$jobs_here" OPTS="${omit[*]}" sqlite3.c)
    mkdir -p "$work/build/sqlite"
    emcc $opt -DNDEBUG "${omit[@]}" -c "$b/sqlite3.c" -o "$work/build/sqlite/sqlite3.o"
    rm -f "$stage/lib/libsqlite3.a"
    emar rcs "$stage/lib/libsqlite3.a" "$work/build/sqlite/sqlite3.o"
    cp "$b/sqlite3.h" "$s/src/sqlite3ext.h" "$stage/include/"
  }

  # SDL's own UTF-8/16/32 conversions rather than the C library's iconv, whose legacy Chinese,
  # Japanese and Korean code pages came along with it; no YUV surfaces or run-length colour keys,
  # which the game never makes.
  build_sdl2() {
    cmake_lib sdl2 "${srcdir[libsdl2]}" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=OFF -DSDL_TEST=OFF \
      -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
      -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF \
      -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
      -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF \
      -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_OFFSCREEN=OFF \
      -DSDL_SYSTEM_ICONV=OFF -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0"
  }

  build_sdl2_image() {
    local off=() f
    for f in AVIF BMP GIF JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
    cmake_lib sdl2_image "${srcdir[libsdl2-image]}" \
      -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
      -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF "${off[@]}" \
      -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
  }

  build_sdl2_mixer() {
    cmake_lib sdl2_mixer "${srcdir[libsdl2-mixer]}" \
      -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
      -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
      -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
      -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF
    # The game decodes tunes a slice at a time with the decoder the mixer is built with: its
    # header, declarations only for the game (the code is in the mixer's archive).
    mkdir -p "$stage/include/stb"
    cp "${srcdir[libsdl2-mixer]}/src/codecs/stb_vorbis/stb_vorbis.h" "$stage/include/stb/"
  }

  build_sdl2_ttf() {
    cmake_lib sdl2_ttf "${srcdir[libsdl2-ttf]}" \
      -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
  }

  build_nlohmann_json() { # header-only: a copy, so the game never needs /usr/include on its path
    cp -r /usr/include/nlohmann "$stage/include/"
  }

  kill_tree() { # pid: the process and everything it started, children first
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
    kill "$1" 2>/dev/null || true
  }

  # Runs one build function in the background so that errexit holds inside it.
  step() { # name function jobs
    local name=$1 fn=$2 t0=$SECONDS pid
    jobs_here=$3
    log "building $name"
    ( set -euo pipefail; cd "$work"; "$fn" ) >"$logs/$name.log" 2>&1 &
    pid=$!
    if ! wait "$pid"; then
      log "building $name failed; log: $logs/$name.log"
      tail -n 30 "$logs/$name.log" | sed 's/^/deps:   | /' >&2
      return 1
    fi
    log "built $name ($((SECONDS - t0)) s)"
  }

  # SDL2's configure checks run one at a time: the small libraries build beside them.
  small_jobs=$(( (jobs + 1) / 2 ))
  (
    step zlib build_zlib "$small_jobs"
    step libpng build_libpng "$small_jobs"
    step freetype build_freetype "$small_jobs"
    step zstd build_zstd "$small_jobs"
    step sqlite build_sqlite "$small_jobs"
    step nlohmann-json build_nlohmann_json 1
  ) &
  small_pid=$!
  (
    step SDL2 build_sdl2 "$jobs"
    step SDL2_image build_sdl2_image "$jobs"
    step SDL2_mixer build_sdl2_mixer "$jobs"
  ) &
  sdl_pid=$!
  # The first group to fail stops the other.
  pending=("$small_pid" "$sdl_pid")
  while [ ${#pending[@]} -gt 0 ]; do
    if ! wait -n -p done_pid "${pending[@]}"; then
      kill_tree "$small_pid"; kill_tree "$sdl_pid"
      die "build failed; the logs are in $logs"
    fi
    left=(); for p in "${pending[@]}"; do [ "$p" = "$done_pid" ] || left+=("$p"); done
    pending=("${left[@]}")
  done
  step SDL2_ttf build_sdl2_ttf "$jobs" || die "build failed; the logs are in $logs"

  for lib in SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype sqlite3 zstd png16 z; do
    [ -f "$stage/lib/lib$lib.a" ] || die "lib$lib.a was not installed; the logs are in $logs"
  done
  ln -sf libpng16.a "$stage/lib/libpng.a"

  # CMake and pkg-config files name the folder they were installed into.
  grep -rlIF "$stage" "$stage" | while read -r f; do sed -i "s|$stage|$prefix|g" "$f"; done

  {
    echo "# Static libraries for the web build: emscripten, single-threaded; SDL2 and its"
    echo "# libraries $opt_speed, FreeType, SQLite, zstd, libpng and zlib $opt_size. Shell syntax."
    echo "# Link the archives by path (emcc turns -lSDL2 and the like into network ports)."
    echo "PREFIX='$prefix'"
    echo "INCLUDE_DIRS='$prefix/include $prefix/include/SDL2'"
    libs=()
    for lib in SDL2_ttf SDL2_image SDL2_mixer SDL2 freetype png16 z sqlite3 zstd; do
      libs+=("$prefix/lib/lib$lib.a")
    done
    echo "LIBS='${libs[*]}'"
    echo "# SDL's audio back end calls these from its JavaScript."
    echo "LINK_FLAGS='-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=\$autoResumeAudioContext,\$dynCall'"
    echo "# nlohmann-json is header-only: a copy of Debian's nlohmann-json3-dev headers in include/."
    echo "NLOHMANN_JSON_INCLUDE='$prefix/include'"
    echo "EMCC_VERSION='$emcc_version'"
    echo "CLANG_VERSION='$(sed -n 2p <<<"$compiler")'"
    while read -r pkg ver; do
      echo "VERSION_$(tr 'a-z.-' 'A-Z__' <<<"$pkg")='$ver'"
    done <<<"$versions"
  } >"$stage/prefix.env"

  mkdir -p "$stage/logs"
  cp "$logs"/*.log "$stage/logs/"
  touch "$stage/.complete"
  mv "$stage" "$prefix"
  rm -rf "$work"
  log "built $prefix in $((SECONDS - t_start)) s"
fi

if [ "$check" -eq 1 ]; then
  "$helpers/check/run.sh" "$prefix" >&2 || die "check failed"
fi

echo "$prefix"
