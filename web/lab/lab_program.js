// sortbench in the lab page's frame: each method's call in a Worker of its own, running the
// student's compiled module (given by the lab page, window.parent.labHost). Ctrl-C ends a
// call at once, without waiting for the Worker to stop; what methods print is kept and
// handed to the lab page, each run under its method's name, when the program ends.
// Included in the generated script (--pre-js) after page.js.
(function () {
  'use strict';
  const kNames = ['Egyszerü cserés', 'Minimumkiválasztásos', 'Buborék', 'Javított buborék',
                  'Beillesztéses'];
  const kHundredthsPerDay = 24 * 60 * 60 * 100;
  // What one program run keeps at most, as on the terminal.
  const kKeptLimit = 4 << 20;
  let keptLength = 0;
  let cut = false;
  const host = window.parent.labHost;
  const kept = [];
  const notes = [];
  let pending = null;
  let lastReading = 0;
  let nextReading = null;

  function hundredthsNow() {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
  }

  function breakCame() {
    if (pending === null || !_web_break_signalled()) return;
    const stop = pending;
    pending = null;
    stop();
  }

  Module.labRun = {
    clock() {
      if (nextReading !== null) {
        const reading = nextReading;
        nextReading = null;
        return reading;
      }
      lastReading = hundredthsNow();
      return lastReading;
    },
    // Resolves to { end: 0, work } once the method has returned, { end: 1 } if it crashed,
    // { end: 2 } on a break.
    sort(method, work, count) {
      return new Promise((resolve) => {
        const worker = new Worker(host.methodWorker, { type: 'module' });
        const watch = setInterval(breakCame, 50);
        const finish = (answer) => {
          clearInterval(watch);
          pending = null;
          worker.terminate();
          resolve(answer);
        };
        // A Worker that never stops is only left: the program goes on at once.
        pending = () => finish({ end: 2 });
        worker.onmessage = ({ data }) => {
          if (data.printed) keep(kNames[method], data.printed);
          if (data.trap) {
            notes.push(kNames[method] + ': crashed (' + data.trap + ').');
            finish({ end: 1 });
            return;
          }
          nextReading = (lastReading + data.elapsed) % kHundredthsPerDay;
          finish({ end: 0, work: data.work });
        };
        worker.onerror = (event) => {
          event.preventDefault();
          notes.push(kNames[method] + ': crashed (' + (event.message || 'the Worker failed') + ').');
          finish({ end: 1 });
        };
        worker.postMessage({ module: host.module(), method, runs: 1 });
        worker.postMessage({ run: 0, work, count });
      });
    },
  };

  function keep(name, text) {
    const room = kKeptLimit - keptLength;
    if (room <= 0) return;
    cut = cut || text.length > room;
    kept.push({ name, text: text.slice(0, room) });
    keptLength += Math.min(room, text.length);
  }

  // After page.js's own handler, which has given the key to the program.
  addEventListener('keydown', breakCame, true);

  // What the methods printed, as the terminal shows it once the program has given the
  // screen back: each run under its name, then how a run that crashed ended.
  function printedText() {
    let text = '';
    for (const run of kept) {
      text += '--- ' + run.name + ' printed:\n' + run.text + (run.text.endsWith('\n') ? '' : '\n');
    }
    if (cut) text += '--- (output cut: only the first 4 MiB are kept)\n';
    for (const note of notes) text += note + '\n';
    return text;
  }

  const ended = Module.webPage.ended;
  Module.webPage.ended = (code) => {
    ended(code);
    host.ended(code, printedText());
    kept.length = 0;
    notes.length = 0;
    keptLength = 0;
    cut = false;
  };
})();
