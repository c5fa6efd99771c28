// The browser suite: every journey of tests/journeys and every test of the pages themselves
// in a real headless browser, on the pages as built by the web preset and served from the
// loopback address (the single-file pages from disk).
//   node run.mjs [--browser chromium,firefox] [--build ../../build/web] [--only TEXT]
import { parseArgs } from 'node:util';
import { resolve, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

import { fileJourneys, useBuild } from './journey_files.mjs';
import { journeys as pageJourneys } from './journeys.mjs';
import { ProgramPage } from './program_page.mjs';
import { serveFolder } from '../../tools/web_server/server.mjs';

const kBrowsers = {
  chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium',
              args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', args: [] },
};
// A touch screen, for the journeys on a phone: Chromium takes it per tab (the device's
// viewport), Firefox for the whole browser, which is then started for them alone.
const kTouch = {
  chromium: {},
  firefox: { extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1, 'dom.maxtouchpoints.testing.value': 5 } },
};
// Launching and the protocol, given the time a machine with every core busy takes.
const kLaunch = { headless: true, timeout: 120_000, protocolTimeout: 300_000 };

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string', default: 'chromium,firefox' },
    build: { type: 'string', default: new URL('../../build/web', import.meta.url).pathname },
    only: { type: 'string', default: '' },
  },
});
const build = resolve(options.build);
useBuild(build);
const server = await serveFolder(join(build, 'site'));

function urlOf(page) {
  if (page.startsWith('single/')) return pathToFileURL(join(build, page)).href;
  return server.url + page;
}

// Every journey in one browser, in turn; the report is printed as a whole at the end, so
// that browsers running side by side do not mix their lines.
async function runIn(name) {
  const report = { name, passed: 0, failed: 0, lines: [] };
  const chosen = [...fileJourneys(), ...pageJourneys].filter((j) => j.name.includes(options.only));
  for (const touch of [false, true]) {
    const group = chosen.filter((j) => !!j.device === touch);
    if (group.length > 0) await runGroup(name, group, touch ? kTouch[name] : {}, report);
  }
  return report;
}

async function runGroup(name, group, settings, report) {
  const browser = await puppeteer.launch({ ...kLaunch, ...kBrowsers[name], ...settings });
  try {
    for (const journey of group) {
      const started = Date.now();
      const page = await ProgramPage.open(browser, urlOf(journey.page), journey.device);
      try {
        await journey.run(page);
        ++report.passed;
        report.lines.push(`ok   ${name}: ${journey.name} (${Date.now() - started} ms)`);
      } catch (error) {
        ++report.failed;
        report.lines.push(`FAIL ${name}: ${journey.name}\n${error.stack}\n`);
      } finally {
        await page.close();
      }
    }
  } finally {
    await browser.close();
  }
}

// The browsers run side by side: most of a journey is the program's own waiting.
const reports = await Promise.all(options.browser.split(',').map(runIn));
await server.close();
let passed = 0;
let failed = 0;
for (const report of reports) {
  console.log(report.lines.join('\n'));
  console.log(`${report.name}: ${report.passed} passed, ${report.failed} failed`);
  passed += report.passed;
  failed += report.failed;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
