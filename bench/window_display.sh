# Sourced by the window benchmarks: a virtual display of their own (Xvfb) for the game's window, a
# temporary folder $out (the picture cache under it), the window size $size (WINDOW_SIZE, default
# 1080x1920); the display and the folder go when the script ends.
out=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1200x2000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy ESCAPE_CACHE_DIR="$out/cache"
size=${WINDOW_SIZE:-1080x1920}
