#!/usr/bin/env bash
# Draws the gallery's skin with ImageMagick. The results are committed: run it only to change them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source ../../../../res/images/shapes.sh
cd skin

TINT='#DFEAFD'
FRAME='#AAB4C5'
STATES=("$GLYPH" "$ACCENT_HOT" "$ACCENT_PUSHED" "$GLYPH_DISABLED")

# framed SIZE RADIUS FRAME FILL
framed() {
  echo "$(box "$3" 0 0 "$1" "$1" "$2") $(box "$4" 1 1 $(($1 - 1)) $(($1 - 1)) $(($2 - 1)))"
}

# panels SIZE FILL...: a state strip of framed boxes.
panels() {
  local frames=("$FRAME" "$ACCENT_HOT" "$ACCENT_PUSHED" "$GLYPH_DISABLED") fills=("${@:2}") state
  for state in 0 1 2 3; do
    picture "$1" "$1" "$(framed "$1" 4 "${frames[state]}" "${fills[state]}")"
  done
}

# glyphs WIDTH HEIGHT POINTS: a state strip of one polygon.
glyphs() {
  for colour in "${STATES[@]}"; do picture "$1" "$2" "fill '$colour' polygon $3"; done
}

# choices RADIUS MARK: four frames without the mark, then four with it.
choices() {
  for mark in '' "$2"; do
    for colour in "${STATES[@]}"; do picture 16 16 "$(framed 16 "$1" "$colour" "$CARD") $mark"; done
  done
}

panels 16 "$HEADER" "$TINT" "$TINT" "$HEADER" | save button
panels 16 "$HAIRLINE" "$TINT" "$CARD" "$HEADER" | save CONTROL_TABMASK
panels 24 "$CARD" "$CARD" "$CARD" "$HEADER" | save field
choices 8 "$(disc "$ACCENT" 8 8 4)" | save option
choices 3 "fill '$ACCENT' polygon 3,8 4.5,6.5 7,9 11.5,4 13,5.5 7,12" | save check
for colour in "${STATES[@]}"; do picture 30 30 "$(cross "$colour" 15 8 1)"; done | save close
glyphs 10 10 '1,3 9,3 5,8' | save CONTROL_ARROW
glyphs 14 14 '3,10 11,10 7,4' | save SCROLLUPARROW -append
glyphs 14 14 '3,4 11,4 7,10' | save SCROLLDOWNARROW -append
for colour in "${STATES[@]}"; do picture 12 14 "$(box "$colour" 3 0 9 14 3)"; done |
  save SCROLLHOZSCROLL -append
picture 16 16 "$(box "$HAIRLINE" 0 0 16 16 3)" | save SCROLLHOZBG
picture 16 16 "$(framed 16 4 "$TRACK" "$HEADER")" | save panel
picture 16 16 "$(disc "$ACCENT" 8 8 8) $(disc "$CARD" 8 8 3)" | save dot
picture 16 16 "fill '$GLYPH' polygon 4,1 12,8 4,15 4,12 8.5,8 4,4" | save step
picture 6 2 "fill '$GLYPH' rectangle 0,0 3,2" | save dash
picture 8 8 "$(box "$ACCENT" 0 0 8 8 2)" | save bar
