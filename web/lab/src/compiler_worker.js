// The compiler, in a module Worker so that the page never freezes while it loads or
// compiles: Clang and LLD for WebAssembly (npm @yowasp/clang), fetched from this site only.
//   { load: true }        -> { progress: bytes, total } ..., then { ready: true }
//   { compile: source, counted } -> { compiled: { wasm, messages } } (wasm null when it failed)
//   { prepare: source }   -> nothing: its standard headers precompiled, for the compiles after
// Messages are taken one at a time, in the order they came.
import { runClang } from '@yowasp/clang';

import { leadingIncludes } from './leading_includes.js';

import kCountedElement from '../../../lab/sort_times/counted_element.h';
import kSortFunction from '../../../sortbench/sort_function.h';

// The method file's wrapper: it stands beside the student's file and includes it by its own
// name, so the compiler's messages name the student's file and line, and it makes the
// five methods for the program's 16-bit element, with the one array they sort.
const kWrapper = `#include "sort_methods.h"

#include <cstdint>

namespace {
constexpr int kCapacity = 1 << 16;
std::int16_t Work[kCapacity];
}  // namespace

extern "C" {
__attribute__((export_name("lab_work"))) std::int16_t* LabWork() { return Work; }
__attribute__((export_name("lab_capacity"))) int LabCapacity() { return kCapacity; }
__attribute__((export_name("lab_sort"))) void LabSort(int method, int count) {
  switch (method) {
    case 0: sortbench::SimpleExchangeSort<std::int16_t>(Work, count); break;
    case 1: sortbench::MinimumSelectionSort<std::int16_t>(Work, count); break;
    case 2: sortbench::BubbleSort<std::int16_t>(Work, count); break;
    case 3: sortbench::ImprovedBubbleSort<std::int16_t>(Work, count); break;
    case 4: sortbench::InsertionSort<std::int16_t>(Work, count); break;
  }
}
}

#ifdef LAB_COUNTED
// The growth series' counts: the five on the counting elements of sort_growth's runner,
// Work[0..count] placed in them first (not counted), the values given back after.
#include "lab/sort_times/counted_element.h"

namespace {
sorttimes::CountedElement Counted[kCapacity];
sorttimes::Tally Tally;
}  // namespace

extern "C" {
__attribute__((export_name("lab_count"))) void LabCount(int method, int count) {
  using sorttimes::CountedElement;
  for (int i = 0; i <= count; ++i) Counted[i] = CountedElement(Work[i], &Tally);
  Tally = {};
  switch (method) {
    case 0: sortbench::SimpleExchangeSort<CountedElement>(Counted, count); break;
    case 1: sortbench::MinimumSelectionSort<CountedElement>(Counted, count); break;
    case 2: sortbench::BubbleSort<CountedElement>(Counted, count); break;
    case 3: sortbench::ImprovedBubbleSort<CountedElement>(Counted, count); break;
    case 4: sortbench::InsertionSort<CountedElement>(Counted, count); break;
  }
  for (int i = 0; i <= count; ++i) Work[i] = Counted[i].value();
}
__attribute__((export_name("lab_comparisons"))) std::int64_t LabComparisons() { return Tally.comparisons; }
__attribute__((export_name("lab_moves"))) std::int64_t LabMoves() { return Tally.moves; }
}
#endif
`;

// The project's own warnings. The sanitizer's checks trap (no runtime library, no imports),
// so that a null or stray pointer's write is a crash, as it is natively; but not where a
// native build goes on unharmed (a signed overflow wraps, a shift or a float's conversion
// gives some number), and not a division by zero, which WebAssembly traps itself as
// natively the processor does, so it is named as the terminal names it. The memory is
// capped, so a method that allocates without end runs out instead of taking the machine.
const kFlags = [
  '--target=wasm32-wasip1', '-std=c++20', '-O2', '-Wall', '-Wextra', '-Wshadow', '-Wconversion',
  '-fno-exceptions', '-fsanitize=undefined',
  '-fno-sanitize=signed-integer-overflow,shift,float-cast-overflow,integer-divide-by-zero',
  '-fsanitize-trap=undefined', '-mexec-model=reactor',
  '-Wl,--max-memory=67108864', '-Wl,--stack-first',
];

async function load() {
  await runClang(null, {}, {
    // The whole is the build's sum of the files (the package's own counts its uncut tar).
    fetchProgress: ({ doneLength }) => postMessage({ progress: doneLength, total: LAB_TOOLCHAIN_BYTES }),
  });
  postMessage({ ready: true });
}

