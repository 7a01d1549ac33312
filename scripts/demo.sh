#!/usr/bin/env bash
# Runs the client against the loopback demo world: builds the project, writes
# the demo world's data files ("Orvek.dat", "Orvek.spr", "Orvek.pic") into
# build/demo, makes the demo key pair (the private key for the servers, the
# public modulus in build/demo/install.cfg), starts the loopback image server
# of the store's pictures (its certificate authority goes into install.cfg),
# the loopback game server (whose login names the image server as the store's
# image base, and which answers the store's commands) and the loopback login
# server (which knows only the demo account, names the game server's port in
# its character list and puts its own address into install.cfg), and starts
# the client there with its own user folder (build/demo/user) until its window
# is closed. The servers end with the script. Without a display it says that
# the window cannot be seen, points to --scripted and runs the client on a
# hidden Xvfb. Arguments are passed on to the client (for example "engine 1"
# for OpenGL, "engine 2" for Direct3D 9).
#
# scripts/demo.sh --scripted logs in by itself under a private Xvfb with
# xdotool, as a new player with a user folder of its own
# (build/demo/scripted-user, made afresh, so that the plain run keeps its
# own), saves the title screen (build/demo/title.png), chooses "Demo Druid"
# and saves screenshots of the character list and of the world
# (build/demo/characters.png, build/demo/world.png), opens
# the skills and VIP windows (side.png), walks to the server's automap mark
# with a click on the automap (automap.png), walks with the arrow keys (a
# VIP logs in: vip-login.png, vip-online.png) and a click on the map, sets a
# combat mode, and saves build/demo/walked.png; then types a line into the console
# (build/demo/chat.png), opens the console's line and tab menus
# (line-menu.png, tab-menu.png) and saves "Local Chat" to its chat log;
# then opens the backpack (backpack.png) and drags its candle with the mouse
# onto the map (dragging.png, dragged-to-map.png) and back into the
# backpack (dragging-back.png, dragged-to-backpack.png); then it uses the
# market (market*.png, my-offers.png); then it opens "Options" in the game
# (options.png) with the console and general options (time stamps and names
# off, the Premium Features window on), binds F1 to a text said at once and
# F2 to the rope picked with "Select Object", used on yourself (hotkeys.png,
# hotkeys-used.png), and switches to OpenGL in the advanced graphics options
# (graphics-options.png, advanced-options.png). It answers the survey
# invitation on the way in (survey.png), sends a bug report with Ctrl+Z
# (bugreport.png) and reports the name of "Bad Name" from the menu of its
# console line in three steps (report-menu.png, report-step1.png to
# report-step3.png); it reads the quest log and a quest line (quest-log.png,
# quest-line.png), writes and reads the book (book-write.png, book-read.png),
# adds a name to the guest list (guest-list.png), joins "Trade" from the
# channel list and says a line there (channel-joined.png), opens the ignore
# and white lists with Ctrl+I (ignore-list.png), and the channel list again
# (channels.png) for a private channel (private-channel.png); it opens prey
# with Ctrl+Y (prey*.png), the imbuing shrine (imbuing*.png), "Set Outfit"
# (outfit*.png) and the store from the prey dialog (prey-store.png); last it
# asks to close and chooses "Exit" (exit.png). It exits 0 only when the
# character list was served, the game server saw the character and decoded
# the steps, the path, the combat mode, the typed line, both moves, the
# market's commands, the prey, imbuing, outfit and store commands, the
# hotkeys' say and use, both reports, the quest log and line requests, the
# book's text, the guest list, the joined channel, the line said there and
# the private channel, the chat log was written, the settings file holds the
# options and the client still ran until "Exit" ended it. Last it puts every screenshot of the tour, in the
# order taken, on one contact sheet: build/demo/screenshots.png. It takes no
# arguments: the tour chooses its engines itself.
set -euo pipefail
scripted=0
if [ "${1:-}" = "--scripted" ]; then
  scripted=1
  shift
  if [ $# -gt 0 ]; then
    echo "demo: --scripted takes no arguments (it was given: $*). The scripted tour starts with the" >&2
    echo "demo: standard engine and switches to OpenGL itself in the advanced graphics options; to play" >&2
    echo "demo: with an engine of your choice, run scripts/demo.sh engine N (0 pixel copier, 1 OpenGL," >&2
    echo "demo: 2 Direct3D 9) on a display." >&2
    exit 2
  fi
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the client runs on a" >&2
  echo "demo: hidden Xvfb, where its window cannot be seen (stop it with Ctrl-C). Run scripts/demo.sh" >&2
  echo "demo: on a desktop to play, or scripts/demo.sh --scripted: it plays the demo by itself on a" >&2
  echo "demo: private Xvfb and saves its screenshots in build/demo (all of them on one sheet:" >&2
  echo "demo: build/demo/screenshots.png)." >&2
fi
# The demo account, which the login server answers with its characters.
account=demo
password=loopback
# "Enter Game" of the title screen in the 600 x 500 window; on the game
# screen the newest console line and the "Local Chat" tab.
enter_x=90
enter_y=306
# On the game screen: the map field two west of the player, and the full
# inventory area's offensive button.
map_west_x=159
map_west_y=148
offensive_x=556
offensive_y=161
# The server's mark in the automap: two fields north of the player at zoom
# 2.
mark_x=487
mark_y=57
# The backpack in the full inventory area, the field east of the player,
# the backpack window's second slot and the window's empty part.
backpack_x=526
backpack_y=189
map_east_x=242
map_east_y=156
candle_x=489
candle_y=476
backpack_window_x=563
backpack_window_y=476
line_x=100
line_y=466
# The market stand two fields east of the start, after the walk.
stand_x=295
stand_y=184
stand_field=32102,32200,7
# The market dialogs' content, and their frames' buttons from the content:
# the fourth, third, OK and Cancel buttons.
market_x=43
market_y=65
market_buttons_y=389
market_offers_x=226
market_details_x=322
market_ok_x=418
market_cancel_x=493
tab_x=60
tab_y=359
# The options: the game screen's "Options" button; the menu's rows; the
# boxes of the console and general options; the hotkey dialog's lines, box
# and buttons; the rope in the inventory; the graphics and advanced
# dialogs' buttons and the frame-rate track.
options_x=556
options_y=341
menu_x=168
menu_general_y=112
menu_graphics_y=145
menu_console_y=178
menu_hotkeys_y=211
timestamps_x=172
timestamps_y=271
names_x=207
names_y=137
widget_y=401
hotkey_x=230
hotkey_f1_y=91
hotkey_f2_y=105
autosend_x=186
autosend_y=253
add_preset_x=321
add_preset_y=362
select_object_x=283
select_object_y=302
rope_x=452
rope_y=227
on_yourself_x=383
on_yourself_y=302
advanced_x=357
advanced_y=321
opengl_x=333
opengl_y=120
framerate_x=388
framerate_y=353
# After the walk, west of the start: the side column's quest log button,
# the book and the guest list on the map, the "Ok" of the text and the list
# dialogs and the channel list's first line.
quest_x=505
quest_y=340
book_x=185
book_y=211
list_x=295
list_y=239
text_ok_x=352
text_ok_y=372
list_ok_x=352
list_ok_y=365
channel_x=260
channel_y=179
# The bug report's "Send"; in "Local Chat" the line of "Bad Name", its
# menu's "Report Name", the first reason of step 1 and the steps' "Next"
# and "Send".
bug_send_x=351
bug_send_y=381
reported_line_y=426
report_name_x=145
report_name_y=385
reason_x=150
reason_y=110
report_next_x=482
report_next_y=453
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF -DORVEK_BENCH=OFF
cmake --build build/release -j "$(nproc)"
top="$(pwd)"
tools="$top/build/release/tools"
demo="$top/build/demo"
# The plain run keeps its player's settings from run to run; the scripted
# run is a new player each time, in a folder of its own.
user="$demo/user"
if [ "$scripted" = 1 ]; then
  user="$demo/scripted-user"
  rm -rf "$user"
fi
mkdir -p "$user"
build/release/client/orvek-demopictures "$demo"

# The installation settings: the demo key pair's modulus; the login server
# adds its address.
printf '# The demo world'"'"'s installation settings.\n' > "$demo/install.cfg"
"$tools/orvek-keygen" "$demo/login.key" --install "$demo/install.cfg" > /dev/null

# Waits until File holds a line starting with Text (at most 10 s) and prints
# that line's port.
wait_for_port() {
  local file="$1" text="$2"
  for _ in $(seq 100); do
    if grep -q "^$text" "$file" 2>/dev/null; then
      sed -n "s/^$text 127\.0\.0\.1:\([0-9]*\).*/\1/p" "$file" | head -n 1
      return 0
    fi
    sleep 0.1
  done
  echo "demo: $text did not start" >&2
  return 1
}

# The servers read their standard input from pipes this script holds open:
# when the script ends, the pipes close and the servers end.
mkdir -p "$demo/images"
exec 5> >(exec "$tools/orvek-imageserver" "$demo/images" > "$demo/imageserver.log" 2>&1)
wait_for_port "$demo/imageserver.log" "image base" > /dev/null
# Its certificate authority's line follows the image base.
wait_for_port "$demo/imageserver.log" "cafile" > /dev/null
image_base="$(sed -n 's/^image base //p' "$demo/imageserver.log" | head -n 1)"
printf 'cafile = %s\n' "$(sed -n 's/^cafile //p' "$demo/imageserver.log" | head -n 1)" >> "$demo/install.cfg"
exec 3> >(exec "$tools/orvek-gameserver" "$demo/login.key" "$image_base" 5>&- > "$demo/gameserver.log" 2>&1)
game_port="$(wait_for_port "$demo/gameserver.log" "game server on")"
exec 4> >(exec "$tools/orvek-loginserver" "$demo/login.key" "$demo/install.cfg" "$game_port" \
  --account "$account" --password "$password" 3>&- 5>&- > "$demo/loginserver.log" 2>&1)
wait_for_port "$demo/loginserver.log" "login server on" > /dev/null

# On a first run the client draws its own pointer.
if [ ! -f "$user/Orvek.cfg" ]; then
  printf 'Version = 1100\nWindowsMousepointer = no\n' > "$user/Orvek.cfg"
fi
export ORVEK_INSTALL_CONFIG="$demo/install.cfg"
# Mesa's software rasteriser (Xvfb has no other) counts for OpenGL and
# Direct3D 9, so that "engine 1" and "engine 2" run there too.
export ORVEK_SOFTWARE_GL=1
cd "$demo"
# "path" takes the rest of the command line, so it comes last. The client
# does not inherit the servers' pipes.
client=("$top/build/release/client/Orvek" "$@" path "$user")

# Waits up to Seconds for Command to succeed.
wait_until() {
  local seconds="$1"
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The market: Ctrl and the right button on the stand by the depot open
# "Market Offers" (market.png); a search finds the knight sword, whose
# offers (market-offers.png) and details (market-details.png) arrive; the
# cheapest offer is bought and a sell offer created, each answered by a
# "Market Message" box (market-message.png); "My Offers" lists the new offer
# (my-offers.png) and the history (market-history.png), cancels the offer,
# and "Close" leaves the market.
market_steps() {
  local log="$demo/gameserver.log"
  xdotool keydown ctrl
  xdotool mousemove --window "$window" "$stand_x" "$stand_y" click 3
  xdotool keyup ctrl
  if ! wait_until 10 grep -q "^command use (${stand_field}) 122/" "$log"; then
    echo "demo: the market stand was not used" >&2
    return 1
  fi
  sleep 2
  shot "$demo/market.png"
  # The search edit has the keys; the one type found is chosen, and its
  # offers and details are asked for.
  xdotool type --delay 60 "knight"
  sleep 1
  market_click 60 164
  if ! wait_until 10 grep -q "^command browse market 123" "$log"; then
    echo "demo: the market was not browsed" >&2
    return 1
  fi
  # The pointer rests on the dubious third sell offer: its tooltip shows
  # the whole line, which the list cuts at its width.
  market_move 260 64
  sleep 2
  shot "$demo/market-offers.png"
  market_click "$market_details_x" "$market_buttons_y"
  sleep 1
  shot "$demo/market-details.png"
  market_click "$market_offers_x" "$market_buttons_y"
  sleep 1
  # The cheapest sell offer, bought.
  market_click 260 36
  market_click 489 10
  if ! wait_until 10 grep -q "^command accept offer" "$log"; then
    echo "demo: no offer was accepted" >&2
    return 1
  fi
  sleep 2
  shot "$demo/market-message.png"
  xdotool key Return
  sleep 2
  # A sell offer of one sword at 6,000 gold; the fee shows beside the price.
  market_click 362 348
  xdotool type --delay 60 "6000"
  sleep 1
  shot "$demo/market-create.png"
  market_click 489 320
  if ! wait_until 10 grep -q "^command create sell offer 123 x1 at 6000" "$log"; then
    echo "demo: no offer was created" >&2
    return 1
  fi
  sleep 2
  xdotool key Return
  sleep 2
  # "My Offers", its history, and the new offer cancelled.
  market_click "$market_ok_x" "$market_buttons_y"
  if ! wait_until 10 grep -q "^command browse market 65534" "$log"; then
    echo "demo: \"My Offers\" asked for no offers" >&2
    return 1
  fi
  sleep 2
  shot "$demo/my-offers.png"
  market_click "$market_ok_x" "$market_buttons_y"
  if ! wait_until 10 grep -q "^command browse market 65535" "$log"; then
    echo "demo: the offer history was not asked for" >&2
    return 1
  fi
  sleep 2
  shot "$demo/market-history.png"
  market_click "$market_details_x" "$market_buttons_y"
  sleep 2
  market_click 200 36
  market_click 489 10
  if ! wait_until 10 grep -q "^command cancel offer" "$log"; then
    echo "demo: the offer was not cancelled" >&2
    return 1
  fi
  sleep 2
  xdotool key Return
  sleep 2
  # "Market" goes back, "Close" leaves the market.
  market_click "$market_cancel_x" "$market_buttons_y"
  sleep 2
  market_click "$market_cancel_x" "$market_buttons_y"
  if ! wait_until 10 grep -q "^command leave market" "$log"; then
    echo "demo: the market was not left" >&2
    return 1
  fi
  sleep 1
}

# The scripted run's screenshots: shot FILE saves the private display into
# FILE and remembers it for the contact sheet.
shots=()
shot() {
  python3 "$top/scripts/screenshot.py" "$display" "$1"
  shots+=("$1")
}

# Puts every screenshot taken, cut to the client's window (Crop, as
# WIDTHxHEIGHT+X+Y), on one sheet, eight a row at half size, each named
# under it.
contact_sheet() {
  local crop="$1" files=() file
  for file in "${shots[@]}"; do files+=("$file[$crop]"); done
  montage -depth 8 -font DejaVu-Sans -pointsize 13 -fill '#e0e0e0' -background '#181818' -label '%t' "${files[@]}" \
    -tile 8x -geometry 300x250+6+6 "$demo/screenshots.png"
}

# The pointer to (X, Y) of the market dialogs' content.
market_move() {
  xdotool mousemove --window "$window" $((market_x + $1)) $((market_y + $2))
}

# A click at (X, Y) of the market dialogs' content.
market_click() {
  xdotool mousemove --window "$window" $((market_x + $1)) $((market_y + $2)) click 1
  sleep 0.5
}

# Presses the left button at X1,Y1 in the client's window, moves the
# pointer to X2,Y2 in steps, saves a screenshot in File while the object is
# dragged and releases the button there. The client polls the pointer once
# per frame: the release waits for frames to see the pointer's moves.
drag() {
  local step
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    sleep 0.05
    xdotool mousemove --window "$window" $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
  done
  sleep 0.3
  shot "$5"
  sleep 0.5
  xdotool mouseup 1
}

# The scripted run: a private display, the keys and clicks of a new player.
scripted_run() {
  local n display window
  for n in $(seq 70 99); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  display=":$n"
  # -noreset: the X server stays as it is between the tour's clients and
  # xdotool's short connections (a reset drops a connection that arrives
  # while it runs).
  Xvfb "$display" -screen 0 1024x768x24 -noreset 3>&- 4>&- 5>&- > "$demo/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap 'kill ${client_pid:-} ${xvfb_pid:-} 2> /dev/null || true' EXIT
  export DISPLAY="$display"
  wait_until 10 xdotool getmouselocation || { echo "demo: Xvfb did not start" >&2; return 1; }
  "${client[@]}" 3>&- 4>&- 5>&- > "$demo/client.log" 2>&1 &
  client_pid=$!
  wait_until 30 xdotool search --name '^Orvek$' || { echo "demo: no client window" >&2; return 1; }
  window="$(xdotool search --name '^Orvek$' | head -n 1)"
  local X=0 Y=0 WIDTH=1024 HEIGHT=768 SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local crop="${WIDTH}x${HEIGHT}+${X}+${Y}"
  sleep 2
  shot "$demo/title.png"
  # The title screen's "Enter Game", the account, the password; "Stay logged
  # in" stays as it is.
  xdotool mousemove --window "$window" "$enter_x" "$enter_y" click 1
  sleep 1
  xdotool type --delay 40 "$account"
  xdotool key Tab
  xdotool type --delay 40 "$password"
  xdotool key Return
  # The message of the day, the survey invitation (Enter answers "No" the
  # first time), then the character list.
  sleep 3
  xdotool key Return
  sleep 1
  shot "$demo/survey.png"
  xdotool key Return
  sleep 1
  shot "$demo/characters.png"
  if ! grep -q "^character list served" "$demo/loginserver.log"; then
    echo "demo: the login server served no character list" >&2
    return 1
  fi
  xdotool key Down Return
  if ! wait_until 20 grep -q "^character Demo Druid entered" "$demo/gameserver.log"; then
    echo "demo: the game server did not see Demo Druid" >&2
    return 1
  fi
  sleep 3
  shot "$demo/world.png"
  # The VIP and skills windows (Ctrl+P, Ctrl+S) open in the side column;
  # "Tamo" is offline until the first step.
  xdotool key ctrl+p
  sleep 1
  xdotool key ctrl+s
  sleep 2
  shot "$demo/side.png"
  # A click on the server's mark in the automap walks there.
  xdotool mousemove --window "$window" "$mark_x" "$mark_y" click 1
  if ! wait_until 10 grep -q "^command path" "$demo/gameserver.log"; then
    echo "demo: the automap click sent no path" >&2
    return 1
  fi
  sleep 3
  shot "$demo/automap.png"
  # The walk: the arrow keys, then a click on the map two fields west of the
  # player; a combat mode from the inventory area's offensive button. The
  # game server prints every walk and tactics command it decodes.
  xdotool key Right
  # The first step brings Tamo's login: white for a second, then green.
  sleep 0.3
  shot "$demo/vip-login.png"
  sleep 1
  xdotool key Down
  if ! wait_until 10 grep -q "^command step" "$demo/gameserver.log"; then
    echo "demo: the game server decoded no step" >&2
    return 1
  fi
  sleep 1
  shot "$demo/vip-online.png"
  xdotool mousemove --window "$window" "$map_west_x" "$map_west_y" click 1
  if ! wait_until 10 bash -c "[ \$(grep -c '^command path' '$demo/gameserver.log') -ge 2 ]"; then
    echo "demo: the game server decoded no path" >&2
    return 1
  fi
  sleep 2
  xdotool mousemove --window "$window" "$offensive_x" "$offensive_y" click 1
  if ! wait_until 10 grep -q "^command tactics 1 " "$demo/gameserver.log"; then
    echo "demo: the game server decoded no combat mode" >&2
    return 1
  fi
  sleep 1
  shot "$demo/walked.png"
  # A line typed into "Local Chat" goes to the server, which says it back.
  xdotool mousemove --window "$window" "$tab_x" "$tab_y" click 1
  sleep 1
  xdotool type --delay 40 "hello there"
  xdotool key Return
  if ! wait_until 10 grep -q '^command talk say "hello there"' "$demo/gameserver.log"; then
    echo "demo: the game server did not hear the typed line" >&2
    return 1
  fi
  sleep 2
  shot "$demo/chat.png"
  # The line menu on the newest console line, closed with Escape; the tab
  # menu on "Local Chat", whose first entry is "Save Window".
  xdotool mousemove --window "$window" "$line_x" "$line_y" click 3
  sleep 1
  shot "$demo/line-menu.png"
  xdotool key Escape
  sleep 1
  xdotool mousemove --window "$window" "$tab_x" "$tab_y" click 3
  sleep 1
  shot "$demo/tab-menu.png"
  xdotool mousemove --window "$window" $((tab_x + 20)) $((tab_y + 10)) click 1
  if ! wait_until 5 test -f "$user/Local Chat.txt"; then
    echo "demo: \"Save Window\" wrote no chat log" >&2
    return 1
  fi
  # Drag and drop with the real mouse: Ctrl and a right click on the backpack
  # in the inventory open its window; the candle (its second object) is
  # dragged onto the field east of the player, then back into the backpack.
  # The game server prints every move it decodes.
  xdotool mousemove --window "$window" "$backpack_x" "$backpack_y"
  xdotool keydown ctrl click 3 keyup ctrl
  sleep 2
  shot "$demo/backpack.png"
  drag "$candle_x" "$candle_y" "$map_east_x" "$map_east_y" "$demo/dragging.png"
  if ! wait_until 10 grep -q '^command move (65535,64,1) .* to ([0-9]*,[0-9]*,7)' "$demo/gameserver.log"; then
    echo "demo: the game server decoded no move from the backpack to the map" >&2
    return 1
  fi
  sleep 1
  shot "$demo/dragged-to-map.png"
  drag "$map_east_x" "$map_east_y" "$backpack_window_x" "$backpack_window_y" "$demo/dragging-back.png"
  if ! wait_until 10 grep -q '^command move ([0-9]*,[0-9]*,7) .* to (65535,64,' "$demo/gameserver.log"; then
    echo "demo: the game server decoded no move from the map into the backpack" >&2
    return 1
  fi
  sleep 1
  shot "$demo/dragged-to-backpack.png"
  market_steps || return 1
  # The options, from the game screen's "Options" button: the menu, then
  # "Console" (time stamps off) and "General" (names off the map, the
  # Premium Features window on), each coming back to the menu.
  xdotool mousemove --window "$window" "$options_x" "$options_y" click 1
  sleep 1
  shot "$demo/options.png"
  xdotool mousemove --window "$window" "$menu_x" "$menu_console_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$timestamps_x" "$timestamps_y" click 1
  shot "$demo/console-options.png"
  xdotool key Return
  sleep 1
  xdotool mousemove --window "$window" "$menu_x" "$menu_general_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$names_x" "$names_y" click 1
  xdotool mousemove --window "$window" "$names_x" "$widget_y" click 1
  shot "$demo/general-options.png"
  xdotool key Return
  sleep 1
  # "Hotkeys": F1 says a text by itself, a new preset "Preset 1", and F2
  # gets the rope of the inventory by "Select Object", used on yourself.
  # After "Select Object" the menu does not come back: "Ok" writes the
  # settings file itself.
  xdotool mousemove --window "$window" "$menu_x" "$menu_hotkeys_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$hotkey_x" "$hotkey_f1_y" click 1
  xdotool type --delay 40 "hello hotkey"
  xdotool mousemove --window "$window" "$autosend_x" "$autosend_y" click 1
  xdotool mousemove --window "$window" "$add_preset_x" "$add_preset_y" click 1
  xdotool mousemove --window "$window" "$hotkey_x" "$hotkey_f2_y" click 1
  xdotool mousemove --window "$window" "$select_object_x" "$select_object_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$rope_x" "$rope_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$on_yourself_x" "$on_yourself_y" click 1
  sleep 1
  shot "$demo/hotkeys.png"
  xdotool key Return
  if ! wait_until 5 grep -q 'hello hotkey' "$user/Orvek.cfg"; then
    echo "demo: the hotkeys were not saved" >&2
    return 1
  fi
  sleep 1
  xdotool key F1
  if ! wait_until 10 grep -q '^command talk say "hello hotkey"' "$demo/gameserver.log"; then
    echo "demo: F1 said nothing" >&2
    return 1
  fi
  xdotool key F2
  if ! wait_until 10 grep -q '^command use .* on ' "$demo/gameserver.log"; then
    echo "demo: F2 used nothing on the player" >&2
    return 1
  fi
  sleep 0.5
  shot "$demo/hotkeys-used.png"
  # "Graphics", "Advanced": OpenGL at once and a higher frame-rate limit,
  # which "Cancel" gives back while OpenGL stays; leaving the menu saves.
  xdotool mousemove --window "$window" "$options_x" "$options_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$menu_x" "$menu_graphics_y" click 1
  sleep 1
  shot "$demo/graphics-options.png"
  xdotool mousemove --window "$window" "$advanced_x" "$advanced_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$opengl_x" "$opengl_y" click 1
  sleep 2
  xdotool mousemove --window "$window" "$framerate_x" "$framerate_y" click 1 click 1 click 1
  sleep 1
  shot "$demo/advanced-options.png"
  xdotool key Escape
  sleep 1
  xdotool key Escape
  sleep 1
  xdotool key Return
  for setting in 'TimeStamps = no' 'CreatureInfo = 0' 'Engine = 1'; do
    if ! wait_until 5 grep -q "^$setting" "$user/Orvek.cfg"; then
      echo "demo: the settings file lacks \"$setting\"" >&2
      return 1
    fi
  done
  sleep 1
  shot "$demo/options-set.png"
  # The bug report (Ctrl+Z): a comment and "Send"; the game server prints it.
  xdotool key ctrl+z
  sleep 1
  xdotool type --delay 40 "The pond has no fish."
  shot "$demo/bugreport.png"
  xdotool mousemove --window "$window" "$bug_send_x" "$bug_send_y" click 1
  if ! wait_until 10 grep -q '^command bug report category 3 "The pond has no fish."' "$demo/gameserver.log"; then
    echo "demo: the game server got no bug report" >&2
    return 1
  fi
  # The name report: the menu of "Bad Name"'s console line, "Report Name",
  # then the three steps: a reason, a comment, "Send".
  xdotool mousemove --window "$window" "$line_x" "$reported_line_y" click 3
  sleep 1
  shot "$demo/report-menu.png"
  xdotool mousemove --window "$window" "$report_name_x" "$report_name_y" click 1
  sleep 1
  xdotool mousemove --window "$window" "$reason_x" "$reason_y" click 1
  sleep 1
  shot "$demo/report-step1.png"
  xdotool mousemove --window "$window" "$report_next_x" "$report_next_y" click 1
  sleep 1
  xdotool key Tab
  xdotool type --delay 40 "An offensive name."
  shot "$demo/report-step2.png"
  xdotool mousemove --window "$window" "$report_next_x" "$report_next_y" click 1
  sleep 1
  shot "$demo/report-step3.png"
  xdotool mousemove --window "$window" "$report_next_x" "$report_next_y" click 1
  if ! wait_until 10 grep -q '^command rule violation report kind 0 reason 0 on Bad Name "An offensive name."' \
      "$demo/gameserver.log"; then
    echo "demo: the game server got no name report" >&2
    return 1
  fi
  # The game dialogs. The quest log from the side column's button; Down and
  # Enter show the missions of its first quest line.
  xdotool mousemove --window "$window" "$quest_x" "$quest_y" click 1
  if ! wait_until 10 grep -q "^command quest log" "$demo/gameserver.log"; then
    echo "demo: the quest log button asked for no quest log" >&2
    return 1
  fi
  sleep 1
  xdotool key Down
  sleep 1
  shot "$demo/quest-log.png"
  xdotool key Return
  if ! wait_until 10 grep -q "^command quest line" "$demo/gameserver.log"; then
    echo "demo: the quest log asked for no quest line" >&2
    return 1
  fi
  sleep 1
  xdotool key Down
  sleep 1
  shot "$demo/quest-line.png"
  xdotool key Escape
  sleep 1
  # The book south-west of the player, used with Ctrl and a right click:
  # written once, then read.
  xdotool mousemove --window "$window" "$book_x" "$book_y"
  xdotool keydown ctrl click 3 keyup ctrl
  sleep 1
  xdotool type --delay 40 "Dear diary,"
  xdotool key Return
  xdotool type --delay 40 "the rats are gone."
  sleep 1
  shot "$demo/book-write.png"
  xdotool mousemove --window "$window" "$text_ok_x" "$text_ok_y" click 1
  if ! wait_until 10 grep -q "^command edit text" "$demo/gameserver.log"; then
    echo "demo: the book's text did not reach the server" >&2
    return 1
  fi
  sleep 1
  xdotool mousemove --window "$window" "$book_x" "$book_y"
  xdotool keydown ctrl click 3 keyup ctrl
  sleep 1
  shot "$demo/book-read.png"
  xdotool key Escape
  sleep 1
  # The guest list south-east of the player: one more name.
  xdotool mousemove --window "$window" "$list_x" "$list_y"
  xdotool keydown ctrl click 3 keyup ctrl
  sleep 1
  xdotool key Return
  xdotool type --delay 40 "Mira"
  sleep 1
  shot "$demo/guest-list.png"
  xdotool mousemove --window "$window" "$list_ok_x" "$list_ok_y" click 1
  if ! wait_until 10 grep -q "^command edit list" "$demo/gameserver.log"; then
    echo "demo: the guest list did not reach the server" >&2
    return 1
  fi
  sleep 1
  # Ctrl+O lists the channels; a double click on "Trade" joins it, and a
  # line typed there comes back into its tab.
  xdotool key ctrl+o
  if ! wait_until 10 grep -q "^command request channels" "$demo/gameserver.log"; then
    echo "demo: Ctrl+O asked for no channels" >&2
    return 1
  fi
  sleep 1
  xdotool mousemove --window "$window" "$channel_x" "$channel_y" click --repeat 2 --delay 100 1
  if ! wait_until 10 grep -q "^command join channel 5" "$demo/gameserver.log"; then
    echo "demo: the channel dialog joined no channel" >&2
    return 1
  fi
  sleep 1
  xdotool type --delay 40 "selling a rope"
  xdotool key Return
  if ! wait_until 10 grep -q '^command talk channel call in 5 "selling a rope"' "$demo/gameserver.log"; then
    echo "demo: the game server did not hear the line typed into Trade" >&2
    return 1
  fi
  sleep 1
  shot "$demo/channel-joined.png"
  # Ctrl+I: the ignore and white lists, left with Escape.
  xdotool key ctrl+i
  sleep 1
  shot "$demo/ignore-list.png"
  xdotool key Escape
  sleep 1
  # Ctrl+O: the server's channels; a typed name opens a private channel.
  xdotool key ctrl+o
  if ! wait_until 10 grep -q "^command request channels" "$demo/gameserver.log"; then
    echo "demo: Ctrl+O asked for no channels" >&2
    return 1
  fi
  sleep 1
  shot "$demo/channels.png"
  xdotool type --delay 40 "Mira"
  xdotool key Return
  if ! wait_until 10 grep -q "^command open private channel Mira" "$demo/gameserver.log"; then
    echo "demo: the channel dialog opened no private channel" >&2
    return 1
  fi
  sleep 1
  shot "$demo/private-channel.png"
  # Prey, imbuing and the outfit (window coordinates of the dialogs as they
  # open centred over the game screen). Ctrl+Y opens prey: "Rat" is chosen
  # from the second slot's list; the first slot's list reroll is bought
  # ("Yes" with Enter) and the dialog comes back with a new list.
  local game_log="$demo/gameserver.log"
  xdotool key ctrl+y
  sleep 2
  shot "$demo/prey.png"
  xdotool mousemove --window "$window" 241 88 click 1
  sleep 0.5
  xdotool mousemove --window "$window" 301 232 click 1
  xdotool mousemove --window "$window" 129 330 click 1
  sleep 1
  shot "$demo/prey-reroll.png"
  xdotool key Return
  if ! wait_until 10 grep -q "^command prey action 0 0 0" "$game_log" ||
    ! grep -q "^command prey action 1 2 0" "$game_log"; then
    echo "demo: the game server decoded no prey choice or reroll" >&2
    return 1
  fi
  sleep 1.5
  shot "$demo/prey-rerolled.png"
  xdotool mousemove --window "$window" 521 450 click 1
  sleep 1
  # The shrine (the chest two fields east and one north of the player):
  # "Open" uses it and the imbuing dialog opens; the empty first slot is
  # imbued, the second slot's imbuement cleared, each with its result box.
  xdotool mousemove --window "$window" 295 131 click 3
  sleep 1
  xdotool mousemove --window "$window" 316 163 click 1
  sleep 1.5
  shot "$demo/imbuing.png"
  xdotool mousemove --window "$window" 514 322 click 1
  sleep 1
  xdotool key Return
  if ! wait_until 10 grep -q "^command imbue 0 1 0" "$game_log"; then
    echo "demo: the game server decoded no imbuing" >&2
    return 1
  fi
  sleep 1.5
  shot "$demo/imbuing-result.png"
  xdotool key Return
  sleep 1
  xdotool mousemove --window "$window" 332 77 click 1
  sleep 1
  xdotool mousemove --window "$window" 514 322 click 1
  sleep 1
  xdotool key Return
  if ! wait_until 10 grep -q "^command clear imbuement 1" "$game_log"; then
    echo "demo: the game server decoded no clearing" >&2
    return 1
  fi
  sleep 1.5
  xdotool key Return
  sleep 1
  shot "$demo/imbuing-cleared.png"
  xdotool mousemove --window "$window" 537 460 click 1
  sleep 1
  # "Set Outfit" in the player's menu: the primary colour 57, the first
  # add-on and the next mount; "Ok" and the player wears them on the map.
  xdotool mousemove --window "$window" 212 156 click 3
  sleep 1
  xdotool mousemove --window "$window" 248 253 click 1
  sleep 1.5
  xdotool mousemove --window "$window" 226 133 click 1
  xdotool mousemove --window "$window" 288 148 click 1
  xdotool mousemove --window "$window" 231 216 click 1
  xdotool mousemove --window "$window" 514 356 click 1
  sleep 1
  shot "$demo/outfit.png"
  xdotool mousemove --window "$window" 458 409 click 1
  if ! wait_until 10 grep -q "^command set outfit 1 116 57 116 115 1 2" "$game_log"; then
    echo "demo: the game server decoded no outfit" >&2
    return 1
  fi
  sleep 1.5
  shot "$demo/outfit-set.png"
  # The prey dialog's store button opens the store.
  xdotool key ctrl+y
  sleep 1.5
  xdotool mousemove --window "$window" 521 401 click 1
  if ! wait_until 10 grep -q "^command store open 7" "$game_log"; then
    echo "demo: the prey dialog's store button sent no store request" >&2
    return 1
  fi
  sleep 2
  shot "$demo/prey-store.png"
  xdotool mousemove --window "$window" 537 462 click 1
  sleep 1
  if ! kill -0 "$client_pid" 2> /dev/null; then
    echo "demo: the client ended" >&2
    return 1
  fi
  echo "demo: logged in as Demo Druid; screenshots in $demo"
  # Closing in the game asks "Logout", "Exit" or "Cancel": "E" exits.
  kill -TERM "$client_pid"
  sleep 1
  shot "$demo/exit.png"
  xdotool key e
  if ! wait_until 5 bash -c "! kill -0 $client_pid"; then
    echo "demo: \"Exit\" did not end the client" >&2
    return 1
  fi
  # In the game a close request asks first: the client is ended.
  kill -TERM "$client_pid" 2> /dev/null || true
  wait_until 5 bash -c "! kill -0 $client_pid" || kill -KILL "$client_pid"
  wait "$client_pid" 2> /dev/null || true
  client_pid=""
  contact_sheet "$crop"
  echo "demo: all ${#shots[@]} screenshots on one sheet: $demo/screenshots.png"
}
if [ "$scripted" = 1 ]; then
  scripted_run
  exit $?
fi
status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${client[@]}" 3>&- 4>&- 5>&- || status=$?
else
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${client[@]}" 3>&- 4>&- 5>&- || status=$?
fi
exit "$status"
