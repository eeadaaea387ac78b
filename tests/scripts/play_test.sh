#!/usr/bin/env bash
# What ./play decides on machines made up for it: which packages are there,
# whether it runs as root, the build folder it finds, and the display.
# apt-get, dpkg-query, pkg-config, cmake and id are stand-ins that keep a
# log, so nothing is installed and nothing is built; the game is a stand-in
# that says how it was asked to show itself.
#   play_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$src/debian-packages.sh"
# The list as a pattern: g++ holds two of its characters.
game_list=$(sed 's/[+.]/\\&/g' <<<"${THARN_GAME_PACKAGES[*]}")

mkdir "$work/bin"
standin() { cat >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
standin id <<'SH'
#!/bin/sh
cat "$STATE/uid"
SH
standin dpkg-query <<'SH'
#!/bin/sh
for p; do :; done
if [ -e "$STATE/installed/$p" ]; then printf installed; else printf not-installed; fi
SH
standin pkg-config <<'SH'
#!/bin/sh
[ "$*" = "--exists sdl2" ] && [ -e "$STATE/installed/libsdl2-dev" ]
SH
standin apt-get <<'SH'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STATE/log"
installing=0 value=0
for a; do
  if ((value)); then value=0; continue; fi
  case $a in
    -o) value=1 ;;
    -*) ;;
    install) installing=1 ;;
    *) ((installing)) && : >"$STATE/installed/$a" ;;
  esac
done
exit 0
SH
# Configures as CMakeLists.txt does: the window when pkg-config finds SDL2.
# A configure and a build take minutes, so before each next step the
# stand-in waits until ./play has shown what a person should see by then; a
# line held back (a configure begun unsaid, a build's steps shown in bursts)
# leaves its mark in the log.
standin cmake <<'SH'
#!/usr/bin/env bash
shown() {
  for _ in $(seq 100); do
    grep -qE -- "$1" "$STATE/out" 2>/dev/null && return
    sleep 0.1
  done
  echo "held back: $1" >>"$STATE/log"
}
echo "cmake $*" >>"$STATE/log"
mkdir -p build
if [[ $1 == --build ]]; then
  # ninja re-checks the source folders first, every time; the game built
  # once leaves nothing else to do.
  echo "[0/2] Re-checking globbed directories..."
  if [[ -x build/zkv_2003SE ]]; then
    echo "ninja: no work to do."
    exit 0
  fi
  # A tree configured in this run has everything to build: that is said
  # before its first step, which ends only after a while.
  grep -q '^cmake -S' "$STATE/log" && shown '^play: building'
  echo '[1/2] Building CXX object app/program/main.cpp.o'
  shown '^\[1/2\]'
  echo '[2/2] Linking CXX executable zkv_2003SE'
  printf '#!/bin/sh\necho "game ran, video ${THARNMOOR_VIDEO:-sdl}"\n' >build/zkv_2003SE
  chmod +x build/zkv_2003SE
  exit 0
fi
shown '^play: .*configuring'
have=OFF
pkg-config --exists sdl2 && have=ON
: >build/build.ninja
printf 'THARN_WITH_SDL:BOOL=ON\nTHARN_HAVE_SDL:INTERNAL=%s\n' "$have" >build/CMakeCache.txt
SH

# name | uid | packages installed | build folder found | environment | what must (or, with !, must not) hold
#   packages: all, none, or all-but followed by those missing
#   build: none, no-window, window, sdl-off (configured with THARN_WITH_SDL=OFF), built (a window
#          build whose game is up to date)
#   holds: log~RE (the stand-ins' log), out~RE (what ./play printed, a line at a time), status=N
cases=(
  "root on a fresh machine|0|none|none||log~apt-get .*install -y --no-install-recommends $game_list\$;log~install .*libsdl2-dev;!log~install .*(clang|wine|xvfb);log~^cmake -S . -B build;out~^play: configuring the build;out~^play: building the game;out~^\[1/2\] Building;out~game ran, video headless"
  "root with everything there|0|all|none||!log~apt-get;out~game ran, video headless"
  "not root, the build tools and SDL2 missing|1000|all-but cmake libsdl2-dev|none||!log~apt-get;out~^play: .*cmake libsdl2-dev.*apt-get install cmake libsdl2-dev\$;out~game ran, video headless"
  "a windowless build, SDL2 installed since|1000|all|no-window|DISPLAY=:0|log~^cmake -S . -B build;out~configuring the build again;out~game ran, video sdl"
  "a windowless build, SDL2 since, no display|1000|all|no-window||log~^cmake -S . -B build;out~game ran, video headless"
  "a build with its window|1000|all|window|DISPLAY=:0|!log~^cmake -S;out~^play: building the game;out~^\[2/2\] Linking;out~^play: built\$;out~game ran, video sdl"
  "a build with nothing to do|1000|all|built|DISPLAY=:0|!out~^play:;!out~\[[0-9]+/[0-9]+\];out~game ran, video sdl"
  "a windowless build at a display|1000|all-but libsdl2-dev|no-window|DISPLAY=:0|!log~^cmake -S;!log~--build;!out~game ran;out~^play: there is a display but this build has no window: SDL2 was not found .*libsdl2-dev.*THARNMOOR_VIDEO=headless;status=1"
  "a windowless build on Wayland|1000|all-but libsdl2-dev|no-window|WAYLAND_DISPLAY=wayland-0|!out~game ran;out~^play: there is a display but this build has no window;status=1"
  "a windowless build at a display, headless asked|1000|all-but libsdl2-dev|no-window|DISPLAY=:0 THARNMOOR_VIDEO=headless|!out~no window;out~game ran, video headless"
  "a build configured without SDL2 at a display|1000|all|sdl-off|DISPLAY=:0|!log~^cmake -S;out~^play: there is a display but this build has no window: .*THARN_WITH_SDL=OFF;status=1"
)

