// The page's runtime, put before the program's own JavaScript (--pre-js): the waits,
// the canvas and its idle mark, the sound, and the working folder kept in the
// browser's storage. The page (page.js) and the program's functions
// (page_library.js) reach it as Module.vellamorPage.
//
// Waits. The program waits for keys deep in its calls. The two waiting functions
// return promises, and the engine suspends the whole program until the promise is kept
// (WebAssembly's JavaScript Promise Integration, JSPI): their imports are Suspending,
// and main runs through promising, as a promise of its own, started here rather than
// by emscripten, which would take that promise for an exit code. No JavaScript frame
// may lie between main and a wait, which is why the program's exceptions are
// WebAssembly's own and not emscripten's JavaScript ones.
//
// Storage. The home folder /home/web_user is a folder of IndexedDB (IDBFS), read in
// before the program starts; the working folder is its "pictures". Every completed
// change under it (a file closed after writing, a rename, a removal, a new folder) is
// written out as soon as the program's call that made it returns (not on a timer),
// so that a save survives the tab being closed a moment later.
Module['vellamorPage'] = (function() {
  var home = '/home/web_user';
  var page = {
    home: home,
    folder: home + '/pictures',
    canvas: null,
    programIdle: false,  // the program waits for a key with all it asked to show shown
    storing: false,      // changes are on their way to IndexedDB
    storeQueued: false,  // changes go once the program's call returns
    ended: false,
    firstFrameMs: null,  // performance.now() at the first frame drawn
    frames: 0,
    tones: [],           // the last tones scheduled: {frequency, seconds, start}
    storedWrites: 0,     // transactions completed
    storeError: null,
    onDecor: null,       // the page's: function(decor)
    onEnded: null,       // function(message)
    onStored: null,      // function()
    onStoreError: null,  // function(message)
  };
  var wakeUp = null;
  var timer = 0;
  var audio = null;
  var audioEnd = 0;
  var context = null;

  function setIdle() {
    if (!page.canvas) return;
    var idle = page.programIdle && !page.storing && !page.storeQueued && !page.ended;
    var text = idle ? 'true' : 'false';
    if (page.canvas.getAttribute('data-idle') !== text) page.canvas.setAttribute('data-idle', text);
  }
  page.setIdle = setIdle;

  page.sleep = function(timeoutMs, idle, resume) {
    var done = false;
    wakeUp = function() {
      if (done) return;
      done = true;
      wakeUp = null;
      clearTimeout(timer);
      resume();
    };
    page.programIdle = idle;
    setIdle();
    if (timeoutMs >= 0) timer = setTimeout(wakeUp, timeoutMs);
  };

  // A moment for the browser to draw and take its events, without the clamping of
  // setTimeout.
  var channel = new MessageChannel();
  var paused = null;
  channel.port1.onmessage = function() {
    var resume = paused;
    paused = null;
    if (resume) resume();
  };
  page.pause = function(resume) {
    page.programIdle = false;
    setIdle();
    paused = resume;
    channel.port2.postMessage(0);
  };

  // From the key handler, inside the program's call: the sleep ends once the
  // handler has returned.
  page.wake = function() {
    page.programIdle = false;
    setIdle();
    if (wakeUp) queueMicrotask(function() { if (wakeUp) wakeUp(); });
  };

  page.draw = function(pixels, width, height) {
    var canvas = page.canvas;
    if (!pixels) {
      context = context || canvas.getContext('2d', {alpha: false});
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      return;
    }
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context = context || canvas.getContext('2d', {alpha: false});
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    ++page.frames;
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
  };

  page.decor = function(decor) {
    page.lastDecor = decor;
    if (page.onDecor) page.onDecor(decor);
  };

  page.fullscreen = function() {
    var stage = page.canvas.parentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function() {});
    }
  };

  function two(n) { return (n < 10 ? '0' : '') + n; }
  page.download = function(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  };
  // The canvas as it is, at the mode's own size.
  page.screenshot = function() {
    var d = new Date();
    var name = 'vellamor-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
        two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.png';
    page.canvas.toBlob(function(blob) { if (blob) page.download(blob, name); }, 'image/png');
  };

  page.openAudio = function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    try {
      audio = audio || new Context();
    } catch (e) {
      return false;
    }
    if (audio.state === 'suspended') audio.resume().catch(function() {});
    return true;
  };
  page.closeAudio = function() {
    if (audio && audio.state === 'running') audio.suspend().catch(function() {});
  };
  page.gesture = function() {
    if (audio && audio.state === 'suspended') audio.resume().catch(function() {});
  };
  // A square wave after those before it; outside hearing, a rest as long.
  page.tone = function(frequency, seconds) {
    if (!audio) return;
    var start = Math.max(audio.currentTime, audioEnd);
    audioEnd = start + seconds;
    page.tones.push({frequency: frequency, seconds: seconds, start: start});
    if (page.tones.length > 256) page.tones.shift();
    if (frequency < 20 || frequency > 20000) return;
    var oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    var gain = audio.createGain();
    gain.gain.value = 0.08;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  };

  page.end = function(message) {
    page.ended = true;
    setIdle();
    if (page.onEnded) page.onEnded(message);
  };

  // Each completed change under the home folder goes into IndexedDB at once, in the
  // format of IDBFS (which reads it all in at the start): the changes of one call of
  // the program make one transaction, committed as soon as the call returns, so that
  // it is on its way even when the page is closing.
  var changes = [];  // {path, kind: 'put', 'delete' or 'tree'} in the order made
  var inFlight = 0;  // transactions not yet complete

  function storeDone(error) {
    --inFlight;
    if (error) {
      page.storeError = String(error);
      if (page.onStoreError) page.onStoreError(page.storeError);
    } else {
      ++page.storedWrites;
    }
    page.storing = inFlight > 0;
    setIdle();
    if (!page.storing && page.onStored) page.onStored();
  }

  // Everything at and under path as it is now, for a folder renamed.
  function putTree(store, path) {
    IDBFS.loadLocalEntry(path, function(error, entry) {
      if (error) return;
      store.put(entry, path);
      if (!FS.isDir(entry.mode)) return;
      FS.readdir(path).forEach(function(name) {
        if (name !== '.' && name !== '..') putTree(store, path + '/' + name);
      });
    });
  }

  function storeNow() {
    page.storeQueued = false;
    var made = changes;
    changes = [];
    var db = IDBFS.dbs[home];
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      ++inFlight;
      storeDone(e);
      return;
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    made.forEach(function(change) {
      if (change.kind === 'delete') {
        store.delete(change.path);
        store.delete(IDBKeyRange.bound(change.path + '/', change.path + '/\uffff'));
      } else if (change.kind === 'tree') {
        putTree(store, change.path);
      } else {
        IDBFS.loadLocalEntry(change.path, function(error, entry) {
          if (error) {
            store.delete(change.path);  // gone again already
          } else {
            store.put(entry, change.path);
          }
        });
      }
    });
    ++inFlight;
    page.storing = true;
    transaction.oncomplete = function() { storeDone(null); };
    transaction.onabort = function() { storeDone(transaction.error || 'the write was aborted'); };
    if (transaction.commit) transaction.commit();
  }

  function changed(path, kind) {
    changes.push({path: path, kind: kind});
    if (page.storeQueued) return;
    page.storeQueued = true;
    setIdle();
    queueMicrotask(storeNow);
  }

  function inHome(path) {
    return typeof path === 'string' && path.indexOf(home + '/') === 0;
  }
  function absolute(path) {
    return typeof path === 'string' ? PATH_FS.resolve(path) : path;
  }
  // Every completed change under the home folder is stored.
  function watchChanges() {
    var close = FS.close;
    FS.close = function(stream) {
      var written = (stream.flags & 3) !== 0;  // O_WRONLY, O_RDWR
      var path = stream.path;
      var result = close.apply(FS, arguments);
      if (written && inHome(path)) changed(path, 'put');
      return result;
    };
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var result = rename.apply(FS, arguments);
      from = absolute(from);
      to = absolute(to);
      if (inHome(from)) changed(from, 'delete');
      if (inHome(to)) changed(to, 'tree');
      return result;
    };
    [['unlink', 'delete'], ['rmdir', 'delete'], ['mkdir', 'put'], ['chmod', 'put']].forEach(
        function(call) {
          var original = FS[call[0]];
          FS[call[0]] = function(path) {
            var result = original.apply(FS, arguments);
            path = absolute(path);
            if (inHome(path)) changed(path, call[1]);
            return result;
          };
        });
  }

  // The files of the working folder: [{name, size}], by name.
  page.files = function() {
    var names = [];
    try {
      names = FS.readdir(page.folder);
    } catch (e) {
      return [];
    }
    var files = [];
    names.forEach(function(name) {
      if (name === '.' || name === '..') return;
      var stat = FS.stat(page.folder + '/' + name);
      if (FS.isFile(stat.mode)) files.push({name: name, size: stat.size});
    });
    files.sort(function(a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    return files;
  };
  page.readFile = function(name) {
    return FS.readFile(page.folder + '/' + name);
  };
  page.exists = function(name) {
    try {
      FS.stat(page.folder + '/' + name);
      return true;
    } catch (e) {
      return false;
    }
  };
  // A file into the working folder, complete or not at all: written beside it, then
  // renamed over it.
  page.writeFile = function(name, bytes) {
    var target = page.folder + '/' + name;
    var part = page.folder + '/.' + name + '.part';
    FS.writeFile(part, bytes);
    FS.rename(part, target);
  };

  // The page (page.js) instantiates the program, from the module it compiled early.
  var waits = ['vellamor_page_sleep', 'vellamor_page_yield'];
  var instantiate = Module['instantiateWasm'];
  Module['instantiateWasm'] = function(imports, done) {
    var env = imports['env'];
    waits.forEach(function(name) { env[name] = new WebAssembly.Suspending(env[name]); });
    return instantiate(imports, done);
  };
  Module['noInitialRun'] = true;
  Module['postRun'] = [].concat(Module['postRun'] || [], [function() {
    WebAssembly.promising(Module['asm']['main'])(0, 0).catch(function(error) {
      if (!page.ended) page.end('The program stopped: ' + error);
    });
  }]);

  Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
    page.canvas = page.canvas || Module['canvas'] || document.getElementById('screen');
    setIdle();
    FS.mount(IDBFS, {}, home);
    addRunDependency('vellamor-storage');
    // The page may have opened the database already, while the rest came.
    var database = Module['vellamorDatabase'] || Promise.resolve(null);
    database.then(function(db) {
      if (db) IDBFS.dbs[home] = db;
      FS.syncfs(true, readIn);
    });
    function readIn(error) {
      if (error) {
        page.storeError = String(error);
        if (page.onStoreError) page.onStoreError('the files of earlier visits could not be read');
      }
      watchChanges();
      try {
        FS.mkdir(page.folder);
      } catch (e) {
        // there from an earlier visit
      }
      removeRunDependency('vellamor-storage');
    }
  }]);
  return page;
})();
