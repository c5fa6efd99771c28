// The page's side of the compiler Worker: one compile at a time, in order.
import { refusal, refusedImports } from './student_module.js';

// A compile that takes longer is given up (a file can make Clang work for minutes: deep
// template recursion, constexpr loops), the Worker ended and a new one loaded (from the
// browser's cache).
const kCompileLimitMs = 60_000;

export class Compiler {
  // `progress(bytes, total)` while the toolchain is fetched.
  constructor(url, progress) {
    this.url = url;
    this.progress = progress;
    this.start();
  }

  start() {
    const progress = this.progress;
    this.worker = new Worker(this.url, { type: 'module' });
    this.queue = [];
    this.ready = new Promise((resolve, reject) => {
      this.worker.onmessage = ({ data }) => {
        if (data.progress !== undefined) progress(data.progress, data.total);
        if (data.ready) resolve();
        if (data.compiled) this.queue.shift()(data.compiled);
      };
      this.worker.onerror = (event) => reject(new Error(event.message));
    });
    this.worker.postMessage({ load: true });
  }

  // Has the compiler get ready for files that start as `source` does (its standard
  // headers precompiled), while nothing else is asked of it.
  async prepare(source) {
    await this.ready;
    this.worker.postMessage({ prepare: source });
  }

  // Resolves to { module, messages }: the student's module (null when it did not compile
  // or asks for what the page does not give) and the compiler's messages. `counted`: with
  // the growth series' counting elements.
  async compile(source, { counted = false } = {}) {
    await this.ready;
    const compiled = await new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.worker.terminate();
        this.start();
        resolve({ wasm: null, messages: `A fordítás ${kCompileLimitMs / 1000} s alatt sem ért véget: feladtam.\n` });
      }, kCompileLimitMs);
      this.queue.push((answer) => {
        clearTimeout(timer);
        resolve(answer);
      });
      this.worker.postMessage({ compile: source, counted });
    });
    if (!compiled.wasm) return { module: null, messages: compiled.messages };
    const module = await WebAssembly.compile(compiled.wasm);
    const refused = refusedImports(module);
    if (refused.length > 0) {
      return { module: null, messages: compiled.messages + refusal(refused) + '\n', refused };
    }
    return { module, messages: compiled.messages };
  }
}
