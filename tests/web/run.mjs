// The browser suite: every journey in a real headless browser, on the pages as built by
// the web preset and served from the loopback address (the single-file pages from disk).
//   node run.mjs [--browser chromium|firefox] [--build ../../build/web] [--only TEXT]
import { parseArgs } from 'node:util';
import { resolve, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

import { journeys } from './journeys.mjs';
import { ProgramPage } from './program_page.mjs';
import { serveFolder } from './server.mjs';

const kBrowsers = {
  chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium',
              args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', args: [] },
};

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string', default: 'chromium' },
    build: { type: 'string', default: new URL('../../build/web', import.meta.url).pathname },
    only: { type: 'string', default: '' },
  },
});
const build = resolve(options.build);
const server = await serveFolder(join(build, 'site'));
const browser = await puppeteer.launch({ headless: true, ...kBrowsers[options.browser] });

function urlOf(page) {
  if (page.startsWith('single/')) return pathToFileURL(join(build, page)).href;
  return server.url + page;
}

let passed = 0;
let failed = 0;
for (const journey of journeys.filter((j) => j.name.includes(options.only))) {
  const started = Date.now();
  const page = await ProgramPage.open(browser, urlOf(journey.page));
  try {
    await journey.run(page);
    ++passed;
    console.log(`ok   ${journey.name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${journey.name}\n${error.stack}\n`);
  } finally {
    await page.close();
  }
}
await browser.close();
await server.close();
console.log(`${options.browser}: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
