// The lake map: centre and zoom, tile layer and offline outlines. Everything it knows about the
// lake comes from the bridge's config as data; it reports its tile counts back through the bridge.
(function () {
    'use strict';

    // TopoJSON (quantized, delta-encoded arcs) to GeoJSON features.
    function topologyFeatures(topology, objectName) {
        var t = topology.transform;
        var arcs = topology.arcs.map(function (arc) {
            var x = 0, y = 0;
            return arc.map(function (p) {
                x += p[0];
                y += p[1];
                return t ? [x * t.scale[0] + t.translate[0], y * t.scale[1] + t.translate[1]] : [p[0], p[1]];
            });
        });
        function ring(indexes) {
            var points = [];
            indexes.forEach(function (i, n) {
                var a = i < 0 ? arcs[~i].slice().reverse() : arcs[i];
                points = points.concat(n === 0 ? a : a.slice(1));
            });
            return points;
        }
        function polygon(rings) { return rings.map(ring); }
        return topology.objects[objectName].geometries.map(function (g) {
            var geometry = g.type === 'Polygon' ? { type: 'Polygon', coordinates: polygon(g.arcs) }
                : g.type === 'MultiPolygon' ? { type: 'MultiPolygon', coordinates: g.arcs.map(polygon) }
                : null;
            return { type: 'Feature', properties: {}, geometry: geometry };
        }).filter(function (f) { return f.geometry !== null; });
    }

    function start(bridge) {
        var cfg = bridge.config;
        document.getElementById('map').setAttribute('aria-label', cfg.label || '');
        document.title = cfg.label || '';

        // No animations: a capture shows the finished picture, and hidden views never animate.
        var map = L.map('map', { zoomControl: true, attributionControl: true, worldCopyJump: true,
            fadeAnimation: false, zoomAnimation: false, markerZoomAnimation: false });
        map.attributionControl.setPrefix('Leaflet');
        L.control.scale({ imperial: false }).addTo(map);

        // The outlines lie under the tiles: they show only where no tile covers them.
        map.createPane('outlines').style.zIndex = 150;
        L.geoJSON(topologyFeatures(window.quorvelOutlines, 'countries'), {
            pane: 'outlines',
            interactive: false,
            attribution: cfg.outlinesAttribution,
            style: { color: '#6b6b6b', weight: 1, fillColor: '#f2efe9', fillOpacity: 1 }
        }).addTo(map);

        var loaded = 0, failed = 0, outlines = false;
        var tiles = L.tileLayer(cfg.tileUrl, { maxZoom: 19, attribution: cfg.attribution || '' });
        tiles.on('tileload', function () { loaded += 1; bridge.tiles(loaded, failed); });
        tiles.on('tileerror', function () { failed += 1; bridge.tiles(loaded, failed); });
        tiles.on('load', function () {
            // No tile at all: step back so the outlines show where the lake lies.
            if (loaded === 0 && !outlines) {
                outlines = true;
                document.getElementById('centre').hidden = false;
                map.setZoom(5);
            }
            bridge.ready(loaded, failed, outlines);
        });
        tiles.addTo(map);
        map.setView([cfg.lat, cfg.lon], cfg.zoom);
    }

    window.addEventListener('load', function () {
        new QWebChannel(qt.webChannelTransport, function (channel) { start(channel.objects.bridge); });
    });
})();
