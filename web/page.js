// The page around the program: the status strip and the keys of the moment as text,
// the files of the working folder with their buttons, and the program's settings
// (Module) before vellamor.js starts it.
'use strict';

var Module = {
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
};

// The program's three files come at once, from the head of the page: its data and its
// wasm (compiled as it arrives) are asked for here, with the browser's storage of the
// working folder, and vellamor.js, which index.html preloads, runs once the data is in
// and the page is there, taking all three from here rather than asking again.
(function() {
  // The program waits for keys through WebAssembly's JavaScript Promise Integration.
  if (!(typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function' &&
        typeof WebAssembly.promising === 'function')) {
    document.addEventListener('DOMContentLoaded', function() {
      document.getElementById('message').textContent =
          'This browser cannot run the program: it lacks WebAssembly\'s JavaScript Promise ' +
          'Integration (JSPI), through which the program waits for keys. Chrome, Chromium ' +
          'and Edge have it from version 137.';
    });
    return;
  }
  var wasm = fetch('vellamor.wasm', {credentials: 'same-origin'});
  var compiled = WebAssembly.compileStreaming ?
      WebAssembly.compileStreaming(wasm.then(function(answer) { return answer.clone(); }))
          .catch(function() {
            return wasm.then(function(answer) { return answer.arrayBuffer(); })
                .then(function(bytes) { return WebAssembly.compile(bytes); });
          }) :
      wasm.then(function(answer) { return answer.arrayBuffer(); })
          .then(function(bytes) { return WebAssembly.compile(bytes); });
  Module.instantiateWasm = function(imports, done) {
    compiled.then(function(module) { return WebAssembly.instantiate(module, imports); })
        .then(function(instance) { done(instance); }, function(error) {
          document.getElementById('message').textContent = 'The program could not start: ' + error;
        });
    return {};
  };
  var data = null;
  Module.getPreloadedPackage = function() {
    var bytes = data;
    data = null;
    return bytes;
  };
  // The database of the home folder as IDBFS makes it (page_runtime.js takes it over).
  Module.vellamorDatabase = new Promise(function(resolve) {
    var request;
    try {
      request = indexedDB.open('/home/web_user', 21);
    } catch (e) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = function() {
      var store = request.result.objectStoreNames.contains('FILE_DATA') ?
          request.transaction.objectStore('FILE_DATA') :
          request.result.createObjectStore('FILE_DATA');
      if (!store.indexNames.contains('timestamp')) {
        store.createIndex('timestamp', 'timestamp', {unique: false});
      }
    };
    request.onsuccess = function() { resolve(request.result); };
    request.onerror = function(event) {
      event.preventDefault();
      resolve(null);
    };
  });
  var loaded = new Promise(function(resolve) {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', resolve);
  });
  var fetched = fetch('vellamor.data', {credentials: 'same-origin'})
      .then(function(answer) {
        if (!answer.ok) throw new Error(answer.status);
        return answer.arrayBuffer();
      })
      .then(function(bytes) { data = bytes; }, function() { data = null; });
  Promise.all([fetched, loaded]).then(function() {
    Module.canvas = document.getElementById('screen');
    var script = document.createElement('script');
    script.src = 'vellamor.js';
    document.body.appendChild(script);
  });
})();

