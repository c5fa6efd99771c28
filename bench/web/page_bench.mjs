// The pages' figures in headless Chromium and Firefox: size, navigation to the first full
// screen beside a blank page's load, CPU while idle and while the turning bar turns,
// keydown to frame applied, and what the blocking mode (Asyncify) costs. Prints ROW lines
// for bench/web/run.sh's table. With BEFORE_SITE (another build's site folder, such as the
// pages before a change), its sortbench page is timed too, in turns with this one.
//   node bench/web/page_bench.mjs BUILD_DIR [BEFORE_SITE]
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');
const { serveFolder } = await import('../../tools/web_server/server.mjs');
const kBlankPage = '<!doctype html><html lang="hu"><meta charset="utf-8"><title>blank</title></html>';
const kFirstScreenSlack = 50;
// The floor of the first-screen figure: the least a page showing a full screen of text can
// take, timed the same way. 25 rows of 80 characters in the system's monospace font, with
// the text the probe waits for, no script, no web font, the layout's mark already set.
const kFloorPage = '<!doctype html><html lang="hu" data-fit="floor"><meta charset="utf-8"><title>floor</title>' +
  '<body style="background:#000;color:#aaa"><div id="screen" ' +
  'style="font-family:monospace;white-space:pre">' +
  Array.from({ length: 25 }, (_, row) =>
    `<div>${row === 4 ? 'Fômenü'.padEnd(80, '.') : row === 9 ? '\u2592'.repeat(80) : '.'.repeat(80)}</div>`).join('') +
  '</div></body></html>';

const build = resolve(process.argv[2] ?? 'build/web');
const beforeSite = process.argv[3] ? resolve(process.argv[3]) : null;
const kLoads = 40;
const kKeys = 200;
const kCpuSeconds = 5;
const kCpuRounds = 3;

function row(figure, target, measured, met) {
  console.log(`ROW|${figure}|${target}|${measured}|${met}`);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const worst = (values) => Math.max(...values);
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function sizes(files) {
  const contents = files.map((file) => readFileSync(file));
  return {
    raw: contents.reduce((sum, c) => sum + c.length, 0),
    gzipped: contents.reduce((sum, c) => sum + gzipSync(c, { level: 9 }).length, 0),
  };
}

// The pages before they had touch keys, a live region and full screen, measured as here
// (gzip -9 on the command line makes sortbench's 47770 bytes, 46.6 KB): no larger.
const kBefore = {
  sortbench: { raw: 128471, gzipped: 47985 },
  movecount: { raw: 128300, gzipped: 50321 },
};

function pageSizes() {
  for (const program of ['sortbench', 'movecount']) {
    const page = sizes(['html', 'js', 'wasm'].map((ext) => join(build, 'site', `${program}.${ext}`)));
    const before = kBefore[program];
    row(`web page size: ${program} (html + js + wasm)`,
        `<= ${kb(before.raw)} raw, ${kb(before.gzipped)} gzipped (before)`,
        `${kb(page.raw)} raw, ${kb(page.gzipped)} gzipped`,
        page.raw <= before.raw && page.gzipped <= before.gzipped ? 'yes' : 'no');
    const single = sizes([join(build, 'single', `${program}.html`)]);
    row(`web page size: ${program}, single file`, '-',
        `${kb(single.raw)} raw, ${kb(single.gzipped)} gzipped`, '-');
  }
}

// CPU time (user + system, in clock ticks) of the browser and every process under it.
function browserTicks(rootPid) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const pid = Number(entry);
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(pid);
    ticks.set(pid, Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    total += ticks.get(pid) ?? 0;
    pending.push(...(children.get(pid) ?? []));
  }
  return total;
}

