// Starts Toy Phone in the page: checks for WebGL, picks the build with threads when the page is
// cross-origin isolated, fetches the asset files in the background into the program's file
// system (the first screen's first, with a progress bar), keeps them for offline play, and maps
// the browser's back gesture, sound unlock and full screen onto the phone's. The files the
// program saves (the grown-ups' settings) are kept in the browser's local storage and put back
// before it starts, so they survive a reload.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }
  if (params.get('webgl') === '0' || !hasWebGL()) {
    $('loading').style.display = 'none';
    $('fullscreen').style.display = 'none';
    $('nowebgl').style.display = 'flex';
    console.warn('page: no WebGL in this browser; the game cannot start');
    return;
  }

  // Lines the program writes: errors also go into a notice for grown-ups; the game goes on.
  const notice = $('notice');
  function noteError(text) {
    console.error(text);
    notice.style.display = 'block';
    notice.textContent += (notice.textContent ? '\n' : '') + text;
  }
  function programLine(text) {
    if (/^error /.test(text)) noteError(text);
    else console.log(text);
  }

  let threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer !== 'undefined' &&
    params.get('threads') !== '0';

  // ?program=bench runs the benchmark's scene tour once every file is in (tools/bench/run.sh).
  const bench = params.get('program') === 'bench';
  const args = bench ? ['--seconds', params.get('seconds') || '10', '--visits', '2'] : [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('scene')) args.push('--scene', params.get('scene'));
  if (params.get('virtual-time') === '1') args.push('--virtual-time');
  if (params.get('verbose') === '1') args.push('--verbose');

  let runtimeReady = false, started = false, firstDone = false, allDone = false;
  let list = null, cache = null;
  const waiting = [];  // files fetched before the runtime could take them
  let bytesDone = 0, bytesTotal = 1;

  function progress() {
    const pct = Math.min(100, Math.round((100 * bytesDone) / bytesTotal)) + '%';
    $('progress').style.width = pct;
    $('progress2').style.width = pct;
  }

  function writeFile(name, data) {
    try {
      Module.FS.writeFile('/assets/' + name, data);
    } catch (e) {
      noteError('page: cannot store assets/' + name + ': ' + e);
    }
  }

  // The program's saved files, kept by path in local storage (small text files, written rarely;
  // synchronous, so a reload right after a change keeps it).
  const KEPT = 'toyphone-file:';
  function keepFile(file) {
    try {
      localStorage.setItem(KEPT + file, new TextDecoder().decode(Module.FS.readFile(file)));
    } catch (e) {
      noteError('page: cannot keep ' + file + ' in the browser: ' + e);
    }
  }
  function restoreKeptFiles() {
    let keys = [];
    try {
      keys = Object.keys(localStorage).filter((k) => k.startsWith(KEPT));
    } catch (e) {
      console.warn('page: no browser storage; settings last until the page closes: ' + e);
    }
    for (const key of keys) {
      const file = key.slice(KEPT.length);
      try {
        Module.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
        Module.FS.writeFile(file, localStorage.getItem(key));
      } catch (e) {
        noteError('page: cannot restore ' + file + ': ' + e);
      }
    }
  }

  function tryStart() {
    if (started || !runtimeReady || !firstDone || (bench && !allDone)) return;
    started = true;
    for (const [name, data] of waiting.splice(0)) writeFile(name, data);
    $('loading').style.display = 'none';
    window.toyphone.started = true;
    window.toyphone.startMs = performance.now();
    restoreKeptFiles();
    Module.callMain(args);
    window.toyphone.mainReturned = true;
    if (allDone) assetsArrived();
    else $('waiting').style.display = 'block';
  }

  function assetsArrived() {
    $('waiting').style.display = 'none';
    window.toyphone.assetsArrived = true;
    if (Module._toyphone_assets_arrived) Module._toyphone_assets_arrived();
  }

  // One pack of asset files: from the offline store when it is there, else from the server
  // (counted as it streams in, then kept). Null when it cannot be had.
  async function fetchPack(pack, counted) {
    let response = cache ? await cache.match(pack.file) : undefined;
    const fromServer = !response;
    if (fromServer) {
      try {
        response = await fetch(pack.file);
      } catch (e) {
        console.warn('page: cannot fetch ' + pack.file + ': ' + e);
        return null;
      }
      if (!response.ok) {
        console.warn('page: cannot fetch ' + pack.file + ': HTTP ' + response.status);
        return null;
      }
      if (cache) cache.put(pack.file, response.clone()).catch(() => {});
    }
    const data = new Uint8Array(pack.bytes);
    const reader = response.body.getReader();
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > data.length) {
        console.warn('page: ' + pack.file + ' is longer than its listing');
        return null;
      }
      data.set(value, at);
      at += value.length;
      counted(value.length);
    }
    if (at !== pack.bytes) {
      console.warn('page: ' + pack.file + ' is ' + at + ' bytes, not ' + pack.bytes);
      return null;
    }
    return data;
  }

  // Fetches `packs` two at a time, in order, and hands their files to the program.
  async function fetchAll(packs) {
    let next = 0;
    async function lane() {
      while (next < packs.length) {
        const pack = packs[next++];
        let got = 0;
        const data = await fetchPack(pack, (n) => {
          got += n;
          bytesDone += n;
          progress();
        });
        bytesDone += pack.bytes - got;
        progress();
        // A file that did not arrive is reported by name when the program asks for it.
        if (!data) continue;
        for (const [name, offset, size] of pack.files) {
          const file = data.subarray(offset, offset + size);
          if (started) writeFile(name, file);
          else waiting.push([name, file]);
        }
      }
    }
    await Promise.all([lane(), lane()]);
  }

  async function loadAssets() {
    const res = await fetch('files.json', { cache: 'no-cache' });
    list = await res.json();
    window.toyphone.version = list.version;
    if (window.caches) cache = await caches.open('toyphone-' + list.version).catch(() => null);
    bytesTotal = list.packs.reduce((n, p) => n + p.bytes, 0) || 1;
    await fetchAll(list.packs.filter((p) => p.first));
    firstDone = true;
    tryStart();
    await fetchAll(list.packs.filter((p) => !p.first));
    allDone = true;
    window.toyphone.assetsMs = performance.now();
    if (started) assetsArrived();
    else tryStart();
  }

  window.toyphone = { threads, started: false, assetsArrived: false, loadStartMs: performance.now() };
  window.Module = {
    canvas,
    noInitialRun: true,
    print: programLine,
    printErr: programLine,
    onRuntimeInitialized() {
      Module.FS.mkdir('/assets');
      runtimeReady = true;
      tryStart();
    },
    onAbort(what) {
      noteError('page: the game stopped: ' + what);
    },
    keepFile,
    onLeave() {
      // The exit dialog's Yes: an installed app closes; a tab shows a goodbye.
      window.close();
      $('bye').style.display = 'flex';
    },
  };
  loadAssets().catch((e) => noteError('page: cannot load the game files: ' + e));
  function loadProgram(src) {
    const script = document.createElement('script');
    script.src = src;
    script.onerror = () => {
      // A site built without the threaded program still plays, without threads.
      if (threads) {
        threads = window.toyphone.threads = false;
        loadProgram(program);
      } else {
        noteError('page: cannot load ' + src);
      }
    };
    document.body.appendChild(script);
  }
  const program = bench ? 'bench/bench_tour.js' : 'toyphone.js';
  loadProgram(threads ? 'mt/' + program : program);

  // The browser's back gesture or key is the phone's back key; the page stays where it is.
  history.pushState({ toyphone: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ toyphone: true }, '');
    if (!started) return;
    Module._toyphone_back();
    window.toyphone.backs = (window.toyphone.backs || 0) + 1;
  });

  // Browsers start sound only after a touch: the first one wakes the audio as it plays.
  function unlockAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown'])
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus();
  });
  if (matchMedia('(display-mode: standalone)').matches) $('fullscreen').style.display = 'none';

  if ('serviceWorker' in navigator && params.get('offline') !== '0')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('page: no offline copy: ' + e));
})();
