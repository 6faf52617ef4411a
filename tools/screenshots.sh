#!/usr/bin/env bash
# Pictures of every window of the program as a person sees them: the menu crawl of the start
# tests runs on a virtual X display (a real xcb window system, not Qt's offscreen one) over a
# fixture identity and saves each window, tab and dialog it opens as one PNG. The geometry check
# of the crawl runs here too: fonts and window managers differ from Qt's offscreen platform.
# Each item of the crawl has its own time limit, and the whole run ends within a quarter of an hour.
#
#   tools/screenshots.sh [build folder] [output folder]
#
# Defaults: build/ and build/screenshots/. Needs xvfb-run (tools/install-deps.sh installs it)
# and the test_start target built.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/screenshots}"
test_exe="$build/tests/test_start"

if [ ! -x "$test_exe" ]; then
    echo "Brak $test_exe: zbuduj najpierw cel test_start (cmake --build $build --target test_start)." >&2
    exit 2
fi
if ! command -v xvfb-run >/dev/null; then
    echo "Brak xvfb-run: uruchom tools/install-deps.sh." >&2
    exit 2
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.png

# A window manager gives the windows frames and title bars when one is installed; without
# one the pictures are the windows' own contents, which is what they are checked for.
wm=""
for candidate in openbox fluxbox xfwm4 metacity; do
    if command -v "$candidate" >/dev/null; then
        wm="$candidate"
        break
    fi
done

# The crawl under the virtual display. xvfb-run goes through /bin/sh, which drops exported
# shell functions, so the steps travel as the text of the command.
run_crawl='
    if [ -n "$wm" ]; then
        "$wm" >/dev/null 2>&1 &
        wm_pid=$!
        sleep 1
    fi
    rc=0
    # The crawl as an ordinary user is left to the offscreen run: that user may not read the
    # authority file of the virtual display, and it takes no pictures of its own.
    QT_QPA_PLATFORM=xcb WOX_SCREENSHOTS="$out" "$test_exe" \
        --gtest_filter="PrzegladMenuProgramu.*-PrzegladMenuProgramu.AnOrdinaryUserRunsEveryItemToo" || rc=$?
    if [ -n "${wm_pid:-}" ]; then
        kill "$wm_pid" 2>/dev/null || true
    fi
    exit $rc
'
export out test_exe wm

rc=0
timeout --kill-after=10 900 xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "$run_crawl" || rc=$?
if [ "$rc" -eq 124 ]; then
    echo "Przegląd okien nie skończył się w 15 minut." >&2
fi

count=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "Zapisano $count obrazów okien w $out"
if [ "$count" -eq 0 ]; then
    exit 1
fi
exit $rc
