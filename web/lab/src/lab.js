// The lab page: the method file in an editor, kept in the browser at every change; the
// compiler loading in its Worker; Futtatás (sortbench in the page's frame, with the
// student's methods), Ellenőrzés (the checker's verdicts), Növekedés (the growth series).
import shipped from '../../../sortbench/sort_methods.h';
import { checkMethods, kMethodNames, kVerdicts } from './checker.js';
import { checkClass } from './class_check.js';
import { Compiler } from './compiler.js';
import { growthSeries } from './growth.js';
import { makeEditor, markMessages, setText } from './editor.js';
import { download, save, savedText } from './saved_file.js';

const kMethodFile = 'sortbench/sort_methods.h';
const byId = (id) => document.getElementById(id);
const site = (path) => new URL(path, location.href).href;
// The checker's time limit per run, in seconds: as sort_check's --time-limit.
const options = new URLSearchParams(location.search);
const limitSeconds = Number(options.get('time-limit')) || 10;
// The growth series' repeats (sort_growth's --repeats) and, for a quick look, its sizes.
const growthRepeats = Math.max(1, Math.floor(Number(options.get('repeats')))) || 21;
const growthSizes = (options.get('sizes') ?? '').split(',').map(Number)
  .filter((n) => Number.isInteger(n) && n >= 1 && n <= 10000);

function say(state, text) {
  document.body.dataset.state = state;
  byId('state').textContent = text;
}

const megabytes = (bytes) => (bytes / 1e6).toFixed(1).replace('.', ',') + ' MB';

const editor = makeEditor(byId('editor'), savedText() ?? shipped, `A módszerfájl: ${kMethodFile}`, (text) => {
  byId('unsaved').hidden = save(text);
  byId('messages').textContent = '';
});

say('loading', 'A fordító betöltése…');
const compiler = new Compiler(site('lab/compiler.js'),
                              (bytes, total) => say('loading', `A fordító betöltése: ${megabytes(bytes)} / ${megabytes(total)}`));
compiler.ready.then(() => {
  say('ready', 'Fordításra kész.');
  compiler.prepare(editor.state.doc.toString());
}, (error) => say('failed', `A fordító nem töltődött be: ${error.message}`));
const judgeLib = import(site('lab/lab_judge.js')).then((m) => m.default());

let busy = false;
let compiled = { source: null, result: null };
// The marks of the last compile, by line: what the editor's gutter shows.
let marked = [];

// The editor's file compiled (once for each text), its messages shown and marked.
async function compileText() {
  const source = editor.state.doc.toString();
  if (compiled.source !== source) {
    say('compiling', 'Fordítás…');
    compiled = { source, result: await compiler.compile(source) };
  }
  const { module, messages } = compiled.result;
  byId('messages').textContent = messages;
  const marks = markMessages(editor, messages, kMethodFile);
  marked = marks.map((d) => ({ line: editor.state.doc.lineAt(d.from).number, severity: d.severity,
                               message: d.message }));
  const errors = marks.filter((d) => d.severity === 'error').length;
  if (!module) say('not-compiled', errors > 0 ? `Nem fordult le: ${errors} hiba.` : 'Nem fordult le.');
  return { source, module };
}

async function busyWith(task) {
  if (busy) return;
  busy = true;
  try {
    await task();
  } finally {
    busy = false;
  }
}

// Futtatás: sortbench in the frame, its sort menu on the student's methods.
const frame = byId('program');
window.labHost = {
  module: () => compiled.result.module,
  methodWorker: site('lab/method_worker.js'),
  ended(code, printed) {
    say('ended', `A program véget ért, kilépési kód: ${code}.`);
    byId('printed').textContent = printed;
  },
};
let runs = 0;
byId('run').onclick = () => busyWith(async () => {
  const { module } = await compileText();
  if (!module) return;
  byId('printed').textContent = '';
  byId('verdicts').hidden = true;
  frame.hidden = false;
  frame.onload = () => frame.contentWindow.focus();
  frame.src = site(`lab_sortbench.html?run=${++runs}`);
  say('running', 'Fut a sortbench: a billentyűk a keretben; Ctrl-C: kilépés.');
});

// Ellenőrzés: each verdict shown as soon as its method is done.
byId('check').onclick = () => busyWith(async () => {
  const { source, module } = await compileText();
  if (!module) return;
  say('checking', 'Ellenőrzés…');
  const list = byId('verdicts');
  list.hidden = false;
  list.replaceChildren(...kMethodNames.map((name) => {
    const item = document.createElement('li');
    item.textContent = `${name}: …`;
    return item;
  }));
  const judges = await checkMethods({
    judgeLib: await judgeLib, source, module, limitSeconds, workerUrl: site('lab/method_worker.js'),
    verdict(i, code, report) {
      const item = list.children[i];
      item.dataset.verdict = kVerdicts[code];
      item.textContent = report;
    },
  });
  for (const judge of judges) judge.delete();
  say('checked', 'Az ellenőrzés kész.');
});

