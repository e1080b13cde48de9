// The page's side of the backend (page_functions.h): the functions that the C++ calls.
// They work on the page's runtime, Module.vellamorPage (page_runtime.js). The two
// waits return promises: the runtime makes them suspend the program
// (WebAssembly.Suspending) until the promise is kept.
mergeInto(LibraryManager.library, {
  vellamor_page_sleep__deps: ['$FS', '$IDBFS'],
  vellamor_page_sleep: function(timeoutMs, idle) {
    return new Promise(function(wakeUp) {
      Module['vellamorPage'].sleep(timeoutMs, idle !== 0, wakeUp);
    });
  },
  vellamor_page_yield: function() {
    return new Promise(function(wakeUp) {
      Module['vellamorPage'].pause(wakeUp);
    });
  },
  vellamor_page_wake: function() {
    Module['vellamorPage'].wake();
  },
  vellamor_page_draw: function(rgba, width, height) {
    var pixels = rgba ? new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4) : null;
    Module['vellamorPage'].draw(pixels, width, height);
  },
  vellamor_page_decor: function(json) {
    Module['vellamorPage'].decor(JSON.parse(UTF8ToString(json)));
  },
  vellamor_page_title: function(title) {
    document.title = UTF8ToString(title);
  },
  vellamor_page_fullscreen: function() {
    Module['vellamorPage'].fullscreen();
  },
  vellamor_page_screenshot: function() {
    Module['vellamorPage'].screenshot();
  },
  vellamor_page_open_audio: function() {
    return Module['vellamorPage'].openAudio() ? 1 : 0;
  },
  vellamor_page_close_audio: function() {
    Module['vellamorPage'].closeAudio();
  },
  vellamor_page_gesture: function() {
    Module['vellamorPage'].gesture();
  },
  vellamor_page_tone: function(frequencyHz, seconds) {
    Module['vellamorPage'].tone(frequencyHz, seconds);
  },
  // The files are in memory, and the page's runtime stores each completed write in
  // the browser (page_runtime.js): fsync has nothing to wait for. The library's own
  // would write the whole folder out and sleep until done, inside any call, even one
  // made while the program sleeps.
  fd_sync__deps: ['$SYSCALLS', '$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
      return 0;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
  vellamor_page_ended: function(message) {
    Module['vellamorPage'].end(UTF8ToString(message));
  },
});
