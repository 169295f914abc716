# shellcheck shell=bash disable=SC2034
# The colours and the ImageMagick shapes that skin images are drawn with.

ACCENT='#2F6FDE'
ACCENT_HOT='#437FE8'
ACCENT_PUSHED='#2458B8'
ACCENT_DISABLED='#B4C3DC'
ALERT='#E5533D'
ALERT_PUSHED='#C23F2C'
CARD='#FFFFFF'
HEADER='#F4F6FA'
HAIRLINE='#E3E8F0'
TRACK='#DCE3EE'
GLYPH='#667085'
GLYPH_DISABLED='#C8CED9'
SHADOW='#14213D'

# Shapes are drawn this many times too large and averaged down, for even edges.
OVERSAMPLE=16

# picture WIDTH HEIGHT SHAPES: writes one picture to the output. Whole coordinates lie on the
# lines between pixels.
picture() {
  convert -size "$(($1 * OVERSAMPLE))x$(($2 * OVERSAMPLE))" xc:none +antialias \
    -draw "translate -0.5,-0.5 scale $OVERSAMPLE,$OVERSAMPLE $3" -scale "$1x$2!" miff:-
}

# save NAME [OPERATION...]: the pictures on the input, side by side, as NAME.png.
save() {
  convert miff:- -background none "${@:2}" +append +repage -strip -depth 8 \
    -define png:exclude-chunks=all "PNG32:$1.png"
}

# box COLOUR LEFT TOP RIGHT BOTTOM RADIUS
box() { echo "fill '$1' roundrectangle $2,$3 $4,$5 $6,$6"; }

# disc COLOUR X Y RADIUS
disc() { echo "fill '$1' ellipse $2,$3 $4,$4 0,360"; }

# cross COLOUR CENTRE ARM HALF_WIDTH
cross() {
  echo "push graphic-context translate $2,$2 rotate 45" \
    "$(box "$1" "-$3" "-$4" "$3" "$4" "$4") $(box "$1" "-$4" "-$3" "$4" "$3" "$4")" \
    "pop graphic-context"
}