fail=0
for row in "${cases[@]}"; do
  IFS='|' read -r name uid packages build environment holds <<<"$row"
  dir="$work/case" STATE="$work/state"
  rm -rf "$dir" "$STATE"
  mkdir -p "$dir" "$STATE/installed"
  cp "$src/play" "$src/debian-packages.sh" "$dir/"
  echo "$uid" >"$STATE/uid"
  : >"$STATE/log"
  if [[ $packages != none ]]; then
    read -r -a absent <<<"${packages#all}"
    absent=("${absent[@]:1}")
    for p in "${THARN_GAME_PACKAGES[@]}"; do
      [[ " ${absent[*]} " == *" $p "* ]] || : >"$STATE/installed/$p"
    done
  fi
  if [[ $build != none ]]; then
    mkdir "$dir/build"
    : >"$dir/build/build.ninja"
    case $build in
      window | built) printf 'THARN_WITH_SDL:BOOL=ON\nTHARN_HAVE_SDL:INTERNAL=ON\n' ;;
      no-window) printf 'THARN_WITH_SDL:BOOL=ON\nTHARN_HAVE_SDL:INTERNAL=OFF\n' ;;
      sdl-off) printf 'THARN_WITH_SDL:BOOL=OFF\nTHARN_HAVE_SDL:INTERNAL=OFF\n' ;;
    esac >"$dir/build/CMakeCache.txt"
    if [[ $build == built ]]; then
      printf '#!/bin/sh\necho "game ran, video ${THARNMOOR_VIDEO:-sdl}"\n' >"$dir/build/zkv_2003SE"
      chmod +x "$dir/build/zkv_2003SE"
    fi
  fi
  read -r -a extra <<<"$environment"
  # What ./play prints is kept a line at a time as it comes, for the
  # stand-ins to wait on.
  : >"$STATE/out"
  (cd "$work" && env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work" STATE="$STATE" "${extra[@]}" \
     "$dir/play" 2>&1; echo $? >"$STATE/status") | while IFS= read -r line; do printf '%s\n' "$line" >>"$STATE/out"; done
  out=$(cat "$STATE/out") status=$(cat "$STATE/status")
  bad=()
  grep -q '^held back' "$STATE/log" && bad+=("$(grep '^held back' "$STATE/log" | tr '\n' ';')")
  IFS=';' read -r -a checks <<<"$holds"
  for check in "${checks[@]}"; do
    want=1
    [[ $check == '!'* ]] && want=0 check=${check#!}
    case $check in
      status=*) [[ $status == "${check#status=}" ]] && seen=1 || seen=0 ;;
      log~*) grep -qE -- "${check#log~}" "$STATE/log" && seen=1 || seen=0 ;;
      out~*) grep -qE -- "${check#out~}" <<<"$out" && seen=1 || seen=0 ;;
    esac
    ((seen == want)) || bad+=("$( ((want)) || printf '!')$check")
  done
  if ((${#bad[@]})); then
    fail=1
    echo "FAIL: $name (exit $status): ${bad[*]}"
    echo "  printed: ${out//$'\n'/$'\n  printed: '}"
    echo "  log: $(tr '\n' ';' <"$STATE/log")"
  else
    echo "ok: $name"
  fi
done

# The entry ./play reads to know whether a build has its window.
if grep -qE '^THARN_HAVE_SDL:INTERNAL=(ON|OFF)$' "$build_dir/CMakeCache.txt"; then
  echo "ok: the build keeps whether it has its window"
else
  echo "FAIL: $build_dir/CMakeCache.txt does not say whether the build has its window"
  fail=1
fi
exit $fail