// Növekedés: the rows as they are measured, then the charts and the CSV; a stop (its
// button, Esc, or Ctrl-C outside the editor) ends the Workers at once.
let growthCsv = '';
let growthCharts = [];
let growthStop = null;
let chartUrls = [];

// A chart as a picture named by its own title, with its file to save, as sort_growth
// writes it (fill-1.svg ... in the fill menu's order).
function chartFigure(svg, f) {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  chartUrls.push(url);
  const figure = document.createElement('figure');
  const image = document.createElement('img');
  image.src = url;
  image.alt = new DOMParser().parseFromString(svg, 'image/svg+xml').querySelector('title')?.textContent ?? '';
  const caption = document.createElement('figcaption');
  const save = document.createElement('a');
  save.href = url;
  save.download = `fill-${f + 1}.svg`;
  save.textContent = `fill-${f + 1}.svg`;
  caption.append(save);
  figure.append(image, caption);
  return figure;
}
byId('growth').onclick = () => busyWith(async () => {
  const { source, module: plain } = await compileText();
  if (!plain) return;
  say('compiling', 'Fordítás a számláló elemekkel…');
  const { module, messages } = await compiler.compile(source, { counted: true });
  if (!module) {
    byId('messages').textContent = messages;
    say('not-compiled', 'Nem fordult le a számláló elemekkel.');
    return;
  }
  const table = byId('growth-table');
  table.textContent = '';
  byId('growth-charts').replaceChildren();
  for (const url of chartUrls) URL.revokeObjectURL(url);
  chartUrls = [];
  byId('growth-csv').hidden = true;
  byId('verdicts').hidden = true;
  growthStop = new AbortController();
  byId('growth-stop').hidden = false;
  say('growing', 'Növekedés: a módszerek ellenőrzése…');
  const judge = await judgeLib;
  const sizes = growthSizes.length > 0 ? growthSizes : judge.Growth.sizes();
  try {
    const { csv, charts, stopped } = await growthSeries({
      judgeLib: judge, source, module, limitSeconds, workerUrl: site('lab/method_worker.js'), sizes,
      repeats: growthRepeats, stopped: growthStop.signal,
      line: (text) => table.append(text),
      progress: (what, done, total) => say('growing', `Növekedés: ${done} / ${total} (${what}). Esc: leállítás.`),
    });
    growthCsv = csv;
    growthCharts = charts;
    byId('growth-charts').replaceChildren(...charts.map(chartFigure));
    byId('growth-csv').hidden = false;
    say(stopped ? 'growth-stopped' : 'grown', stopped ? 'A növekedés leállítva: ami addig elkészült.' : 'A növekedés kész.');
  } finally {
    byId('growth-stop').hidden = true;
    growthStop = null;
  }
});
const stopGrowth = () => growthStop?.abort();
byId('growth-stop').onclick = stopGrowth;
document.addEventListener('keydown', (event) => {
  if (!growthStop) return;
  const inEditor = event.target.closest?.('.cm-editor');
  if (event.key === 'Escape' || (event.ctrlKey && event.key === 'c' && !inEditor)) stopGrowth();
});
byId('growth-csv').onclick = () => download(growthCsv, 'growth.csv');

// A class at once: students' files chosen or dropped on the page.
let classCsv = '';
async function checkClassFiles(files) {
  if (files.length === 0) return;
  await busyWith(async () => {
    await compiler.ready;
    say('class-checking', `Az osztály ellenőrzése: 0 / ${files.length}`);
    const { table, csv } = await checkClass({
      files, compiler, judgeLib: await judgeLib, limitSeconds, workerUrl: site('lab/method_worker.js'),
      progress: (done, total) => say('class-checking', `Az osztály ellenőrzése: ${done} / ${total}`),
    });
    classCsv = csv;
    byId('class-table').textContent = table;
    byId('class-csv').hidden = false;
    say('class-checked', `Az osztály ellenőrzése kész: ${files.length} fájl.`);
  });
}
byId('class').onchange = async (event) => {
  const files = [...event.target.files];
  event.target.value = '';
  await checkClassFiles(files);
};
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  checkClassFiles([...event.dataTransfer.files]);
});
byId('class-csv').onclick = () => download(classCsv, 'class.csv');

byId('download').onclick = () => download(editor.state.doc.toString(), 'sort_methods.h');
byId('open').onchange = async (event) => {
  const file = event.target.files[0];
  if (file) setText(editor, await file.text());
  event.target.value = '';
};
byId('shipped').onclick = () => {
  if (confirm('Visszaállítod az eredeti, üres módszerfájlt? Amit beírtál, elvész (előbb töltsd le, ha kell).')) {
    setText(editor, shipped);
  }
};

// For the browser suite and the bench: the editor itself.
window.lab = { editor, setText: (text) => setText(editor, text), marks: () => marked, classCsv: () => classCsv,
               growthCsv: () => growthCsv, growthCharts: () => growthCharts };