// Main-thread CPU of tabs (Chromium's TaskDuration) and of the whole browser (every
// process, as the machine counts it, in 10 ms ticks), in percent of a core over `seconds`.
async function cpuPercent(browser, tabs, seconds) {
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  const sessions = await Promise.all(tabs.map((tab) => tab.createCDPSession()));
  await Promise.all(sessions.map((session) => session.send('Performance.enable')));
  const taskSeconds = () => Promise.all(sessions.map(async (session) =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value));
  const ticksBefore = browserTicks(browser.process().pid);
  const tasksBefore = await taskSeconds();
  const started = performance.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = (performance.now() - started) / 1000;
  const tasks = await taskSeconds();
  const ticks = browserTicks(browser.process().pid);
  await Promise.all(sessions.map((session) => session.detach()));
  return {
    browser: ((ticks - ticksBefore) / ticksPerSecond / elapsed) * 100,
    tabs: tasks.map((task, i) => ((task - tasksBefore[i]) / elapsed) * 100),
  };
}

// Installed before the page's own scripts: times the screen's changes from the page's start
// and from each keydown. The first full screen counts once it is painted: the menu complete
// in the DOM and laid out with the page's own font (the layout marks the page's root with
// the window size it fitted then; a page built before, its screen), and the rendering of
// the next animation frame done (the task after it). A screen the HTML parser writes is in
// the DOM before anything paints, so the DOM's time alone (kept too) would flatter a page
// built with its first frame.
function installProbes() {
  window.__firstFullScreen = null;
  window.__firstFullScreenInDom = null;
  window.__latencies = [];
  let keyAt = null;
  window.addEventListener('keydown', (event) => { keyAt = performance.now(); }, true);
  const afterNextPaint = () => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.__firstFullScreen = performance.now(); };
    channel.port2.postMessage(0);
  });
  new MutationObserver(() => {
    const screen = document.getElementById('screen');
    if (screen === null) return;
    if (window.__firstFullScreenInDom === null && screen.children[4]?.textContent.includes('Fômenü') &&
        screen.children[9]?.textContent.includes('\u2592'.repeat(20)) &&
        (document.documentElement.dataset.fit || screen.dataset.fit)) {
      window.__firstFullScreenInDom = performance.now();
      afterNextPaint();
    }
    if (keyAt !== null) {
      window.__latencies.push(performance.now() - keyAt);
      keyAt = null;
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributeFilter: ['data-fit'] });
}

async function openMenu(browser, url) {
  const tab = await browser.newPage();
  await tab.evaluateOnNewDocument(installProbes);
  await tab.goto(url);
  await tab.waitForFunction(() => window.__firstFullScreen !== null, { timeout: 10_000 });
  return tab;
}

