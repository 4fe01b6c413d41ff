// The page around the game: the loading bar, "tap to start" (which also lets the browser play
// sound), full screen on request, and the figures the browser test reads (window.velorraPage).
(function () {
  'use strict';
  var page = { loaded: false, frames: 0, firstFrameMs: -1, started: false, storageProblem: '' };
  window.velorraPage = page;
  var byId = function (id) { return document.getElementById(id); };

  // Options from the address: ?scene=Game&seed=3&debug-view
  var args = [];
  var query = new URLSearchParams(window.location.search);
  ['scene', 'seed'].forEach(function (name) {
    var value = query.get(name);
    if (value) args.push('--' + name, value);
  });
  if (query.has('debug-view')) args.push('--debug-view');
  // Tools that drive the page (its tests) may add command-line options before it loads.
  if (Array.isArray(window.velorraArguments)) args = args.concat(window.velorraArguments);

  function showNotice(text) {
    var notice = byId('notice');
    notice.textContent = text;
    notice.style.display = 'block';
  }

  // The browser starts sound only from a gesture: resume the game's audio context on it.
  function unlockAudio() {
    var sdl = window.Module && Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }

  function start(event) {
    if (event) event.preventDefault();
    unlockAudio();
    byId('tap').style.display = 'none';
    page.started = true;
  }

  function goFullscreen(event) {
    event.stopPropagation();
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request) {
      var done = request.call(root, { navigationUI: 'hide' });
      // Phones may also turn the game sideways once it fills the screen.
      if (done && done.then) done.then(function () {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
      }).catch(function () {});
    }
    start(event);
  }

  var lastProgress = 0;
  window.Module = {
    canvas: byId('canvas'),
    arguments: args,
    print: function (text) { console.log(text); },
    // The game's log goes to stderr; only its errors and warnings are the console's.
    printErr: function (text) {
      if (/^error/.test(text)) console.error(text);
      else if (/^warning/.test(text)) console.warn(text);
      else console.log(text);
    },
    // emscripten reports the data download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        lastProgress = Math.max(lastProgress, Number(m[1]) / Math.max(1, Number(m[2])));
        byId('fill').style.width = Math.round(lastProgress * 100) + '%';
        byId('status').textContent = 'Loading ' + Math.round(lastProgress * 100) + ' %';
      }
    },
    onRuntimeInitialized: function () {
      byId('fill').style.width = '100%';
      page.loaded = true;
      byId('loading').style.display = 'none';
      byId('tap').style.display = 'flex';
    },
    // Called by the game after each frame it has drawn.
    onGameFrame: function () {
      if (page.frames++ === 0) page.firstFrameMs = performance.now();
    },
    onStorageProblem: function (text) {
      page.storageProblem = text;
      showNotice('This browser does not keep saved progress: it is lost when the page closes.');
    },
    onGameStopped: function (why) { showNotice('The game stopped: ' + why); },
    onAbort: function (what) { showNotice('The game stopped: ' + what); }
  };

  // On the lifting of the finger (or the click): only then may a page start sound or go full screen.
  var tap = byId('tap');
  tap.addEventListener('click', start);
  tap.addEventListener('touchend', start, { passive: false });
  byId('fullscreen').addEventListener('click', goFullscreen);
  byId('fullscreen').addEventListener('touchend', goFullscreen, { passive: false });
  window.addEventListener('keydown', function (e) { if (!page.started && (e.key === 'Enter' || e.key === ' ')) start(e); });
  // A hidden page may be closed without another frame: the game writes its progress at once.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && window.Module && Module['_velorra_flush']) Module['_velorra_flush']();
  });
  // No page scrolling, pinch or double-tap zoom anywhere on the page.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
})();