// The standard headers a file starts with, precompiled with the compile's own flags: most of
// a method file's compile is reading them (<utility>: 0.3 of 0.65 s). By their list; null
// where they did not build (the file's own compile then says why). The few last lists only.
const kPreludeFolder = 'prelude';
const kPreludeHeader = `/${kPreludeFolder}/lab_prelude.h`;
const kPreludes = 4;
const preludes = new Map();
// Only headers that precompile in about a second: the Worker compiles nothing else
// meanwhile, and <algorithm>, <vector> or <iostream> take 4 to 11 s (and 9 to 17 MB).
const kLightHeaders = new Set(['utility', 'cassert', 'cctype', 'cerrno', 'cfenv', 'cfloat', 'cinttypes',
  'climits', 'clocale', 'cmath', 'csetjmp', 'csignal', 'cstdarg', 'cstddef', 'cstdint', 'cstdio', 'cstdlib',
  'cstring', 'ctime', 'cuchar', 'cwchar', 'cwctype']);
const light = (name) => kLightHeaders.has(name) || name.endsWith('.h');

const preludeText = (names) => names.map((name) => `#include <${name}>\n`).join('');

async function prepare(source) {
  const names = leadingIncludes(source);
  const key = names.join(' ');
  if (names.length === 0 || !names.every(light) || preludes.has(key)) return;
  let built = null;
  try {
    const out = await runClang(['clang++', ...kFlags.filter((f) => !f.startsWith('-Wl,') && !f.startsWith('-mexec')),
                                '-x', 'c++-header', kPreludeHeader, '-o', `${kPreludeHeader}.pch`],
                               { [kPreludeFolder]: { 'lab_prelude.h': preludeText(names) } });
    built = out[kPreludeFolder]['lab_prelude.h.pch'] ?? null;
  } catch {
    built = null;
  }
  if (preludes.size >= kPreludes) preludes.delete(preludes.keys().next().value);
  preludes.set(key, built);
}

async function runCompile(source, counted, prelude) {
  let messages = '';
  const decoder = new TextDecoder();
  const collect = (bytes) => {
    if (bytes) messages += decoder.decode(bytes, { stream: true });
  };
  const files = {
    sortbench: { 'sort_methods.h': source, 'lab_methods.cpp': kWrapper, 'sort_function.h': kSortFunction },
    lab: { sort_times: { 'counted_element.h': kCountedElement } },
  };
  const extra = counted ? ['-DLAB_COUNTED', '-I.'] : [];
  if (prelude) {
    files[kPreludeFolder] = { 'lab_prelude.h': prelude.text, 'lab_prelude.h.pch': prelude.pch };
    extra.push('-include-pch', `${kPreludeHeader}.pch`);
  }
  try {
    const out = await runClang(['clang++', ...kFlags, ...extra, 'sortbench/lab_methods.cpp', '-o', 'methods.wasm'],
                               files, { stdout: collect, stderr: collect });
    return { wasm: out['methods.wasm'], messages };
  } catch (error) {
    if (error.code === undefined) messages += String(error);
    return { wasm: null, messages };
  }
}

// `counted`: with the counting elements too (the growth series); a file whose methods do
// not take them still runs and checks without. The counted compile reads other headers
// and goes without a precompiled one.
async function compile(source, counted) {
  const names = leadingIncludes(source);
  const pch = counted ? null : preludes.get(names.join(' '));
  if (pch) {
    const compiled = await runCompile(source, false, { text: preludeText(names), pch });
    // A precompiled header the compiler will not take is the page's fault, not the file's.
    if (compiled.wasm || !compiled.messages.includes('lab_prelude')) return compiled;
    preludes.set(names.join(' '), null);
  }
  return runCompile(source, counted, null);
}

async function take(data) {
  if (data.load) await load();
  if (data.compile !== undefined) {
    const compiled = await compile(data.compile, data.counted === true);
    postMessage({ compiled }, compiled.wasm ? [compiled.wasm.buffer] : []);
    // The next edit of this file most likely starts the same way.
    if (!data.counted) await prepare(data.compile);
  }
  if (data.prepare !== undefined) await prepare(data.prepare);
}

let taken = Promise.resolve();
onmessage = ({ data }) => {
  // A failure thrown again outside the chain: the Worker's error event, and the next
  // message still taken.
  taken = taken.then(() => take(data)).catch((error) => setTimeout(() => {
    throw error;
  }));
};
