#!/usr/bin/env bash
# Starts the built program in a real X server and works with it as a person
# would: real keyboard and mouse events (xdotool) and the real clipboard (xclip).
# Usage: run_e2e.sh <brelok program> <output folder>
set -euo pipefail

program=$1
out=$2
mkdir -p "$out"
home=$(mktemp -d)
trap 'kill "${app:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$home"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own unless one is given.
if [[ -z ${DISPLAY:-} ]]; then
    for n in $(seq 90 120); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        export DISPLAY=":$n"
        break
    done
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
unset QT_QPA_PLATFORM

export HOME=$home XDG_CONFIG_HOME=$home/.config
"$program" >"$out/brelok.log" 2>&1 &
app=$!
wid=$(xdotool search --sync --onlyvisible --name '^Brelok$' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y, WIDTH, HEIGHT of the window

# Points of the window, in pixels from its top-left corner (15 twips a pixel):
# the pane starts 40 px down; the master stands at a third of the pane's width,
# 67 px down the tree area, which starts 112 px down.
pane_x=60; pane_y=60
master_x=$((8 + (682 - 16) / 3)); master_y=$((112 + 67))
title="$((master_x + 40)) $((master_y + 12))"
condition="$((master_x + 40)) $((master_y + 40))"

click() { xdotool mousemove --window "$wid" $1 click "$2"; sleep 0.4; }
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
copy_master_text() {
    printf '' | xclip -selection clipboard
    click "$title" 3
    xdotool key Down Return
    sleep 0.5
}
# The formula as the user copies it out of the pane, even while the tree is shown.
copy_pane_text() {
    printf '' | xclip -selection clipboard
    click "$pane_x $pane_y" 1
    xdotool key ctrl+a ctrl+c
    sleep 0.5
}
# "Valider" from the pane's menu gives the tree's text back; a new formula pasted over it
# is built with Enter.
replace_tree() {
    click "$pane_x $pane_y" 3
    xdotool key Down Return
    sleep 0.5
    printf '%s' "$1" | xclip -selection clipboard
    xdotool key ctrl+v
    sleep 0.3
    xdotool key Return
    sleep 1
}
# expect_clipboard WHAT EXPECTED
expect_clipboard() {
    local got
    got=$(clipboard)
    [[ $got == "$2" ]] || fail "$1: expected [$2], got [$got]"
}

formula='Iif(a > 0, "oui", Iif(b = "x", 1, Iif(c, 2, 3)))'
printf '%s' "$formula" | xclip -selection clipboard
click "$pane_x $pane_y" 1
xdotool key ctrl+v
sleep 0.3
xdotool key Return
sleep 1

copy_master_text
expect_clipboard "copied control text" "$formula"
echo "ok: the tree gives back the formula"

# The mouse over the top box's value if false: the pane highlights that value's text.
xdotool mousemove --window "$wid" $((master_x + 150)) $((master_y + 90))
sleep 0.3 # before the tooltip
import -window "$wid" "$out/brelok-e2e.png"
echo "screenshot: $out/brelok-e2e.png"

# Edit the master's condition through the pane.
click "$condition" 1
xdotool type --delay 20 'x < 1'
xdotool key Return
sleep 0.8
copy_master_text
expect_clipboard "after the edit" 'Iif(x < 1, "oui", Iif(b = "x", 1, Iif(c, 2, 3)))'
echo "ok: the edited part comes back in the formula"

# A formula as a spreadsheet shows it: "=" first, a call wrapped in Sum with a call in its
# condition, and a second call beside it. Each call gets its box below the formula's own box;
# the text around them stays. The condition that holds a call is edited whole; undone, the
# formula is as it was, and copies out unchanged.
formula='=Sum(Iif(Iif(IsNull([Fin]), Date(), [Fin]) > [Echeance], 1, 0)) + Iif([Urgent], 2, 0)'
replace_tree "$formula"
copy_pane_text
expect_clipboard "read whole" "$formula"
import -window "$wid" "$out/brelok-e2e-complete.png"
# The caret left at the end of the pane stands in the second call: the tree scrolled to show
# its box, 300 twips below the top of the tree area, and the first call's box beside it.
first_call_condition="$((master_x + 40)) $((112 + 300 / 15 + 40))"
click "$first_call_condition" 1
xdotool key ctrl+a
xdotool type --delay 20 'Nz(Iif(IsNull([Fin]), Date(), [Fin])) > [Echeance]'
xdotool key Return
sleep 0.6
xdotool key Return # Yes: the call in the condition is read again
sleep 0.8
copy_pane_text
expect_clipboard "after editing a condition that holds a call" \
    '=Sum(Iif(Nz(Iif(IsNull([Fin]), Date(), [Fin])) > [Echeance], 1, 0)) + Iif([Urgent], 2, 0)'
xdotool key ctrl+z
sleep 0.8
copy_pane_text
expect_clipboard "undone" "$formula"
echo "ok: a formula read whole, a part holding a call edited, undone and copied out unchanged"

# A formula with a refused nested call and text after the call: nothing of it is lost.
formula='Iif([A] > 0, Iif([B], "x, y"), Iif(c)) & " (" & [Unité] & ")"'
replace_tree "$formula"
xdotool key Return # one box: the refused call and the text after the call
sleep 0.8
copy_pane_text
expect_clipboard "built with a refused call" "$formula"
echo "ok: the refused call, the other value and the text after the call are kept"

# Cut the nested call (a leaf: nothing asked) from its title menu, then copy the formula
# out of the pane again.
child_title="$((8 + 2830 / 15 + 40)) $((112 + 3900 / 15 + 12))"
click "$child_title" 3
xdotool key Down Down Down Return
sleep 0.8
copy_pane_text
expect_clipboard "after the cut" 'Iif([A] > 0, Valeur si vrai, Iif(c)) & " (" & [Unité] & ")"'
echo "ok: after a cut the pane still holds the text after the call, and it copies out"
import -window "$wid" "$out/brelok-e2e-kept.png"

# What the formula decides: a condition asked again on its own path, the path of a box
# copied from its title menu, the checks panel (F7) and a simulation (F5, then a click on
# the top condition), which changes nothing in the formula.
formula='Iif([Age] >= 18, Iif([Age] >= 18, "majeur", "jamais"), "mineur")'
replace_tree "$formula"
printf '' | xclip -selection clipboard
click "$child_title" 3
xdotool key Up Return
sleep 0.5
expect_clipboard "the path of the nested call" '[Age] >= 18'
echo "ok: the title menu copies the path of a box"
xdotool windowsize "$wid" 1000 760
sleep 0.8
xdotool key F7
sleep 0.8
import -window "$wid" "$out/brelok-e2e-checks.png"
xdotool key F5
sleep 0.5
click "$condition" 1
sleep 0.5
import -window "$wid" "$out/brelok-e2e-simulation.png"
copy_pane_text
expect_clipboard "after the simulation" "$formula"
xdotool key F5

# A cut undone with Ctrl+Z gives the call back, in its place; Ctrl+Y cuts it again.
click "$child_title" 3
xdotool key Down Down Down Return
sleep 0.8
copy_pane_text
[[ $(clipboard) != "$formula" ]] || fail "the cut changed nothing"
cut=$(clipboard)
xdotool key ctrl+z
sleep 0.8
copy_pane_text
expect_clipboard "after Ctrl+Z" "$formula"
xdotool key ctrl+y
sleep 0.8
copy_pane_text
expect_clipboard "after Ctrl+Y" "$cut"
xdotool key ctrl+z
sleep 0.8
echo "ok: Ctrl+Z and Ctrl+Y undo and redo a cut"

# A click on a title without a move is no step: an edit undone can still be redone after it,
# and the next Ctrl+Z undoes the edit again.
click "$condition" 1
xdotool type --delay 20 '[Age] > 20'
xdotool key Return
sleep 0.8
edited=${formula/'[Age] >= 18, Iif'/'[Age] > 20, Iif'}
xdotool key ctrl+z
sleep 0.8
click "$title" 1
xdotool key ctrl+y
sleep 0.8
copy_pane_text
expect_clipboard "Ctrl+Y after a click on a title" "$edited"
click "$title" 1
xdotool key ctrl+z
sleep 0.8
copy_pane_text
expect_clipboard "Ctrl+Z after a click on a title" "$formula"
echo "ok: a click on a title leaves the history as it was"

# "Valider" gives the text back; text typed at its end is undone first, then the tree comes
# back; Ctrl+Y and Ctrl+Shift+Z in the pane give the text, then the typing, back.
click "$pane_x $pane_y" 3
xdotool key Down Return
sleep 0.5
xdotool key ctrl+End
xdotool type --delay 20 ' & [Nom]'
sleep 0.3
xdotool key ctrl+z
sleep 0.6
copy_pane_text
expect_clipboard "the typing undone" "$formula"
xdotool key ctrl+z
sleep 0.8
xdotool key ctrl+y
sleep 0.8
xdotool key ctrl+shift+z
sleep 0.6
copy_pane_text
expect_clipboard "the typing redone" "$formula & [Nom]"
xdotool key ctrl+z ctrl+z
sleep 1
copy_master_text
expect_clipboard "the tree back" "$formula"
echo "ok: text typed in the pane comes and goes with Ctrl+Z and Ctrl+Y, never lost"

# "Exporter…" from the pane's menu (its last item), a name typed in the file dialog: the
# whole tree as a PNG picture.
rm -f "$out/brelok-e2e-export.png"
click "$pane_x $pane_y" 3
xdotool key Up Return
sleep 1.5
xdotool type --delay 10 "$out/brelok-e2e-export"
xdotool key Return
sleep 1
identify "$out/brelok-e2e-export.png" | grep -q ' PNG ' || fail "the export wrote no PNG picture"
echo "ok: the tree exported as a PNG picture"

# Ctrl+Q on a formula never saved asks once, with the buttons every editor has; Escape is
# "Annuler" and the window stays.
click "$pane_x $pane_y" 1
xdotool key ctrl+q
sleep 1
boxes=$(xdotool search --onlyvisible --name '^Brelok$' | wc -l)
import -window root "$out/brelok-e2e-quit-question.png"
xdotool key Escape
sleep 0.5
((boxes == 2)) || fail "Ctrl+Q on a formula never saved showed $boxes windows, not the question"
kill -0 "$app" 2>/dev/null || fail "Escape on the question closed the program"
(($(xdotool search --onlyvisible --name '^Brelok$' | wc -l) == 1)) || fail "the question stayed"
echo "ok: quitting with a formula never saved asks once, and Escape keeps the window"

# "Enregistrer sous…" (Ctrl+Maj+S), a name typed without extension: the formula in a UTF-8
# text file, the file's name in the title.
rm -f "$out/brelok-e2e-formule.txt"
click "$pane_x $pane_y" 1
xdotool key ctrl+shift+s
sleep 1.5
xdotool type --delay 10 "$out/brelok-e2e-formule"
xdotool key Return
sleep 1
[[ -f $out/brelok-e2e-formule.txt ]] || fail "Enregistrer sous wrote no file"
[[ $(cat "$out/brelok-e2e-formule.txt") == "$formula" ]] ||
    fail "the saved file holds «$(cat "$out/brelok-e2e-formule.txt")»"
[[ $(xdotool getwindowname "$wid") == "brelok-e2e-formule.txt - Brelok" ]] ||
    fail "the title is «$(xdotool getwindowname "$wid")»"
echo "ok: the formula saved as a text file, its name in the title"

# Ctrl+minus twice: the tree at 75 %, kept in the settings.
click "$pane_x $pane_y" 1
xdotool key ctrl+minus ctrl+minus
sleep 0.5
import -window "$wid" "$out/brelok-e2e-zoom.png"
xdotool windowsize "$wid" "$WIDTH" "$HEIGHT" # the placement stored on closing is checked below
sleep 0.5
echo "ok: the checks and the simulation show, and the formula stays as it was"

# Close: the formula is in its file, so nothing is asked.
click "$pane_x $pane_y" 1
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not close, or asked"
wait "$app" || fail "the program ended with an error"

settings=$home/.config/Brelok/Brelok.ini
[[ -f $settings ]] || fail "no settings file at $settings"
for line in 'WindowState=0' 'EditHeight=975' 'Name=MS Sans Serif' 'Bold=False' 'Italic=False' 'Width=10230' 'Zoom=75' "Recent1=$out/brelok-e2e-formule.txt"; do
    grep -qF "$line" "$settings" || fail "settings lack $line"
done
echo "ok: settings written on close"
cp "$settings" "$out/Brelok.ini"
# Started again with a formula file: the tree comes laid out as "Réorganiser" lays it out (two
# cousins on one level never stand on each other), and built again from the pane too. "Ajuster"
# shows it whole, centred, with no scroll bar, with and without the checks panel.
formula='IIf([Zone] = "UE", IIf([Poids] > 30, "fret", IIf([Poids] > 5, "colis", "lettre")), IIf([Express], IIf([Poids] > 5, "DHL (lourd)", "DHL"), IIf([Poids] > 5, "poste, lourd", "poste")))'
printf '%s' "$formula" >"$out/brelok-e2e-cousins.txt"
"$program" "$out/brelok-e2e-cousins.txt" >"$out/brelok-restart.log" 2>&1 &
app=$!
wid=$(xdotool search --sync --onlyvisible --name 'brelok-e2e-cousins' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
reorganise="348 14" # the toolbar button, after Exporter
# The tree area: 8 px in from the sides, from 112 px down to the status bar, less the checks
# panel (120 px) while it is open.
tree_area() { echo "$((WIDTH - 16))x$((HEIGHT - 145 - ${1:-0}))+8+112"; }
# The whole tree in sight ("Ajuster" moves no box), then "Réorganiser": nothing moves.
laid_out_as_reorganiser() {
    click "$pane_x $pane_y" 1 # the keys go to the window
    xdotool key ctrl+KP_Multiply
    sleep 0.8
    import -window "$wid" -crop "$(tree_area)" +repage "$out/brelok-e2e-$1.png"
    click "$reorganise" 1
    xdotool mousemove --window "$wid" $pane_x $pane_y
    sleep 0.5
    import -window "$wid" -crop "$(tree_area)" +repage "$out/brelok-e2e-$1-reorganised.png"
    local moved
    moved=$(compare -metric AE "$out/brelok-e2e-$1.png" "$out/brelok-e2e-$1-reorganised.png" null: 2>&1 || true)
    [[ $moved == 0 ]] || fail "$1: \"Réorganiser\" moved boxes ($moved pixels changed)"
}
fits() {
    xdotool key ctrl+KP_Multiply
    sleep 0.8
    local file=$out/brelok-e2e-fit-$1.png area width height
    area=$(tree_area "$2")
    import -window "$wid" -crop "$area" +repage "$file"
    width=${area%%x*}
    height=${area#*x}
    height=${height%%+*}
    local w h x y
    # The frame of the box the pane's caret stands in is drawn outside that box: the tree is
    # its boxes and lines.
    read -r w h x y < <(convert "$file" -fuzz 15% -fill '#EFEFEF' -opaque '#00897B' -trim \
        -format '%w %h %X %Y\n' info:)
    x=${x#+}
    y=${y#+}
    local right=$((width - x - w)) bottom=$((height - y - h))
    ((x > 0 && y > 0 && right > 0 && bottom > 0)) ||
        fail "$1: the tree touches the edge of its area (a scroll bar?): $w×$h at $x,$y in $area"
    ((x - right <= 3 && right - x <= 3 && y - bottom <= 3 && bottom - y <= 3)) ||
        fail "$1: the tree is not centred: $w×$h at $x,$y in $area"
    ((w * 100 >= width * 85 || h * 100 >= height * 85)) ||
        fail "$1: the tree could be larger: $w×$h in $area"
}

laid_out_as_reorganiser opened
echo "ok: a tree opened at start-up is laid out as \"Réorganiser\" lays it out"
replace_tree "$formula"
laid_out_as_reorganiser built
echo "ok: a tree built from the pane is laid out as \"Réorganiser\" lays it out"
fits window 0
xdotool key F7
sleep 0.8
fits checks 120
echo "ok: \"Ajuster\" shows the whole tree centred, without scroll bars, beside the checks panel too"
kill "$app"
wait "$app" 2>/dev/null || true

echo "all passed"
