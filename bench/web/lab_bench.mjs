// The lab page's figures in headless Chromium and Firefox, on the site as built and served
// compressed by tools/web_server: the first visit to "ready to compile" over a 40 Mbit/s
// link and the bytes it transfers, a second visit (the browser's cache), an edit to its
// five verdicts (warm), Ctrl-C in a method that never ends to ^C on the screen, a class of
// 30 files to its table, the growth series and Esc in it, and the browser's peak memory
// meanwhile. Prints ROW lines for bench/web/run.sh's table.
//   node bench/web/lab_bench.mjs BUILD_DIR
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');
const { serveFolder } = await import('../../tools/web_server/server.mjs');

const build = resolve(process.argv[2] ?? 'build/web');
const kLink = 40e6 / 8;
const kBrowsers = {
  chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', args: [] },
};
const read = (path) => readFileSync(new URL(path, import.meta.url), 'utf8');
const kCorrect = (() => {
  const text = read('../../tests/sort_check/reference_sorts.h');
  const sorts = text.slice(text.indexOf('template <class Element>'), text.indexOf('// The same names and order'));
  return `#pragma once\n#include <utility>\nnamespace sortbench {\n${sorts}}  // namespace sortbench\n`;
})();
const kForever = kCorrect.replace(/void SimpleExchangeSort\(Element Work\[\], int ElementCount\) \{/,
  '$&\n  for (volatile bool forever = true; forever;) {}');

function row(figure, target, measured, met) {
  console.log(`ROW|${figure}|${target}|${measured}|${met}`);
}
const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
const s = (ms) => `${(ms / 1000).toFixed(2)} s`;

// The resident memory of the browser and every process under it, in bytes: all of them;
// those that hold pages and their Workers (Chromium's renderers, Firefox's content
// processes for tabs, with the browser's first blank tab and the few it keeps ready for
// tabs to come); and the largest of those, the lab's tab: its page, the program's frame
// and every Worker of theirs live in one process in both browsers.
const holdsPages = (pid) => {
  try {
    // Chromium rewrites its processes' titles: the arguments may stand in one string.
    const line = ` ${readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' ')} `;
    return line.includes(' --type=renderer ') || (line.includes(' -contentproc ') && line.includes(' tab '));
  } catch {
    return false;
  }
};
function browserMemory(rootPid) {
  const children = new Map();
  const rss = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      rss.set(Number(entry), Number(fields[21]) * 4096);
    } catch {
      // gone meanwhile
    }
  }
  const total = { all: 0, pages: 0, tab: 0 };
  const walk = (pid) => {
    total.all += rss.get(pid) ?? 0;
    if (holdsPages(pid)) {
      total.pages += rss.get(pid) ?? 0;
      total.tab = Math.max(total.tab, rss.get(pid) ?? 0);
    }
    for (const child of children.get(pid) ?? []) walk(child);
  };
  walk(rootPid);
  return total;
}

const state = (tab, wanted) => tab.waitForFunction((w) => w.includes(document.body.dataset.state),
                                                   { timeout: 300_000, polling: 10 }, wanted);

async function visit(browser, url) {
  const tab = await browser.newPage();
  const started = Date.now();
  await tab.goto(url);
  await state(tab, ['ready']);
  return { tab, ms: Date.now() - started };
}

async function checkTimed(tab, text) {
  await tab.evaluate((t) => window.lab.setText(t), text);
  const started = await tab.evaluate(() => performance.now());
  await tab.click('#check');
  await state(tab, ['checked']);
  return (await tab.evaluate(() => performance.now())) - started;
}

// Ctrl-C while the never-ending method runs, timed in the frame: its keydown to the frame's
// first ^C on the screen.
async function breakTimed(tab) {
  await tab.evaluate((t) => window.lab.setText(t), kForever);
  await tab.click('#run');
  const frame = () => document.getElementById('program').contentWindow;
  await tab.waitForFunction((f) => eval(f)()?.webConsole?.waitingForKey, { polling: 10 }, `(${frame})`);
  await tab.keyboard.type('r');
  await tab.waitForFunction(() => document.getElementById('program').contentDocument.body.textContent.includes('Rendezések'), { polling: 10 });
  await tab.keyboard.type('e');
  await tab.waitForFunction(() => document.getElementById('program').contentDocument.body.textContent.includes('Egyszerü cserés rendezés'), { polling: 10 });
  await tab.evaluate(() => {
    const w = document.getElementById('program').contentWindow;
    w.breakTimes = {};
    w.addEventListener('keydown', () => (w.breakTimes.key ??= w.performance.now()), true);
    new w.MutationObserver(() => {
      if (w.document.getElementById('screen').textContent.includes('^C')) w.breakTimes.shown ??= w.performance.now();
    }).observe(w.document.getElementById('screen'), { subtree: true, childList: true, characterData: true });
  });
  await tab.keyboard.down('Control');
  await tab.keyboard.press('c');
  await tab.keyboard.up('Control');
  const times = await (await tab.waitForFunction(() => {
    const t = document.getElementById('program').contentWindow.breakTimes;
    return t.shown !== undefined && t;
  }, { polling: 10 })).jsonValue();
  await state(tab, ['ended']);
  return times.shown - times.key;
}

