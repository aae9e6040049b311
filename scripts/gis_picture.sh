#!/usr/bin/env bash
# Draws an exported GeoPackage with GDAL alone: the lake boxes in pale blue and the shore zones in
# the colour of their latest SFI class (1 blue .. 5 red), rasterized by gdal_rasterize and coloured
# by gdaldem into a PNG.
#   scripts/gis_picture.sh export.gpkg picture.png
set -euo pipefail
gpkg=$1
png=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The extent of the lakes layer, with a margin of a tenth on every side.
read -r xmin xmax ymin ymax < <(/usr/bin/python3 - "$gpkg" <<'PY'
import sys
from osgeo import ogr
ds = ogr.Open(sys.argv[1])
x0, x1, y0, y1 = ds.GetLayerByName("lakes").GetExtent()
mx, my = (x1 - x0) / 10, (y1 - y0) / 10
print(x0 - mx, x1 + mx, y0 - my, y1 + my)
PY
)
gdal_rasterize -q -l lakes -burn 9 -init 0 -a_nodata 0 -ot Byte -ts 800 800 \
  -te "$xmin" "$ymin" "$xmax" "$ymax" "$gpkg" "$work/layers.tif"
gdal_rasterize -q -l shore_zones -a "SFI Class" "$gpkg" "$work/layers.tif"
cat > "$work/colours.txt" <<'COL'
0 255 255 255
1 0 90 200
2 0 160 70
3 250 210 0
4 250 130 0
5 215 25 28
9 200 225 245
COL
gdaldem color-relief -q -nearest_color_entry -of PNG "$work/layers.tif" "$work/colours.txt" "$png"
rm -f "$png.aux.xml"
