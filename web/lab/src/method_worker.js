// A Worker that runs one of a student's methods, and does nothing else: it is given the
// student's module (its imports already checked by the page), the method, and one input
// at a time, and gives back the array as the method left it, what it printed, and the
// time the call took, read immediately around it. Whether that array is sorted is the
// page's to decide.
import { refusedImports, refusal, trapWords, wasiImports } from './student_module.js';

let instance = null;
let method = 0;
const printed = { text: '' };

function hundredthsNow() {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
         Math.floor(now.getMilliseconds() / 10);
}

function taken() {
  const text = printed.text;
  printed.text = '';
  return text;
}

function start(module) {
  const refused = refusedImports(module);
  if (refused.length > 0) throw new Error(refusal(refused));
  instance = new WebAssembly.Instance(module, {
    wasi_snapshot_preview1: wasiImports(() => instance.exports.memory, printed),
  });
  instance.exports._initialize?.();
}

function run(work, count) {
  const { lab_work: buffer, lab_capacity: capacity, lab_sort: sort, memory } = instance.exports;
  if (work.length > capacity()) throw new Error(`${work.length} elements do not fit`);
  const at = buffer();
  new Int16Array(memory.buffer, at, work.length).set(work);
  const before = hundredthsNow();
  sort(method, count);
  const after = hundredthsNow();
  return {
    work: new Int16Array(memory.buffer, at, work.length).slice(),
    elapsed: (after - before + 8640000) % 8640000,
  };
}

onmessage = ({ data }) => {
  try {
    if (data.module) {
      method = data.method;
      start(data.module);
      return;
    }
    const { work, elapsed } = run(data.work, data.count);
    postMessage({ run: data.run, work, elapsed, printed: taken() }, [work.buffer]);
  } catch (error) {
    postMessage({ run: data.run ?? -1, trap: trapWords(error), printed: taken() });
  }
};