async function classTimed(tab, count) {
  const started = await tab.evaluate((text, n) => {
    const transfer = new DataTransfer();
    for (let i = 1; i <= n; ++i) transfer.items.add(new File([text], `student${i}.h`));
    const at = performance.now();
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    return at;
  }, kCorrect, count);
  await state(tab, ['class-checked']);
  return (await tab.evaluate(() => performance.now())) - started;
}

// Növekedés: the whole growth series of five correct methods, from the click to its charts.
async function growthTimed(tab) {
  await tab.evaluate((t) => window.lab.setText(t), kCorrect);
  const started = await tab.evaluate(() => performance.now());
  await tab.click('#growth');
  await state(tab, ['grown']);
  return (await tab.evaluate(() => performance.now())) - started;
}

// Esc in the growth series while an n² method runs at n = 10 000: its keydown to the page
// saying it stopped.
async function growthStopTimed(tab) {
  await tab.evaluate(() => {
    window.growthStop = {};
    document.addEventListener('keydown', () => (window.growthStop.key ??= performance.now()), true);
    new MutationObserver(() => {
      if (document.body.dataset.state === 'growth-stopped') window.growthStop.shown ??= performance.now();
    }).observe(document.body, { attributes: true });
  });
  await tab.click('#growth');
  await tab.waitForFunction(() => document.getElementById('state').textContent.includes('Egyszerü cserés, "Növekedôen", n = 10000'),
                            { timeout: 300_000, polling: 5 });
  await tab.keyboard.press('Escape');
  const times = await (await tab.waitForFunction(() => window.growthStop.shown !== undefined && window.growthStop,
                                                 { polling: 10 })).jsonValue();
  return times.shown - times.key;
}

async function measure(name) {
  const slow = await serveFolder(join(build, 'site'), {}, { bytesPerSecond: kLink });
  const sentSoFar = async () => Number(await (await fetch(slow.url + 'bytes-sent')).text());
  const browser = await puppeteer.launch({ headless: true, timeout: 120_000, protocolTimeout: 600_000, ...kBrowsers[name] });
  const peak = { all: 0, pages: 0, tab: 0 };
  const sampler = setInterval(() => {
    const now = browserMemory(browser.process().pid);
    peak.all = Math.max(peak.all, now.all);
    peak.pages = Math.max(peak.pages, now.pages);
    peak.tab = Math.max(peak.tab, now.tab);
  }, 100);
  try {
    const first = await visit(browser, slow.url + 'lab.html');
    const firstBytes = await sentSoFar();
    row(`lab, ${name}: first visit to ready to compile, 40 Mbit/s`, '-', s(first.ms), '-');
    row(`lab, ${name}: first visit, bytes transferred`, '<= 20 MB', mb(firstBytes), firstBytes <= 20e6 ? 'yes' : 'no');
    await checkTimed(first.tab, kCorrect);
    const edits = [];
    for (let i = 0; i < 5; ++i) edits.push(await checkTimed(first.tab, kCorrect + `// edit ${i}\n`));
    const edit = edits.sort((a, b) => a - b)[2];
    row(`lab, ${name}: an edit to its five verdicts, warm (median of 5)`, '<= 0.5 s', s(edit), edit <= 500 ? 'yes' : 'no');
    const breaks = [];
    for (let i = 0; i < 3; ++i) breaks.push(await breakTimed(first.tab));
    const worstBreak = Math.max(...breaks);
    row(`lab, ${name}: Ctrl-C in a method that never ends to ^C (worst of 3)`, '<= 0.2 s', s(worstBreak),
        worstBreak <= 200 ? 'yes' : 'no');
    const student = { ...peak };
    Object.assign(peak, { all: 0, pages: 0, tab: 0 });
    const klass = await classTimed(first.tab, 30);
    const teacher = { ...peak };
    row(`lab, ${name}: a class of 30 files to its table`, '-', s(klass), '-');
    row(`lab, ${name}: the growth series of five correct methods, to its charts`, '-', s(await growthTimed(first.tab)), '-');
    row(`lab, ${name}: Esc in the growth series (an n² method at n = 10 000) to stopped`, '-',
        s(await growthStopTimed(first.tab)), '-');
    await first.tab.close();
    const before = await sentSoFar();
    const second = await visit(browser, slow.url + 'lab.html');
    const secondBytes = (await sentSoFar()) - before;
    row(`lab, ${name}: second visit to ready to compile`, '<= 1 s, nothing transferred',
        `${s(second.ms)}, ${mb(secondBytes)}`, second.ms <= 1000 && secondBytes < 100e3 ? 'yes' : 'no');
    await second.tab.close();
    const gb = (bytes) => `${(bytes / 1e9).toFixed(2)} GB`;
    const shown = (at) => `${gb(at.tab)} (every page process ${gb(at.pages)}; the whole browser ${gb(at.all)})`;
    row(`lab, ${name}: the tab's peak memory, a student's visit (its process's RSS; in brackets as said)`,
        '<= 0.7 GB', shown(student), student.tab <= 0.7e9 ? 'yes' : 'no');
    row(`lab, ${name}: the tab's peak memory, the class of 30 (as above)`, '-', shown(teacher), '-');
  } finally {
    clearInterval(sampler);
    await browser.close();
    await slow.close();
  }
}

for (const name of ['chromium', 'firefox']) await measure(name);
