import puppeteer from 'puppeteer-core';
import { serveFolder } from '/work/wt/page25/tools/web_server/server.mjs';
const kBlank = '<!doctype html><html lang="hu"><meta charset="utf-8"><title>blank</title></html>';
const names = process.argv[3].split(',');
const dirs = process.argv[4].split(',');
const rounds = Number(process.argv[5] || 10);
const sites = [];
for (const [i, d] of dirs.entries()) sites.push({ name: names[i], server: await serveFolder(d, { '/blank.html': kBlank }) });
function installProbes() {
  window.__firstFullScreen = null;
  window.__firstFullScreenInDom = null;
  const afterNextPaint = () => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.__firstFullScreen = performance.now(); };
    channel.port2.postMessage(0);
  });
  new MutationObserver(() => {
    const screen = document.getElementById('screen');
    if (screen === null) return;
    if (window.__firstFullScreenInDom === null && screen.children[4]?.textContent.includes('Fômenü') &&
        screen.children[9]?.textContent.includes('\u2592'.repeat(20)) && screen.dataset.fit) {
      window.__firstFullScreenInDom = performance.now();
      afterNextPaint();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributeFilter: ['data-fit'] });
}
const which = process.argv[2];
const browser = await puppeteer.launch(which === 'firefox' ? { headless: true, browser: 'firefox', executablePath: '/usr/bin/firefox-esr' } : { headless: true, executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
const res = Object.fromEntries(['blank', ...names].map((n) => [n, []]));
const dom = Object.fromEntries(names.map((n) => [n, []]));
for (let i = 0; i < rounds; ++i) {
  const blank = await browser.newPage();
  await blank.goto(sites[0].server.url + 'blank.html');
  res.blank.push(await blank.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
  await blank.close();
  for (const site of (i % 2 ? [...sites].reverse() : sites)) {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(installProbes);
    await tab.goto(site.server.url + 'sortbench.html');
    await tab.waitForFunction(() => window.__firstFullScreen !== null, { timeout: 20000 });
    const [p, d] = await tab.evaluate(() => [window.__firstFullScreen, window.__firstFullScreenInDom]);
    res[site.name].push(p); dom[site.name].push(d);
    await tab.close();
  }
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const b = median(res.blank);
console.log(which, 'blank', b.toFixed(1), Object.entries(res).filter(([n]) => n !== 'blank').map(([n, v]) => `${n}: painted ${median(v).toFixed(1)} (+${(median(v) - b).toFixed(1)}) dom ${median(dom[n]).toFixed(1)}`).join(' | '), 'load', (await import('node:fs')).readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);
await browser.close();
for (const s of sites) await s.server.close();
