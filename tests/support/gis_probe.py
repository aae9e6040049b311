#!/usr/bin/env python3
"""Reads a GIS file back with GDAL's own Python bindings (or, for CSV, Python's csv module) and
prints what it holds as JSON: layers, feature counts, field names and types, attributes, geometry."""
import csv
import json
import sys

from osgeo import gdal, ogr

gdal.UseExceptions()


def probe_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header = rows[0] if rows else []
    return {"header": header, "rows": [dict(zip(header, r)) for r in rows[1:]]}


def probe(path):
    ds = ogr.Open(path)
    out = {"driver": ds.GetDriver().GetName(), "layers": []}
    for i in range(ds.GetLayerCount()):
        layer = ds.GetLayer(i)
        defn = layer.GetLayerDefn()
        fields = [(defn.GetFieldDefn(j).GetName(), defn.GetFieldDefn(j).GetTypeName())
                  for j in range(defn.GetFieldCount())]
        srs = layer.GetSpatialRef()
        features = []
        for f in layer:
            g = f.GetGeometryRef()
            attrs = {}
            for j, (name, _) in enumerate(fields):
                attrs[name] = f.GetField(j) if f.IsFieldSetAndNotNull(j) else None
            empty = g is None or g.IsEmpty()
            features.append({
                "attrs": attrs,
                "geometry": None if empty else g.GetGeometryName(),
                # minX, maxX, minY, maxY
                "envelope": None if empty else list(g.GetEnvelope()),
            })
        out["layers"].append({
            "name": layer.GetName(),
            "count": layer.GetFeatureCount(),
            "fields": [{"name": n, "type": t} for n, t in fields],
            "epsg": srs.GetAuthorityCode(None) if srs is not None else None,
            "features": features,
        })
    return out


if __name__ == "__main__":
    path = sys.argv[1]
    print(json.dumps(probe_csv(path) if path.lower().endswith(".csv") else probe(path)))
