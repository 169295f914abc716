#!/usr/bin/env bash
# Draws the skin's images beside this script, with ImageMagick. The results are committed: run it
# only to change them. A button is a strip of four frames: normal, hot, pushed, disabled.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source ./shapes.sh

# The window is 407 x 190, and the card is what the layout's padding leaves of it. Everything
# but plain white and straight shadow stays inside the nine-grid's margins 40, 56, 40, 45.
background() {
  # shadow DROP BLUR OPACITY: the faintest part is cut, so that the window's own edge is clear.
  shadow() {
    picture 407 190 "$(box $SHADOW 20 $((12 + $1)) 387 $((162 + $1)) 8)" |
      convert miff:- -channel A -blur "0x$2" -evaluate multiply "$3" \
        -evaluate subtract 0.4% miff:-
  }
  shadow 7 6.5 0.24
  shadow 1 1.5 0.12
  picture 407 190 "$(box "${SHADOW}1C" 19 11 388 163 9)"
  picture 407 190 "$(box $CARD 20 12 387 162 8) $(box $HEADER 20 12 387 45 8)
    rectangle 20,30 387,45 fill '$HAIRLINE' rectangle 20,45 387,45.95"
}

# close_frame PLATE CROSS: the button is 26 pixels wide at 96 DPI, and at any DPI all but its
# margins of 5 is stretched by taking the nearest pixel. So the middle is drawn seven times too
# large and slightly soft, which leaves an even cross at every size.
close_frame() {
  picture 122 122 "$(box "$1" 1 1 121 121 4) $(cross "$2" 61 40 4.5)" |
    convert miff:- -region 102x102+10+10 -channel RGBA -blur 0x2 +region miff:-
}

# dismiss_frame PLATE CROSS
dismiss_frame() { picture 16 16 "$(disc "$1" 8 8 8) $(cross "$2" 8 4.6 0.65)"; }

# button_frame BORDER FACE: the corners fit the 5 pixels that a button does not stretch.
button_frame() { picture 93 31 "$(box "$1" 0 0 93 31 5) $(box "$2" 1 1 92 30 4)"; }

# cross_strip FRAME_FUNCTION HOT_PLATE PUSHED_PLATE
cross_strip() {
  "$1" none $GLYPH
  "$1" "$2" white
  "$1" "$3" white
  "$1" none $GLYPH_DISABLED
}

background | save INIT_BG -flatten
cross_strip close_frame $ALERT $ALERT_PUSHED | save INIT_CLOSE
cross_strip dismiss_frame '#98A2B3' $GLYPH | save BUTTON_TIP_CANCLE

for face in $ACCENT $ACCENT_HOT $ACCENT_PUSHED $ACCENT_DISABLED; do
  button_frame "$face" "$face"
done | save LM7_DLG_BTN

{
  button_frame '#C9D1DE' $CARD
  button_frame $ACCENT_HOT '#F2F7FF'
  button_frame $ACCENT_PUSHED '#DFEAFC'
  button_frame $HAIRLINE $HEADER
} | save BUTTON

convert -size 8x2 "xc:$TRACK" miff:- | save INIT_PRGRESSBG
convert -size 8x2 "xc:$ACCENT" miff:- | save INIT_PROGRESS

picture 36 36 "$(disc $ALERT 18 18 17) $(box white 16 8 20 21 2) $(disc white 18 26 2.3)" |
  save INIT_ERROR

# A sun that rises over the horizon.
picture 32 32 "$(box $ACCENT 1 1 31 31 8) fill '#FFD66B' ellipse 16,19 8,8 180,360
  $(box white 6 20 26 22 1) $(box '#A9C6F7' 11 24 21 26 1)" | save LMLOGO
