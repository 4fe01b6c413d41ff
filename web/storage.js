// Saved progress in the browser. The game keeps its stored preferences in /persistent, a folder
// kept in the page's IndexedDB: it is read before the game starts (a run dependency holds main
// back) and written back after the game replaces a file in it (BrowserStorage::commit). Each
// write-back is one IndexedDB transaction, so a page closed meanwhile keeps the old files or
// the new ones; writes made while one runs are gathered into the next.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/persistent';
  var busy = false, again = false;
  var storage = { folder: folder, commits: 0, failures: 0, problem: '' };
  storage.commit = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) {
        storage.failures++;
        storage.problem = String(error);
        console.error('saving progress in the browser failed: ' + error);
      } else {
        storage.commits++;
      }
      if (again) {
        again = false;
        storage.commit();
      }
    });
  };
  // True while a write-back runs or waits.
  storage.busy = function () { return busy || again; };
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('persistent-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      // No storage (a private window, storage switched off): the game keeps its preferences
      // in memory for this visit and the page says so.
      console.error('saved progress cannot be read in this browser: ' + error);
      if (Module['onStorageProblem']) Module['onStorageProblem'](String(error));
    } else {
      Module['velorraStorage'] = storage;
    }
    removeRunDependency('persistent-storage');
  });
});
