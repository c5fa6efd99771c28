// Növekedés: the teacher's growth series (sort_growth) on the student's methods and the
// four reference methods. The methods are checked first, as sort_growth checks them; then
// every fill, method and size, one row at a time: a student's method in a Worker of its
// own, which counts and times its own runs (its figures, as the terminal's runner reports
// them), a reference method in the page's trusted WebAssembly (lab_judge.cpp), the
// project's own code. The rows, their lines, the CSV and the charts are sort_growth's own
// code. A stop ends the Workers at once and keeps the rows measured so far.
import { checkMethods } from './checker.js';

// The page's turn between two rows, so that keys and a stop are answered.
const aTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

// A Worker's answer to `message`, within `ms`; { why } when there is none.
function ask(worker, message, ms, stopped) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => done({ why: `did not finish within ${Math.ceil(ms / 1000)} s` }), ms);
    const done = (answer) => {
      clearTimeout(timer);
      stopped.removeEventListener('abort', onStop);
      resolve(answer);
    };
    const onStop = () => done({ stopped: true });
    stopped.addEventListener('abort', onStop);
    worker.onmessage = ({ data }) => {
      if (data.run !== message.run && data.trap === undefined) return;
      done(data.trap !== undefined ? { why: `crashed (${data.trap})` } : data);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      done({ why: `crashed (${event.message || 'the Worker failed'})` });
    };
    worker.postMessage(message, [message.work.buffer]);
  });
}

const isCount = (x) => Number.isSafeInteger(x) && x >= 0;

// A student's row: its count, then its timed runs. { counts, micros } or { why }.
async function measureInWorker(worker, data, n, repeats, limitSeconds, stopped, run) {
  const counted = await ask(worker, { run: run++, work: data.slice(), count: n, counted: true },
                            limitSeconds * 1000, stopped);
  if (counted.why || counted.stopped) return counted;
  if (!isCount(counted.comparisons) || !isCount(counted.moves)) return { why: 'sent something that is not its counts' };
  // A method of n² comparisons takes a good fraction of a second at 10 000.
  const runs = counted.comparisons > 10_000_000 ? Math.min(repeats, 5) : repeats;
  const timed = await ask(worker, { run: run++, work: data.slice(), count: n, repeats: runs },
                          limitSeconds * runs * 1000, stopped);
  if (timed.why || timed.stopped) return timed;
  const micros = timed.micros;
  if (!Array.isArray(micros) || micros.length !== runs || !micros.every(Number.isFinite)) {
    return { why: 'sent something that is not its times' };
  }
  return { counts: counted, micros };
}

// `line(text)` for each line of the table as it is known, `progress(what, done, total)`
// before each row; `stopped` an AbortSignal. Resolves to { csv, charts, stopped }.
export async function growthSeries({ judgeLib, source, module, limitSeconds, workerUrl, sizes, repeats,
                                     line, progress, stopped }) {
  const judges = await checkMethods({ judgeLib, source, module, limitSeconds, workerUrl, verdict() {} });
  const growth = new judgeLib.Growth();
  judges.forEach((judge, i) => {
    if (judge.verdict() !== 0) line(growth.addStudent(i, judge));
    judge.delete();
  });
  growth.addReferences();
  line(judgeLib.Growth.header());

  const workers = new Map();
  const workerOf = (method) => {
    if (!workers.has(method)) {
      const worker = new Worker(workerUrl, { type: 'module' });
      worker.postMessage({ module, method });
      workers.set(method, worker);
    }
    return workers.get(method);
  };
  const leftOut = new Set();
  const methods = growth.methodCount();
  const fills = judgeLib.Growth.fillCount();
  const total = fills * methods * sizes.length;
  let done = 0;
  let run = 0;
  try {
    for (let f = 0; f < fills && !stopped.aborted; ++f) {
      for (let m = 0; m < methods && !stopped.aborted; ++m) {
        for (const n of sizes) {
          if (stopped.aborted) break;
          progress(growth.what(m, f, n), done++, total);
          if (leftOut.has(m)) continue;
          const runner = growth.runnerMethod(m);
          if (runner < 0) {
            line(growth.measureReference(m, f, n, repeats));
            await aTurn();
            continue;
          }
          const got = await measureInWorker(workerOf(runner), growth.data(f, n), n, repeats, limitSeconds,
                                            stopped, run);
          run += 2;
          if (got.stopped) break;
          if (got.why) {
            line(growth.leftOutFrom(m, f, n, got.why));
            leftOut.add(m);
            workers.get(runner).terminate();
            continue;
          }
          line(growth.addMeasured(m, f, n, got.counts.comparisons, got.counts.moves, got.micros));
        }
      }
    }
  } finally {
    for (const worker of workers.values()) worker.terminate();
  }
  const charts = Array.from({ length: fills }, (_, f) => growth.chart(f));
  const csv = growth.csv();
  growth.delete();
  return { csv, charts, stopped: stopped.aborted };
}
