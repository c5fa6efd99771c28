// A Worker that runs one of a student's methods, and does nothing else: it is given the
// student's module (its imports already checked by the page), the method, and one input
// at a time, and gives back the array as the method left it, what it printed, and the
// time the call took, read immediately around it. Whether that array is sorted is the
// page's to decide. For the growth series it counts a run on the counting elements, or
// times `repeats` runs, each read immediately around the call: its own figures, as the
// terminal's runner reports them.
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

function place(work) {
  const { lab_work: buffer, lab_capacity: capacity, memory } = instance.exports;
  if (work.length > capacity()) throw new Error(`${work.length} elements do not fit`);
  new Int16Array(memory.buffer, buffer(), work.length).set(work);
}

function count(work, n) {
  place(work);
  instance.exports.lab_count(method, n);
  return { comparisons: Number(instance.exports.lab_comparisons()), moves: Number(instance.exports.lab_moves()) };
}

function time(work, n, repeats) {
  const micros = [];
  for (let r = 0; r < repeats; ++r) {
    place(work);
    const start = performance.now();
    instance.exports.lab_sort(method, n);
    micros.push((performance.now() - start) * 1000);
  }
  return { micros };
}

onmessage = ({ data }) => {
  try {
    if (data.module) {
      method = data.method;
      start(data.module);
      return;
    }
    if (data.counted) return postMessage({ run: data.run, ...count(data.work, data.count), printed: taken() });
    if (data.repeats) return postMessage({ run: data.run, ...time(data.work, data.count, data.repeats), printed: taken() });
    const { work, elapsed } = run(data.work, data.count);
    postMessage({ run: data.run, work, elapsed, printed: taken() }, [work.buffer]);
  } catch (error) {
    postMessage({ run: data.run ?? -1, trap: trapWords(error), printed: taken() });
  }
};
