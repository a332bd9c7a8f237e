// The page's side of the game, run inside the module's script before it starts (--pre-js): what
// the URL asks for, the save in the browser's storage and its lock, the viewport and safe area,
// the tab's visibility, sharing, and the in-page play-script runner's report.
//
// URL parameters: lang=ja|en, save=NAME (the save's name in browser storage, default prefs),
// scene=NAME, settings=PATH and play=PATH (files inside the site; play= runs that play script).
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const statusBox = document.getElementById('status');
  const toastBox = document.getElementById('toast');
  const safeProbe = document.getElementById('safe-area');
  Module.canvas = canvas;

  function say(text) {
    if (statusBox) statusBox.textContent = text;
  }
  Module.setStatus = (text) => {
    // Emscripten's progress: "Downloading data... (done/total)", shown until the first frame.
    if (window.escapeFrames > 0) return;
    const m = /\((\d+)\/(\d+)\)/.exec(text || '');
    // Served compressed, the bytes counted can run past the size given: never over 100%.
    if (m && +m[2] > 0) say('読み込み中… Loading… ' + Math.min(100, Math.floor((100 * m[1]) / m[2])) + '%');
  };
  Module.onAbort = (what) => say('ゲームを始められませんでした。The game could not start: ' + what);
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);

  // Outside input: names and paths are checked before they reach the file system.
  let save = params.get('save') || 'prefs';
  if (!/^[A-Za-z0-9_-]{1,64}$/.test(save)) {
    console.warn('save= takes letters, digits, - and _ (up to 64): playing on the save "prefs"');
    save = 'prefs';
  }
  function sitePath(name) {
    const p = params.get(name);
    if (p === null || p === '') return null;
    const parts = p.split('/');
    if (!/^[A-Za-z0-9_.\/-]+$/.test(p) || parts.some((s) => s === '' || s === '.' || s === '..')) {
      console.warn(name + '= takes a path inside the site, not ' + p);
      return null;
    }
    return p;
  }
  const saveFolder = '/saves/' + save;
  const args = ['--content', '/content', '--fonts', '/content/Fonts', '--prefs', saveFolder + '/prefs.sqlite'];
  const lang = params.get('lang');
  if (lang === 'ja' || lang === 'en') args.push('--lang', lang);
  const scene = params.get('scene');
  if (scene && /^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
  const settings = sitePath('settings');
  const play = sitePath('play');
  if (settings) args.push('--settings', '/site/' + settings);
  Module.arguments = args;
  if (play) Module.escapePlayFile = '/site/' + play;

  // What tests and tools read.
  window.escapeFrames = 0;
  window.escapeReady = false;
  if (play) window.escapeTest = { state: 'running', exitCode: null, output: [] };
  Module.escapeTestLine = (line) => {
    console.log(line);
    if (window.escapeTest) window.escapeTest.output.push(line);
  };
  Module.escapeTestEnd = (exitCode) => {
    const t = window.escapeTest || (window.escapeTest = { output: [] });
    t.exitCode = exitCode;
    t.state = exitCode === 0 ? 'passed' : 'failed';
    console.log('play script ' + play + ' ' + t.state + ' (exit ' + exitCode + ')');
  };
  Module.escapePresented = (frames, ready) => {
    window.escapeFrames = frames;
    if (frames === 1) {
      say('');
      // What the title does not need comes after its first frame; then the site is kept offline.
      loadRest().then(keepOffline);
    }
    if (ready && !window.escapeReady) {
      window.escapeReady = true;
      // The game's own title frame is on the canvas from this frame on: the picture of it goes.
      if (window.escapeHidePoster) window.escapeHidePoster();
      window.escapeReadyAt = performance.now();
      console.log('first frame of the game at ' + performance.now().toFixed(0) + ' ms');
    }
  };
  window.escapeCheck = (line) => {
    if (!Module.calledRun) return 'the game has not started';
    return Module.ccall('escape_check', 'string', ['string'], [String(line)]);
  };

  // The frame loop sleeps while the game has nothing to do; input wakes it.
  let wakeTimer = 0;
  Module.escapeSleep = (seconds) => {
    clearTimeout(wakeTimer);
    if (isFinite(seconds)) wakeTimer = setTimeout(wake, Math.max(0, seconds * 1000 - 4));
  };
  function wake() {
    clearTimeout(wakeTimer);
    if (Module.calledRun) Module._escape_wake();
  }
  for (const type of ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchmove', 'touchend',
                      'touchcancel', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'keydown', 'keyup', 'focus'])
    window.addEventListener(type, wake, { capture: true, passive: true });

  // The viewport: the canvas's CSS size, the pixel ratio and the safe area, read when they change.
  Module.escapeViewportChanged = true;
  Module.escapeViewport = () => {
    const r = canvas.getBoundingClientRect();
    const s = getComputedStyle(safeProbe);
    return {
      width: r.width, height: r.height, ratio: window.devicePixelRatio || 1,
      top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0,
    };
  };
  const viewportChanged = () => {
    Module.escapeViewportChanged = true;
    wake();
  };
  window.addEventListener('resize', viewportChanged);
  window.addEventListener('orientationchange', viewportChanged);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', viewportChanged);
  (function watchRatio() {
    // A new pixel ratio (the window moved to another screen, the page zoomed) is no resize.
    const m = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    m.addEventListener('change', () => { viewportChanged(); watchRatio(); }, { once: true });
  })();

  // Sound: browsers start audio only from a gesture. SDL resumes its audio on touchstart, which
  // is no gesture to them: the end of the first tap (or a click, a key) resumes it.
  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(() => {});
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });

  // Nothing of the page's own moves under the finger: no scrolling, zoom, selection or menus.
  const stop = (e) => e.preventDefault();
  canvas.addEventListener('contextmenu', stop);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('touchmove', stop, { passive: false });

  // The save: a folder of the page's file system, read from IndexedDB (a database per save name)
  // before the game starts and written back in one transaction after every commit
  // (escapeSaveWritten) and when the page is hidden or left. The transaction starts at once and
  // is committed at once, so a tab closed right after a commit still has it written.
  // escapeStorageState: 0 kept, 1 the browser keeps nothing here, 2 its storage is full.
  Module.escapeStorageState = 0;
  const STORE = 'files';
  let db = null;
  const written = new Map();  // file name -> modification time of what the database holds
  function storageFailed(err) {
    const full = !!err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err)));
    const state = full ? 2 : 1;
    if (Module.escapeStorageState !== state) console.warn('the browser did not keep the save: ' + err);
    Module.escapeStorageState = state;
  }
  function openDatabase() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open('escape-save:' + save, 1);
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
      req.onblocked = () => reject(new Error('the save database is blocked'));
      // Some private windows never answer.
      setTimeout(() => reject(new Error('no answer from the browser storage')), 8000);
    });
  }
  function readSave() {
    FS.mkdirTree(saveFolder);
    return openDatabase()
      .then((opened) => new Promise((resolve, reject) => {
        const files = [];
        const req = opened.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
        req.onsuccess = () => {
          const cursor = req.result;
          if (!cursor) return resolve([opened, files]);
          files.push([cursor.key, cursor.value]);
          cursor.continue();
        };
        req.onerror = () => reject(req.error);
      }))
      .then(([opened, files]) => {
        for (const [name, entry] of files) {
          if (typeof name !== 'string' || !/^[^/]+$/.test(name) || name === '.' || name === '..') continue;
          const path = saveFolder + '/' + name;
          FS.writeFile(path, entry.contents);
          FS.utime(path, entry.mtime, entry.mtime);
          written.set(name, entry.mtime);
        }
        db = opened;
      })
      .catch((err) => {
        storageFailed(err);
        console.warn('the browser keeps no storage for the save here: ' + err);
      });
  }
  function syncSave(changedFile) {
    // A tab without the save's lock never writes to it.
    if (!db || Module.escapeSaveLock === 0) return;
    const changed = changedFile ? changedFile.split('/').pop() : '';
    const now = new Map();
    for (const name of FS.readdir(saveFolder)) {
      const st = FS.stat(saveFolder + '/' + name);
      if (FS.isFile(st.mode)) now.set(name, st.mtime.getTime());
    }
    const puts = [...now.keys()].filter((n) => n === changed || written.get(n) !== now.get(n));
    const deletes = [...written.keys()].filter((n) => !now.has(n));
    if (!puts.length && !deletes.length) return;
    let tx;
    try {
      tx = db.transaction(STORE, 'readwrite');
      const store = tx.objectStore(STORE);
      for (const n of puts) store.put({ mtime: now.get(n), contents: FS.readFile(saveFolder + '/' + n) }, n);
      for (const n of deletes) store.delete(n);
    } catch (err) {
      storageFailed(err);
      return;
    }
    // Counted as written now; a failed transaction makes them due again.
    for (const n of puts) written.set(n, now.get(n));
    for (const n of deletes) written.delete(n);
    tx.oncomplete = () => {
      if (Module.escapeStorageState !== 0) console.warn('the browser keeps the save again');
      Module.escapeStorageState = 0;
    };
    tx.onabort = () => {
      storageFailed(tx.error);
      for (const n of puts) written.set(n, -1);
      for (const n of deletes) written.set(n, -1);
    };
    if (tx.commit) tx.commit();
  }
  Module.escapeSaveWritten = syncSave;
  document.addEventListener('visibilitychange', () => {
    if (Module.calledRun) Module._escape_visibility(document.hidden ? 1 : 0);
    if (document.hidden) syncSave();
  });
  window.addEventListener('pagehide', () => {
    if (Module.calledRun) Module._escape_page_hide();
    syncSave();
  });

  // The picture cache (pictures rasterised once, engine/render/RasterCache) in a database of its
  // own, apart from every save, so that clearing it never touches progress. The game keeps the
  // folder within its bound; the page mirrors the folder: read before the game starts, written
  // back every few seconds while it changes and when the page is hidden or left. A file's name
  // is its picture's digest and size, so a name once written never needs writing again.
  const PICTURES = '/pictures';
  const pictures = { db: null, kept: new Map() };  // file name -> modification time kept
  function readPictures() {
    FS.mkdirTree(PICTURES);
    return new Promise((resolve, reject) => {
      const req = indexedDB.open('escape-pictures', 1);
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
      setTimeout(() => reject(new Error('no answer from the browser storage')), 8000);
    })
      .then((opened) => new Promise((resolve, reject) => {
        const req = opened.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
        req.onsuccess = () => {
          const cursor = req.result;
          if (!cursor) return resolve(opened);
          const name = cursor.key, entry = cursor.value;
          if (typeof name === 'string' && /^[A-Za-z0-9_.-]+\.raster$/.test(name) && entry && entry.contents) {
            FS.writeFile(PICTURES + '/' + name, entry.contents);
            FS.utime(PICTURES + '/' + name, entry.mtime, entry.mtime);
            pictures.kept.set(name, entry.mtime);
          }
          cursor.continue();
        };
        req.onerror = () => reject(req.error);
      }))
      .then((opened) => { pictures.db = opened; })
      .catch((err) => console.warn('pictures are not kept between visits here: ' + err));
  }
  function syncPictures() {
    // One tab writes: the one holding the save's lock.
    if (!pictures.db || Module.escapeSaveLock === 0) return;
    const now = new Map();
    for (const name of FS.readdir(PICTURES))
      if (name.endsWith('.raster')) now.set(name, FS.stat(PICTURES + '/' + name).mtime.getTime());
    const puts = [...now.keys()].filter((n) => !pictures.kept.has(n));
    const deletes = [...pictures.kept.keys()].filter((n) => !now.has(n));
    if (!puts.length && !deletes.length) return;
    try {
      const tx = pictures.db.transaction(STORE, 'readwrite');
      const store = tx.objectStore(STORE);
      for (const n of puts) store.put({ mtime: now.get(n), contents: FS.readFile(PICTURES + '/' + n) }, n);
      for (const n of deletes) store.delete(n);
      for (const n of puts) pictures.kept.set(n, now.get(n));
      for (const n of deletes) pictures.kept.delete(n);
      // Not kept (storage full): tried again at the next round.
      tx.onabort = () => { for (const n of puts) pictures.kept.delete(n); };
    } catch (err) {
      console.warn('pictures not kept: ' + err);
    }
  }
  setInterval(syncPictures, 4000);
  document.addEventListener('visibilitychange', () => { if (document.hidden) syncPictures(); });
  window.addEventListener('pagehide', syncPictures);

  // One tab writes a save: the page holds the browser's lock on it for the tab's life.
  // escapeSaveLock: 1 held, 0 another tab holds it; left unset where the browser has no locks.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      navigator.locks
        .request('escape-save:' + save, { ifAvailable: true }, (lock) => {
          Module.escapeSaveLock = lock ? 1 : 0;
          resolve();
          return lock ? new Promise(() => {}) : undefined;
        })
        .catch((e) => {
          console.warn('no lock on the save: ' + e);
          resolve();
        });
    });
  }
  // Files of the site that the game reads by name (play scripts, settings): fetched into /site.
  function fetchSiteFile(path) {
    return fetch(path, { cache: 'no-cache' })
      .then((r) => {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      })
      .then((bytes) => {
        const file = '/site/' + path;
        let folder = '';
        for (const part of file.split('/').slice(1, -1)) {
          folder += '/' + part;
          try { FS.mkdir(folder); } catch (e) { /* there already */ }
        }
        FS.writeFile(file, new Uint8Array(bytes));
      })
      .catch((e) => console.warn('cannot fetch ' + path + ': ' + e));
  }

  // What the title does not need comes in two packages fetched after its first frame, each a
  // .data file with its list of files in a .json beside it: the scenes after the title with their
  // views and pictures (scenes.data; the game changes to a scene asked for before it is there
  // when it arrives), then the clips (sounds.data; a tune asked for before its clip is there starts
  // when it arrives). A play script's run, or a start in another scene, waits for both, so that
  // every run is the same.
  // A package that did not come (the connection lost on the way) is asked for again, sooner
  // when the browser is back online: the game waits for it rather than going on without it.
  const packages = new Map();
  function fetchPackage(name, what, attempt) {
    const get = (file, as) => fetch(file).then((r) => {
      if (!r.ok) throw new Error(file + ': ' + r.status + ' ' + r.statusText);
      return r[as]();
    });
    return Promise.all([get(name + '.json', 'json'), get(name + '.data', 'arrayBuffer')]).catch((e) => {
      console.warn(what + ' (asking again): ' + e);
      return new Promise((resolve) => {
        const again = () => {
          clearTimeout(timer);
          window.removeEventListener('online', again);
          resolve(fetchPackage(name, what, attempt + 1));
        };
        const timer = setTimeout(again, Math.min(30000, 2000 * 2 ** attempt));
        window.addEventListener('online', again);
      });
    });
  }
  function loadPackage(name, what) {
    if (packages.has(name)) return packages.get(name);
    const loading = fetchPackage(name, what, 0)
      .then(([list, data]) => {
        const bytes = new Uint8Array(data);
        for (const f of list.files) {
          const path = f.filename;
          if (!/^\/content\/[A-Za-z0-9_.\/-]+$/.test(path) || path.includes('..')) continue;
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes.subarray(f.start, f.end));
        }
        if (Module.calledRun) Module._escape_wake();
      })
      .catch((e) => console.warn(what + ': ' + e));
    packages.set(name, loading);
    return loading;
  }
  const loadScenes = () => loadPackage('scenes', 'the scenes after the title did not come');
  const loadSounds = () => loadPackage('sounds', 'the clips did not come, the game plays without sound until they do');
  const loadRest = () => loadScenes().then(loadSounds);

  // Offline and installed: the service worker keeps this version of the site (web/sw.js). When a
  // new version takes over, a page nobody has touched yet reloads into it; one in play goes on,
  // and the next visit opens the new one. The save is in IndexedDB and stays as it is.
  let touched = false;
  for (const type of ['pointerdown', 'touchstart', 'keydown'])
    window.addEventListener(type, () => { touched = true; }, { capture: true, passive: true, once: true });
  function keepOffline() {
    if (!('serviceWorker' in navigator) || params.has('play')) return;
    const had = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!had || touched) return;
      syncSave();
      location.reload();
    });
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .then((reg) => {
        window.escapeOffline = 'registered';
        return navigator.serviceWorker.ready;
      })
      .then(() => { window.escapeOffline = 'kept'; })
      .catch((e) => console.warn('the site is not kept for offline play: ' + e));
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    // Keys go to the game only while its canvas has the focus: the browser's own keys stay.
    ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
    addRunDependency('escape-page');
    const files = [settings, play].filter(Boolean).map(fetchSiteFile);
    if (play || scene) files.push(loadRest());
    Promise.all([takeLock().then(readSave), readPictures(), ...files]).then(() => removeRunDependency('escape-page'));
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  });

  // Sharing: the browser's share sheet where it has one, else the link copied and said so.
  let toastTimer = 0;
  function toast(text, ms) {
    toastBox.textContent = text;
    toastBox.classList.add('shown');
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => toastBox.classList.remove('shown'), ms || 4000);
  }
  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) return navigator.clipboard.writeText(text);
    const area = document.createElement('textarea');
    area.value = text;
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    return copied ? Promise.resolve() : Promise.reject(new Error('no clipboard'));
  }
  Module.escapeTell = (text) => {
    console.warn(text);
    toast(text, 10000);
  };
  Module.escapeShare = (text, link, copiedNotice) => {
    const data = link ? { text: text, url: link } : { text: text };
    const whole = link ? text + ' ' + link : text;
    const copy = () => copyText(whole).then(() => toast(copiedNotice), () => toast(whole));
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      navigator.share(data).catch((e) => {
        if (e && e.name !== 'AbortError') copy();
      });
    } else {
      copy();
    }
  };
})();
