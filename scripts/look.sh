#!/usr/bin/env bash
# Shows the program as a user sees it on a desktop: a virtual X server with the openbox window
# manager (focus, stacking and dialog ownership as on a real desktop), the program on the sample
# market, a list of xdotool steps, and a screenshot of the whole screen after each step.
#
#   scripts/look.sh [options] [step ...]
#     -d :N        display number (default :99); use one of your own when others look at once
#     -g WxH       the screen's size (default 1280x1024)
#     -o DIR       where the screenshots go (default /tmp/look-shots; emptied first)
#     -f FILE      read steps from FILE, one a line ("#" starts a comment), before those given
#     -m MODEL     the model to open (default build/data/examples/riverton.bal); "-" opens none
#     -p PROGRAM   the program (default build/tavri)
#     -s SECONDS   pause after each step before its screenshot (default 1)
#     -n           no window manager (as the form tests run; focus and stacking faults then hide)
#     -k           keep the display, window manager and program running at the end (prints how to stop them)
#
# A step is an xdotool command line ("key F3", "type 999", "mousemove 640 400 click 1", "key alt+c m",
# "search --name 'Dirt Value' windowactivate") or one of:
#     sleep S      wait S seconds (no screenshot)
#     wait TITLE   wait up to 20 s for a visible window whose title matches TITLE (a regular expression)
#     shot NAME    an extra screenshot NAME.png
#     windows      list the visible windows (the active one marked, a dialog with the window it stands
#                  on) into windows.txt beside the shots
#     cpu S        the processor seconds the program and every process it started (the web engine's
#                  among them) take in the next S seconds, a line appended to cpu.txt beside the shots
#
# Example: Calculate > Market (F2), Display > Path (F3), facility 9, Fac Zoom (a click on its button
# on a 1280 x 1024 screen), Enter in its box; windows.txt then shows which window is in front:
#   scripts/look.sh -d :75 "key F2" "sleep 3" "key F3" "type 9" "key Return" \
#     "mousemove 1058 117 click 1" windows "key Return" windows
# Needs Xvfb, xdotool, ImageMagick's import and (optionally) openbox: scripts/install-deps.sh --look
# installs them. Without openbox the program runs without a window manager, which hides focus faults.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
display=":99"
geometry="1280x1024"
out="/tmp/look-shots"
model="$root/build/data/examples/riverton.bal"
program="$root/build/tavri"
pause=1
keep=0
wm=1
steps=()
while getopts "d:g:o:f:m:p:s:nk" opt; do
  case "$opt" in
    d) display="$OPTARG" ;;
    g) geometry="$OPTARG" ;;
    o) out="$OPTARG" ;;
    f) while IFS= read -r line || [ -n "$line" ]; do
         line="${line%%#*}"
         [[ "$line" =~ [^[:space:]] ]] && steps+=("$line")
       done <"$OPTARG" ;;
    m) model="$OPTARG" ;;
    p) program="$OPTARG" ;;
    s) pause="$OPTARG" ;;
    n) wm=0 ;;
    k) keep=1 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
steps+=("$@")

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "look: $tool is missing (scripts/install-deps.sh --look installs it)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "look: no program at $program (build it first)" >&2; exit 1; }

mkdir -p "$out"
rm -f "$out"/*.png "$out"/windows.txt "$out"/cpu.txt
export DISPLAY="$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
pids=()
stop() {
  [ "$keep" = 1 ] && { echo "look: still running on $display: kill ${pids[*]}"; return; }
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop EXIT

Xvfb "$display" -screen 0 "${geometry}x24" -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
if [ "$wm" = 0 ]; then
  :
elif command -v openbox >/dev/null; then
  openbox --sm-disable >"$out/openbox.log" 2>&1 &
  pids+=($!)
  sleep 0.5
else
  echo "look: openbox is not installed; running without a window manager" >&2
fi

"$program" >"$out/program.log" 2>&1 &
pids+=($!)
program_pid=$!

# Waits until a visible window of the program has `title` in its name.
wait_for() {
  local title="$1" i
  for i in $(seq 200); do
    xdotool search --all --onlyvisible --pid "$program_pid" --name "$title" >/dev/null 2>&1 && return 0
    kill -0 "$program_pid" 2>/dev/null || { echo "look: the program ended" >&2; return 1; }
    sleep 0.1
  done
  echo "look: no window named \"$title\" after 20 s" >&2
  return 1
}

# The processor time, in clock ticks, of the program and of every process below it now.
tree_ticks() {
  local pids=("$program_pid") seen=" $program_pid " total=0 i pid stat rest
  for ((i = 0; i < ${#pids[@]}; i++)); do
    for stat in /proc/[0-9]*/stat; do
      rest="$(cat "$stat" 2>/dev/null)" || continue
      rest="${rest##*) }"
      read -r -a f <<<"$rest"
      pid="${stat#/proc/}"
      pid="${pid%/stat}"
      if [ "${f[1]}" = "${pids[$i]}" ] && [[ "$seen" != *" $pid "* ]]; then
        pids+=("$pid")
        seen+="$pid "
      fi
    done
  done
  for pid in "${pids[@]}"; do
    rest="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
    rest="${rest##*) }"
    read -r -a f <<<"$rest"
    total=$((total + f[11] + f[12]))
  done
  echo "$total"
}

n=0
shoot() { import -window root "$out/$1.png"; echo "$out/$1.png"; }
shoot_step() {
  n=$((n + 1))
  local label
  label="$(printf '%s' "$1" | tr -c 'A-Za-z0-9._-' '_' | cut -c1-40)"
  sleep "$pause"
  shoot "$(printf '%02d' "$n")-$label"
}

# The main window (the splash is "Welcome to Tavri Professional").
wait_for '^Tavri Professional *$'
sleep 1
if [ "$model" != "-" ]; then
  # File > Open Model File, the path typed into the dialog's name field.
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key o
  wait_for "Open"
  sleep 0.3
  xdotool type --delay 5 "$model"
  xdotool key Return
  sleep 2
fi
shoot_step "start"

for step in "${steps[@]}"; do
  read -r -a words <<<"$step"
  case "${words[0]}" in
    sleep) sleep "${words[1]:-1}" ;;
    wait) wait_for "${step#wait }" || true ;;
    shot) shoot "${words[1]:-shot}" ;;
    cpu)
      span="${words[1]:-60}"
      before="$(tree_ticks)"
      sleep "$span"
      after="$(tree_ticks)"
      awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$span" \
        'BEGIN { printf "%.2f processor seconds in %s s (%.2f a minute)\n", t / hz, s, t / hz * 60 / s }' \
        | tee -a "$out/cpu.txt"
      ;;
    windows)
      {
        active="$(xdotool getactivewindow 2>/dev/null || true)"
        for w in $(xdotool search --all --onlyvisible --pid "$program_pid" --name '' 2>/dev/null); do
          mark=" "
          [ "$w" = "$active" ] && mark="*"
          owner="$(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')"
          echo "$mark $w${owner:+ (on $((owner)))} $(xdotool getwindowname "$w")"
        done
        echo "--"
      } >>"$out/windows.txt"
      ;;
    *)
      eval "xdotool $step" || echo "look: step failed: $step" >&2
      shoot_step "$step"
      ;;
  esac
done