document.addEventListener('DOMContentLoaded', function() {
  var strip = document.getElementById('strip');
  var keys = document.getElementById('keys');
  var keyLines = document.getElementById('key-lines');
  var message = document.getElementById('message');
  var fileRows = document.querySelector('#files tbody');
  var uploadInput = document.getElementById('upload-input');
  var uploads = 0;  // batches of uploads completed: the body's data-uploads

  function page() { return Module['vellamorPage']; }

  function say(text) {
    message.textContent = text;
  }

  // A line of the overlay: its keys (the text before the first two blanks) marked.
  function keyLine(line) {
    var item = document.createElement('li');
    var split = line.indexOf('  ');
    if (split > 0) {
      var key = document.createElement('span');
      key.className = 'key';
      key.textContent = line.slice(0, split);
      item.appendChild(key);
      item.appendChild(document.createTextNode(line.slice(split)));
    } else {
      item.textContent = line;
    }
    return item;
  }

  function showDecor(decor) {
    strip.replaceChildren();
    decor.parts.forEach(function(part) {
      if (part.swatch) {
        var swatch = document.createElement('span');
        swatch.className = 'swatch';
        swatch.textContent = '\u25A0';
        swatch.style.color = part.swatch;
        swatch.title = part.swatch;
        strip.appendChild(swatch);
      } else {
        strip.appendChild(document.createTextNode(part.text));
      }
    });
    strip.classList.toggle('hidden', !decor.strip);
    keyLines.replaceChildren.apply(keyLines, decor.lines.map(keyLine));
    keys.classList.toggle('marked', decor.overlay);
  }

  function sizeText(size) {
    return size < 10240 ? size + ' bytes' : Math.round(size / 1024) + ' KB';
  }

  function showFiles() {
    var files = page().files();
    fileRows.replaceChildren();
    files.forEach(function(file) {
      if (file.name.charAt(0) === '.') return;
      var row = document.createElement('tr');
      var name = document.createElement('td');
      name.textContent = file.name;
      var size = document.createElement('td');
      size.textContent = sizeText(file.size);
      var cell = document.createElement('td');
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Download';
      button.setAttribute('data-name', file.name);
      button.addEventListener('click', function() {
        button.blur();
        download(file.name);
      });
      cell.appendChild(button);
      row.append(name, size, cell);
      fileRows.appendChild(row);
    });
    if (fileRows.children.length === 0) {
      var empty = document.createElement('tr');
      var cell = document.createElement('td');
      cell.textContent = 'No files yet: save a picture, or upload one.';
      empty.appendChild(cell);
      fileRows.appendChild(empty);
    }
  }

  function download(name) {
    try {
      page().download(new Blob([page().readFile(name)]), name);
    } catch (e) {
      say(name + ' could not be read: ' + e);
    }
  }

  // A .zip of files stored as they are (no compression).
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }
  function zip(files) {
    var parts = [];
    var central = [];
    var offset = 0;
    function header(size) {
      var view = new DataView(new ArrayBuffer(size));
      return view;
    }
    files.forEach(function(file) {
      var name = new TextEncoder().encode(file.name);
      var crc = crc32(file.bytes);
      var local = header(30);
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true);  // names in UTF-8
      local.setUint32(14, crc, true);
      local.setUint32(18, file.bytes.length, true);
      local.setUint32(22, file.bytes.length, true);
      local.setUint16(26, name.length, true);
      parts.push(local, name, file.bytes);
      var entry = header(46);
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, file.bytes.length, true);
      entry.setUint32(24, file.bytes.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      central.push(entry, name);
      offset += 30 + name.length + file.bytes.length;
    });
    var centralSize = central.reduce(function(sum, part) {
      return sum + (part.byteLength !== undefined ? part.byteLength : part.length);
    }, 0);
    var end = header(22);
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [end]), {type: 'application/zip'});
  }

  document.getElementById('download-all').addEventListener('click', function(event) {
    event.currentTarget.blur();
    var files = page().files().filter(function(file) { return file.name.charAt(0) !== '.'; });
    if (files.length === 0) {
      say('The working folder has no files yet.');
      return;
    }
    page().download(zip(files.map(function(file) {
      return {name: file.name, bytes: page().readFile(file.name)};
    })), 'vellamor-pictures.zip');
  });

  document.getElementById('upload').addEventListener('click', function(event) {
    event.currentTarget.blur();
    uploadInput.click();
  });
  uploadInput.addEventListener('change', function() {
    var chosen = Array.prototype.slice.call(uploadInput.files);
    uploadInput.value = '';
    var written = [];
    var next = function() {
      var file = chosen.shift();
      if (!file) {
        if (written.length) say('Uploaded ' + written.join(', ') + '.');
        showFiles();
        uploads += 1;
        document.body.setAttribute('data-uploads', String(uploads));
        return;
      }
      var name = file.name;
      if (!name || name.indexOf('/') >= 0 || name === '.' || name === '..' || name.charAt(0) === '.') {
        say(name + ' is no name for a file here.');
        next();
        return;
      }
      if (page().exists(name) && !window.confirm(name + ' is in the working folder already. Replace it?')) {
        next();
        return;
      }
      file.arrayBuffer().then(function(buffer) {
        try {
          page().writeFile(name, new Uint8Array(buffer));
          written.push(name);
        } catch (e) {
          say(name + ' could not be written: ' + e);
        }
        next();
      }, function() {
        say(name + ' could not be read.');
        next();
      });
    };
    next();
  });

  document.getElementById('screenshot').addEventListener('click', function(event) {
    event.currentTarget.blur();
    page().screenshot();
  });

  // The runtime is there once vellamor.js has run its first lines, before its own
  // preparations (page_runtime.js), which come after these.
  function attach() {
    var runtime = page();
    runtime.onDecor = showDecor;
    if (runtime.lastDecor) showDecor(runtime.lastDecor);
    runtime.onStored = showFiles;
    runtime.onStoreError = function(text) {
      say('The browser did not keep the files: ' + text + '. Download what you need to keep.');
    };
    runtime.onEnded = function(text) {
      say(text);
    };
  }
  Module.preRun = [attach];
  Module.onRuntimeInitialized = function() {
    showFiles();
  };
});
