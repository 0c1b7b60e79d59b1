#!/usr/bin/env bash
# End-to-end: the timer speaks the desktop's language. Under German (LANGUAGE=de, or
# LANG=de_DE.UTF-8) its main window, tray menu and info window read German and the info
# window's link opens the German address; under LANG=C.UTF-8 everything stays English.
# The texts are read on the accessibility bus, as a screen reader reads them; an
# xdg-open of our own, first on the PATH, notes the addresses the timer opens.
#   tests/e2e/e2e_language.sh path/to/brisko-timer
here=$(dirname "$0")
source "$here/lib.sh"
start_desktop "${E2E_DESKTOP:-openbox}" "$1"
source "$here/atspi.sh"
start_accessibility_bus

opened=$work/opened
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>'$opened'
SH
chmod +x "$work/bin/xdg-open"
plain_env=("${timer_env[@]}")

info_window() { xdotool search --all --onlyvisible --pid "$timer_pid" --name '^Info$' 2>/dev/null | head -n1; }
info_shown() { [[ -n "$(info_window)" ]]; }
no_info_window() { [[ -z "$(info_window)" ]]; }
tray_click() { # button
    local x y
    read -r x y < <(tray_icon_centre)
    [[ -n "$x" ]] && xdotool mousemove "$x" "$y" click "$1"
}
last_opened() { [[ -s "$opened" && "$(tail -n1 "$opened")" == "$1" ]]; }
# A click on the product's address in the info window, where a person clicks it.
click_product_link() {
    local info x y
    info=$(info_window)
    read -r x y < <(xwininfo -id "$info" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x" "y}')
    xdotool mousemove $((x + 181 + 40)) $((y + 254 + 7)) click 1
}

# One start of the timer under the given language settings; the variables that would
# take precedence over them are cleared. The tray menu is read by its keys: the exit
# entry's key is the underlined letter of its text ("E&xit", "&Beenden"), which no
# other entry of the menu has in either language.
#   speaks LABEL SOUND_LINE_NAME SOUND_LINE_TEXT BUTTON INFO_TEXT ADDRESS EXIT_KEY VARIABLE=VALUE...
speaks() {
    local label=$1 line=$2 line_text=$3 button=$4 info_text=$5 address=$6 exit_key=$7
    shift 7
    timer_env=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "PATH=$work/bin:$PATH" "${plain_env[@]}" "$@")
    : >"$opened"
    place_timer
    start_timer -t12 || { check "$label: the timer starts" false; return; }
    check "$label: the sound line is called '$line'" wait_for 10 a11y has "$line" text
    check "$label: ...and reads '$line_text'" reads "$line" "$line_text"
    check "$label: a button is called '$button'" a11y has "$button" "push button"

    a11y press Info "push button"
    check "$label: the info window opens" wait_for 5 info_shown
    check "$label: ...and reads '$info_text'" wait_for 5 a11y has "$info_text" label
    click_product_link
    check "$label: its link opens $address" wait_for 10 last_opened "$address"
    xdotool key Escape
    wait_for 5 no_info_window

    if desktop_has_tray; then
        tray_click 3
        check "$label: the tray menu opens" wait_for 10 menu_open
        xdotool key "$exit_key"
        check "$label: ...and its key '$exit_key' ends the timer" wait_for 10 timer_gone
    fi
    timer_gone || click_exit
}

english=("Sound file" "Select MP3" "Reduce countdown time five minutes"
         "More information here:" "https://brisko-timer.example.org/en/" x)
german=("Sounddatei" "MP3 wählen" "Countdown um fünf Minuten verkürzen"
        "Mehr Informationen hier:" "https://brisko-timer.example.org/de/" b)

speaks "LANG=C.UTF-8" "${english[@]}" LANG=C.UTF-8
speaks "LANGUAGE=de" "${german[@]}" LANGUAGE=de
speaks "LANG=de_DE.UTF-8" "${german[@]}" LANG=de_DE.UTF-8
# A language with no translation of the timer keeps all of it English.
speaks "LANGUAGE=fr" "${english[@]}" LANGUAGE=fr LANG=fr_FR.UTF-8
finish