// Navigation to the first full main menu, painted, each load beside a blank page's load
// from the same server in a fresh tab of its own, taken in turns: the machine's pace at
// that moment. `sites`: this build's server, and the page before a change if one is given.
async function firstScreen(name, browser, sites) {
  const blanks = [];
  const pages = [...sites, { label: 'floor', server: sites[0].server, page: 'floor.html' }];
  const loads = pages.map(() => ({ painted: [], inDom: [] }));
  for (let i = 0; i < kLoads; ++i) {
    const blank = await browser.newPage();
    await blank.goto(sites[0].server.url + 'blank.html');
    blanks.push(await blank.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await blank.close();
    for (const [s, site] of pages.entries()) {
      const tab = await openMenu(browser, site.server.url + (site.page ?? 'sortbench.html'));
      const [painted, inDom] = await tab.evaluate(() => [window.__firstFullScreen, window.__firstFullScreenInDom]);
      loads[s].painted.push(painted);
      loads[s].inDom.push(inDom);
      await tab.close();
    }
  }
  const floor = median(loads[sites.length].painted) - median(blanks);
  row(`web, ${name}: the floor, a static page of 25 rows of text in the system's monospace font ` +
      `(no script, no web font) painted (median of ${kLoads}, in turns)`, '-',
      `${floor >= 0 ? '+' : ''}${floor.toFixed(1)} ms above a blank page`, '-');
  for (const [s, site] of sites.entries()) {
    const above = median(loads[s].painted) - median(blanks);
    row(`web, ${name}: navigation to the first full main menu painted, ${site.label} ` +
        `(median of ${kLoads}, local server, in turns)`, `< ${kFirstScreenSlack} ms above a blank page`,
        `${median(loads[s].painted).toFixed(1)} ms (worst ${worst(loads[s].painted).toFixed(1)} ms; in the ` +
        `DOM at ${median(loads[s].inDom).toFixed(1)} ms), a blank page loads in ${median(blanks).toFixed(1)} ms: ` +
        `${above >= 0 ? '+' : ''}${above.toFixed(1)} ms (the floor +${floor.toFixed(1)} ms)`,
        above < kFirstScreenSlack ? 'yes' : 'no');
  }
}

// This build's site, and the one before a change if given, each from a server of its own.
async function serveSites() {
  const sites = [{ label: 'this build', server: await serveFolder(join(build, 'site'), { '/blank.html': kBlankPage, '/floor.html': kFloorPage }) }];
  if (beforeSite) sites.push({ label: 'before', server: await serveFolder(beforeSite) });
  return sites;
}

// The whole browser's CPU with the waiting menu open beside a blank tab, against the same
// browser with the blank tab alone, over the same number of seconds each, after both have
// settled. For a browser without Chromium's per-tab figures.
async function idleWholeBrowser(name, browser, server) {
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  const percent = async () => {
    const before = browserTicks(browser.process().pid);
    const started = performance.now();
    await new Promise((resolve) => setTimeout(resolve, kCpuSeconds * 1000));
    const ticks = browserTicks(browser.process().pid) - before;
    return (ticks / ticksPerSecond / ((performance.now() - started) / 1000)) * 100;
  };
  const blank = await browser.newPage();
  await blank.goto(server.url + 'blank.html');
  await new Promise((resolve) => setTimeout(resolve, 5_000));
  const alone = [];
  for (let round = 0; round < kCpuRounds; ++round) alone.push(await percent());
  const menu = await openMenu(browser, server.url + 'sortbench.html');
  await menu.waitForFunction(() => window.webConsole.waitingForKey === true);
  await new Promise((resolve) => setTimeout(resolve, 10_000));
  const both = [];
  for (let round = 0; round < kCpuRounds; ++round) both.push(await percent());
  await menu.close();
  await blank.close();
  row(`web, ${name}: CPU of the whole browser while the main menu waits for a key ` +
      `(median of ${kCpuRounds} x ${kCpuSeconds} s)`, '= a blank tab alone',
      `${median(both).toFixed(1)} % vs ${median(alone).toFixed(1)} % with the blank tab alone`, '-');
}

async function firefoxFigures() {
  const sites = await serveSites();
  const browser = await puppeteer.launch({
    headless: true, browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
  });
  try {
    await firstScreen('Firefox', browser, sites);
    await idleWholeBrowser('Firefox', browser, sites[0].server);
  } finally {
    await browser.close();
    await Promise.all(sites.map((site) => site.server.close()));
  }
}

async function browserFigures() {
  const sites = await serveSites();
  const server = sites[0].server;
  const browser = await puppeteer.launch({
    headless: true, executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  try {
    await firstScreen('Chromium', browser, sites);

    // A waiting menu against a blank page, both open and measured over the same seconds,
    // after both have settled (the page's start collected and compiled).
    const blank = await browser.newPage();
    await blank.goto('about:blank');
    const menu = await openMenu(browser, server.url + 'sortbench.html');
    await menu.waitForFunction(() => window.webConsole.waitingForKey === true);
    await new Promise((resolve) => setTimeout(resolve, 10_000));
    const idle = [];
    for (let round = 0; round < kCpuRounds; ++round) {
      idle.push(await cpuPercent(browser, [blank, menu], kCpuSeconds));
    }
    await blank.close();
    await menu.close();
    const blankTab = Math.max(...idle.map((cpu) => cpu.tabs[0]));
    const menuTab = Math.max(...idle.map((cpu) => cpu.tabs[1]));
    row(`web: CPU while the main menu waits for a key (worst of ${kCpuRounds} x ${kCpuSeconds} s)`,
        '<= a blank page',
        `tab ${menuTab.toFixed(3)} % vs a blank tab ${blankTab.toFixed(3)} %; whole browser with ` +
        `both ${Math.max(...idle.map((cpu) => cpu.browser)).toFixed(1)} %`,
        // 0.01 points is half a millisecond in 5 s: below what one round to the next varies.
        menuTab <= blankTab + 0.01 ? 'yes' : 'no');

    const tab = await openMenu(browser, server.url + 'sortbench.html');
    for (let i = 0; i < kKeys; ++i) {
      await tab.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
      await tab.waitForFunction((n) => window.__latencies.length >= n, { timeout: 10_000 }, i + 1);
    }
    const latencies = await tab.evaluate(() => window.__latencies);
    row(`web: keydown to frame applied, Up/Down in the main menu (median of ${kKeys})`, '< 5 ms',
        `${(median(latencies) * 1000).toFixed(0)} us (worst ${(worst(latencies) * 1000).toFixed(0)} us)`,
        median(latencies) < 5 ? 'yes' : 'no');

    await tab.keyboard.press('F1');
    await tab.waitForFunction(() => '|/-\\'.includes(
      document.getElementById('screen').children[23].textContent[39]));
    const bar = await cpuPercent(browser, [tab], 2 * kCpuSeconds);
    row(`web: CPU while the key-wait bar turns, ${2 * kCpuSeconds} s`, '-',
        `tab ${bar.tabs[0].toFixed(3)} %, whole browser ${bar.browser.toFixed(1)} %`, '-');
    await tab.close();
  } finally {
    await browser.close();
    await Promise.all(sites.map((site) => site.server.close()));
  }
}

function blockingModeCost() {
  const page = sizes(['html', 'js', 'wasm'].map((ext) => join(build, 'site', `sortbench.${ext}`)));
  const plain = sizes(['html', 'js', 'wasm'].map((ext) => join(build, 'bench', `sortbench_plain.${ext}`)));
  row('web: Asyncify cost on size, sortbench page', '-',
      `${kb(page.raw)} vs ${kb(plain.raw)} without (+${kb(page.raw - plain.raw)}); gzipped ` +
      `${kb(page.gzipped)} vs ${kb(plain.gzipped)}`, '-');
  const speed = (mode) => Object.fromEntries(
    execFileSync('node', [join(build, 'bench', `console_speed_${mode}.js`)]).toString().trim()
      .split('\n').map((line) => line.split(' ')).map(([name, ms]) => [name, Number(ms)]));
  const async = speed('async');
  const plainSpeed = speed('plain');
  row('web: Asyncify cost on speed, sortbench: 20 fills of 1000 listed (scripted, median of 9)', '-',
      `${async.sortbench.toFixed(2)} ms vs ${plainSpeed.sortbench.toFixed(2)} ms without ` +
      `(x${(async.sortbench / plainSpeed.sortbench).toFixed(2)})`, '-');
  row('web: Asyncify cost on speed, movecount: the whole experiment (scripted, median of 9)', '-',
      `${async.movecount.toFixed(2)} ms vs ${plainSpeed.movecount.toFixed(2)} ms without ` +
      `(x${(async.movecount / plainSpeed.movecount).toFixed(2)})`, '-');
}

// The times above are wall-clock times on a machine that may be busy with other work: the
// load average beside them says how busy.
const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
const loadBefore = loadAverage();
pageSizes();
await browserFigures();
await firefoxFigures();
blockingModeCost();
row('machine load average (1 min) when the browsers began and ended', '-',
    `${loadBefore} and ${loadAverage()}`, '-');
