"""Writes the program's Windows icon: the hicolor PNGs of assets/icons, with a 16-pixel one
reduced from the 32-pixel drawing, in one .ico file.

    make_icon.py <hicolor folder> <icon.ico>
"""

import sys

from PIL import Image

hicolor, target = sys.argv[1], sys.argv[2]
largest = Image.open(f"{hicolor}/128x128/apps/tolvenqui.png").convert("RGBA")
largest.save(target, format="ICO", sizes=[(16, 16), (32, 32), (48, 48), (64, 64), (128, 128)])
check = Image.open(target)
if check.format != "ICO" or (32, 32) not in check.info.get("sizes", set()):
    sys.exit(f"{target} is not an icon with a 32-pixel image")
