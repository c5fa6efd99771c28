import puppeteer from 'puppeteer-core';
import { serveFolder } from '/work/wt/page25/tools/web_server/server.mjs';
const server = await serveFolder('/work/wt/page25/build/web/site'); const before = await serveFolder('/tmp/p25/before-site');
const which = process.argv[2] || 'chrome';
const browser = await puppeteer.launch(which === 'firefox' ? { headless: true, browser: 'firefox', executablePath: '/usr/bin/firefox-esr' } : { headless: true, executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] });
for (let i = 0; i < 8; ++i) { const srv = i % 2 ? before : server;
  const tab = await browser.newPage();
  await tab.evaluateOnNewDocument(() => {
    window.__t = {};
    const mark = (n) => { if (!(n in window.__t)) window.__t[n] = Math.round(performance.now()); };
    document.addEventListener('DOMContentLoaded', () => mark('dcl'));
    new MutationObserver(() => {
      const s = document.getElementById('screen');
      if (s) mark('screen'); if (document.getElementById('typing')) mark('typing'); if (s && s.children.length >= 25) mark('rows');
      if (s && s.getAttribute('style')) mark('styled');
      if (s && s.dataset.fit) mark('fit');
      if (window.webConsole) mark('script');
    }).observe(document, { subtree: true, childList: true, attributes: true });
    const loop = () => { mark('raf1'); };
    requestAnimationFrame(loop);
    addEventListener('load', () => mark('load'));
  });
  await tab.goto(srv.url + 'sortbench.html');
  await tab.waitForFunction(() => window.webConsole && window.webConsole.waitingForKey);
  await new Promise((r) => setTimeout(r, 300));
  console.log(i % 2 ? 'before' : 'after ', JSON.stringify(await tab.evaluate(() => ({ ...window.__t,
    fp: performance.getEntriesByType('paint').map((e) => e.name + ':' + Math.round(e.startTime)).join(' '),
    nav: Math.round(performance.getEntriesByType('navigation')[0].responseEnd),
    res: performance.getEntriesByType('resource').map((e) => e.name.split('/').pop().slice(0, 20) + ':' + Math.round(e.startTime) + '-' + Math.round(e.responseEnd)).join(' ') }))));
  await tab.close();
}
await browser.close(); await server.close();
