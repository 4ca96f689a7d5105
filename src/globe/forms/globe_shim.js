// The globe page's script loader, as the globe window answers it: the page's plug-in interface
// over CesiumJS, which ships beside the program. The window puts TAVRI_CESIUM_BASE (the shipped
// folder's address) in front of this script when it serves it.
//
// Everything the page asks for is also recorded in window.tavriGlobe, so that the program's
// tests can read what the page did: state is "loading", then "ready" once initCB has run and the
// first frame is drawn, or "failed" with the reason; imagery turns true once the first tiles of
// the earth's imagery have come in (the window shows its progress note until then).
//
// The globe draws a frame only when something changed (Cesium's render on request): the mouse and
// the tiles coming in ask for frames themselves, and every change this script makes to the scene
// asks for one through redraw(). The page's frame loop runs only while something moves (see
// startFrameLoop). Drawn 60 times a second instead, an idle globe keeps several processor cores
// busy where WebGL, and the window's composition of the page, run in software.
(function () {
  'use strict';

  var base = window.TAVRI_CESIUM_BASE;
  var record = {
    state: 'loading',
    reason: '',
    imagery: false,
    loaded: [],
    window: null,
    navigation: null,
    options: {},
    layers: [],
    placemarks: [],
    views: [],
    errors: [],
    frames: 0,
    looping: false
  };
  window.tavriGlobe = record;

  function note(e) {
    record.errors.push(String(e && e.message ? e.message : e));
  }

  // One line in the page that says why the globe cannot be shown.
  function showFailure(id, reason) {
    var el = document.getElementById(id) || document.body;
    var line = document.createElement('div');
    line.className = 'tavri-globe-failure';
    line.style.cssText = 'padding: 8px; color: #a00000;';
    line.textContent = 'The globe cannot be shown: ' + reason;
    if (el) el.appendChild(line);
  }

  function webglAvailable() {
    try {
      var canvas = document.createElement('canvas');
      return !!(window.WebGLRenderingContext &&
                (canvas.getContext('webgl2') || canvas.getContext('webgl')));
    } catch (e) {
      return false;
    }
  }

  // Scale bar: the ground distance between two neighbouring screen points at the bottom centre.
  var kNiceDistances = [1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000,
                        10000, 20000, 30000, 50000, 100000, 200000, 300000, 500000, 1000000,
                        2000000, 3000000, 5000000, 10000000];

  function overlay(viewer, css) {
    var el = document.createElement('div');
    el.style.cssText = 'position: absolute; z-index: 2; padding: 2px 6px; display: none;' +
                       'font: 12px sans-serif; color: #fff; background: rgba(40, 40, 40, 0.7);' + css;
    viewer.container.appendChild(el);
    return el;
  }

  // The next frame draws the scene again; without it a change made here shows at the next
  // mouse move.
  function redraw(viewer) {
    viewer.scene.requestRender();
  }

  // The page's frame loop, in place of Cesium's own. Cesium's asks the browser for a frame 60 times
  // a second even when it then draws nothing, and the engine composes the page into the window
  // again for each. This one runs while something may change what the globe shows (the mouse or
  // keys on it, a frame Cesium drew, tiles or entities still coming in, a size change, a redraw
  // asked for) and stops a second after the last of them.
  function startFrameLoop(viewer) {
    var scene = viewer.scene;
    var awakeUntil = 0;
    var running = false;
    function settling() {
      return !scene.globe.tilesLoaded || (viewer.dataSourceDisplay && !viewer.dataSourceDisplay.ready);
    }
    function frame() {
      try {
        viewer.resize();
        viewer.render();
      } catch (e) {
        note(e);
        running = record.looping = false;
        return;
      }
      if (settling()) wake();
      if (performance.now() < awakeUntil) {
        window.requestAnimationFrame(frame);
      } else {
        running = record.looping = false;
      }
    }
    function wake() {
      awakeUntil = Math.max(awakeUntil, performance.now() + 1000);
      if (running) return;
      running = record.looping = true;
      window.requestAnimationFrame(frame);
    }
    viewer.useDefaultRenderLoop = false;
    var request = scene.requestRender.bind(scene);
    scene.requestRender = function () {
      request();
      wake();
    };
    scene.postRender.addEventListener(wake);
    scene.globe.tileLoadProgressEvent.addEventListener(wake);
    viewer.entities.collectionChanged.addEventListener(wake);
    ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mousemove', 'mouseup', 'wheel', 'touchstart',
     'touchmove', 'touchend', 'keydown', 'keyup'].forEach(function (name) {
      scene.canvas.addEventListener(name, wake, { passive: true });
    });
    window.addEventListener('resize', wake);
    wake();
  }

  function makeScaleBar(viewer) {
    var box = overlay(viewer, 'left: 8px; bottom: 28px;');
    var text = document.createElement('div');
    var bar = document.createElement('div');
    bar.style.cssText = 'height: 4px; margin-top: 2px; border: 1px solid #fff; border-top: none;';
    box.appendChild(text);
    box.appendChild(bar);
    var shown = false;
    function update() {
      if (!shown) return;
      var scene = viewer.scene;
      var w = scene.canvas.clientWidth;
      var h = scene.canvas.clientHeight;
      var a = scene.camera.pickEllipsoid(new Cesium.Cartesian2((w / 2) | 0, h - 1));
      var b = scene.camera.pickEllipsoid(new Cesium.Cartesian2(((w / 2) | 0) + 1, h - 1));
      if (!a || !b) {
        box.style.display = 'none';
        return;
      }
      var ellipsoid = scene.globe.ellipsoid;
      var geodesic = new Cesium.EllipsoidGeodesic(ellipsoid.cartesianToCartographic(a),
                                                  ellipsoid.cartesianToCartographic(b));
      var perPixel = geodesic.surfaceDistance;
      if (!(perPixel > 0)) {
        box.style.display = 'none';
        return;
      }
      var d = kNiceDistances[0];
      for (var i = kNiceDistances.length - 1; i >= 0; --i) {
        if (kNiceDistances[i] / perPixel < 120) {
          d = kNiceDistances[i];
          break;
        }
      }
      bar.style.width = Math.round(d / perPixel) + 'px';
      text.textContent = d >= 1000 ? (d / 1000) + ' km' : d + ' m';
      box.style.display = 'block';
    }
    viewer.camera.changed.addEventListener(update);
    return {
      setVisible: function (on) {
        shown = !!on;
        if (shown) update(); else box.style.display = 'none';
      },
      update: update
    };
  }

  // Status line: the pointer's latitude and longitude and the eye altitude.
  function makeStatusBar(viewer) {
    var box = overlay(viewer, 'right: 8px; bottom: 28px;');
    var pointer = '';
    var shown = false;
    function update() {
      if (!shown) return;
      var alt = viewer.camera.positionCartographic.height;
      var eye = alt >= 1000 ? (alt / 1000).toFixed(2) + ' km' : alt.toFixed(0) + ' m';
      box.textContent = (pointer ? pointer + '   ' : '') + 'Eye alt ' + eye;
      box.style.display = 'block';
    }
    var handler = new Cesium.ScreenSpaceEventHandler(viewer.scene.canvas);
    handler.setInputAction(function (movement) {
      var at = viewer.camera.pickEllipsoid(movement.endPosition, viewer.scene.globe.ellipsoid);
      if (at) {
        var c = Cesium.Cartographic.fromCartesian(at);
        pointer = 'Lat ' + Cesium.Math.toDegrees(c.latitude).toFixed(6) + '\u00b0  Lon ' +
                  Cesium.Math.toDegrees(c.longitude).toFixed(6) + '\u00b0';
      } else {
        pointer = '';
      }
      update();
    }, Cesium.ScreenSpaceEventType.MOUSE_MOVE);
    viewer.camera.changed.addEventListener(update);
    return {
      setVisible: function (on) {
        shown = !!on;
        if (shown) update(); else box.style.display = 'none';
      },
      update: update
    };
  }

  function Icon() { this.href = ''; }
  Icon.prototype.setHref = function (href) { this.href = String(href); };
  Icon.prototype.getHref = function () { return this.href; };

  function Style() {
    var self = this;
    this.icon = null;
    this.iconStyle = { setIcon: function (icon) { self.icon = icon; } };
  }
  Style.prototype.getIconStyle = function () { return this.iconStyle; };

  function Point() { this.lat = 0; this.lon = 0; }
  Point.prototype.setLatitude = function (v) { this.lat = Number(v); };
  Point.prototype.setLongitude = function (v) { this.lon = Number(v); };

  function Placemark() { this.name = ''; this.description = ''; this.style = null; this.point = null; }
  Placemark.prototype.setName = function (v) { this.name = String(v); };
  Placemark.prototype.setDescription = function (v) { this.description = String(v); };
  Placemark.prototype.setStyleSelector = function (s) { this.style = s; };
  Placemark.prototype.setGeometry = function (p) { this.point = p; };

  function LookAt() { this.values = null; }
  LookAt.prototype.set = function (lat, lon, alt, mode, heading, tilt, range) {
    this.values = { lat: Number(lat), lon: Number(lon), alt: Number(alt), mode: mode,
                    heading: Number(heading), tilt: Number(tilt), range: Number(range) };
  };

  function makeGe(viewer) {
    var scaleBar = makeScaleBar(viewer);
    var statusBar = makeStatusBar(viewer);
    viewer.tavriOverlays = [scaleBar, statusBar];
    var help = viewer.navigationHelpButton;
    if (help) help.container.style.display = 'none';

    function addPlacemark(pm) {
      var href = pm.style && pm.style.icon ? pm.style.icon.getHref() : '';
      var paddle = href.indexOf('/paddle/') >= 0;
      var lon = pm.point ? pm.point.lon : 0;
      var lat = pm.point ? pm.point.lat : 0;
      record.placemarks.push({ name: pm.name, lon: lon, lat: lat, icon: href, styled: !!pm.style });
      var entity = {
        name: pm.name,
        position: Cesium.Cartesian3.fromDegrees(lon, lat),
        description: pm.description,
        label: {
          text: pm.name,
          font: '13px sans-serif',
          style: Cesium.LabelStyle.FILL_AND_OUTLINE,
          fillColor: Cesium.Color.WHITE,
          outlineColor: Cesium.Color.BLACK,
          outlineWidth: 3,
          horizontalOrigin: Cesium.HorizontalOrigin.LEFT,
          verticalOrigin: Cesium.VerticalOrigin.CENTER,
          pixelOffset: new Cesium.Cartesian2(paddle ? 14 : 10, paddle ? -20 : 0)
        }
      };
      if (href) {
        entity.billboard = {
          image: href,
          verticalOrigin: paddle ? Cesium.VerticalOrigin.BOTTOM : Cesium.VerticalOrigin.CENTER,
          horizontalOrigin: Cesium.HorizontalOrigin.CENTER
        };
      }
      viewer.entities.add(entity);
      redraw(viewer);
    }

    function setView(la) {
      var v = la && la.values;
      if (!v) return;
      record.views.push(v);
      var camera = viewer.camera;
      camera.lookAt(Cesium.Cartesian3.fromDegrees(v.lon, v.lat, v.alt),
                    new Cesium.HeadingPitchRange(Cesium.Math.toRadians(v.heading),
                                                 Cesium.Math.toRadians(v.tilt - 90), v.range));
      // Released at once, so that the mouse moves the camera freely from here.
      camera.lookAtTransform(Cesium.Matrix4.IDENTITY);
      redraw(viewer);
    }

    var ge = {
      VISIBILITY_HIDE: 0,
      VISIBILITY_SHOW: 1,
      VISIBILITY_AUTO: 2,
      ALTITUDE_CLAMP_TO_GROUND: 0,
      ALTITUDE_RELATIVE_TO_GROUND: 1,
      ALTITUDE_ABSOLUTE: 2,
      LAYER_BORDERS: 'borders',
      LAYER_ROADS: 'roads',
      getWindow: function () {
        return {
          setVisibility: function (on) {
            record.window = !!on;
            viewer.container.style.visibility = on ? 'visible' : 'hidden';
            redraw(viewer);
          }
        };
      },
      getNavigationControl: function () {
        return {
          setVisibility: function (v) {
            record.navigation = v;
            var c = viewer.scene.screenSpaceCameraController;
            c.enableZoom = c.enableTranslate = c.enableRotate = c.enableTilt = true;
            if (help) help.container.style.display = v === ge.VISIBILITY_HIDE ? 'none' : '';
          }
        };
      },
      getOptions: function () {
        return {
          setScaleLegendVisibility: function (on) {
            record.options.scaleLegend = !!on;
            scaleBar.setVisible(on);
          },
          setStatusBarVisibility: function (on) {
            record.options.statusBar = !!on;
            statusBar.setVisible(on);
          }
        };
      },
      // The shipped imagery has no border or road layers; the request is kept all the same.
      getLayerRoot: function () {
        return {
          enableLayerById: function (id, on) { record.layers.push({ id: id, on: !!on }); }
        };
      },
      createIcon: function () { return new Icon(); },
      createStyle: function () { return new Style(); },
      createPoint: function () { return new Point(); },
      createPlacemark: function () { return new Placemark(); },
      createLookAt: function () { return new LookAt(); },
      getFeatures: function () { return { appendChild: addPlacemark }; },
      getView: function () { return { setAbstractView: setView }; }
    };
    return ge;
  }

  function createInstance(id, initCB, failureCB) {
    function fail(reason) {
      record.state = 'failed';
      record.reason = reason;
      showFailure(id, reason);
      try {
        if (typeof failureCB === 'function') failureCB(reason);
      } catch (e) {
        note(e);
      }
    }
    if (typeof Cesium === 'undefined') {
      fail('CesiumJS was not found beside the program (' + base + ').');
      return;
    }
    if (!webglAvailable()) {
      fail('WebGL is not available on this machine.');
      return;
    }
    var viewer;
    try {
      viewer = new Cesium.Viewer(id, {
        baseLayer: Cesium.ImageryLayer.fromProviderAsync(
            Cesium.TileMapServiceImageryProvider.fromUrl(
                Cesium.buildModuleUrl('Assets/Textures/NaturalEarthII'))),
        terrainProvider: new Cesium.EllipsoidTerrainProvider(),
        baseLayerPicker: false,
        geocoder: false,
        timeline: false,
        animation: false,
        sceneModePicker: false,
        homeButton: false,
        fullscreenButton: false,
        infoBox: true,
        selectionIndicator: true,
        navigationHelpButton: true,
        navigationInstructionsInitiallyVisible: false,
        // Frames on request only, and the clock's passing asks for none.
        requestRenderMode: true,
        maximumRenderTimeChange: Infinity
      });
    } catch (e) {
      fail('the globe could not be started (' + (e && e.message ? e.message : e) + ').');
      return;
    }
    // The tile queue fills as the imagery is asked for and empties when the first view is in.
    var sawTiles = false;
    var removeTileListener = viewer.scene.globe.tileLoadProgressEvent.addEventListener(function (queued) {
      if (queued > 0) {
        sawTiles = true;
      } else if (sawTiles) {
        record.imagery = true;
        removeTileListener();
      }
    });
    viewer.camera.percentageChanged = 0.01;
    // The page sizes the globe's box from the main window it was written for; the globe fills
    // its own window instead, whatever size that has (the overlays place themselves in it).
    var fill = viewer.container.style;
    fill.position = 'fixed';
    fill.left = '0';
    fill.top = '0';
    fill.width = '100%';
    fill.height = '100%';
    document.body.style.margin = '0';
    document.body.style.overflow = 'hidden';
    viewer.resize();
    // A new size of the window shows at once.
    window.addEventListener('resize', function () { redraw(viewer); });
    viewer.scene.postRender.addEventListener(function () { record.frames += 1; });
    startFrameLoop(viewer);
    window.tavriGlobeViewer = viewer;
    try {
      initCB(makeGe(viewer));
    } catch (e) {
      note(e);
    }
    redraw(viewer);
    // The camera's first position raises no change event, so the overlays catch up here.
    var removeListener = viewer.scene.postRender.addEventListener(function () {
      removeListener();
      (viewer.tavriOverlays || []).forEach(function (o) { o.update(); });
      record.state = 'ready';
    });
  }

  var onLoad = [];
  var pageLoaded = false;
  window.addEventListener('load', function () {
    pageLoaded = true;
    onLoad.splice(0).forEach(function (cb) {
      try { cb(); } catch (e) { note(e); }
    });
  });

  window.google = {
    load: function (name, version) {
      record.loaded.push(String(name) + ' ' + String(version));
      if (name !== 'earth') return;
      window.CESIUM_BASE_URL = base;
      // Written while the page is still being read, so Cesium is there before the page's script
      // runs on.
      document.write('<link rel="stylesheet" href="' + base + 'Widgets/widgets.css"/>' +
                     '<script src="' + base + 'Cesium.js"></scr' + 'ipt>');
    },
    setOnLoadCallback: function (cb) {
      if (pageLoaded) {
        cb();
      } else {
        onLoad.push(cb);
      }
    },
    earth: { createInstance: createInstance }
  };
})();
