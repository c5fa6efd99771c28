// The pages for everyone: the layout at common window sizes and at 400 % zoom, a phone in
// landscape with its keyboard up, the way out of the screen by keyboard alone (in the
// lab's frame too, and every control of the lab in turn), forced colours, touch targets and
// their spoken names, what the live region says of a listing, the start page served at /,
// and axe-core on every page. A journey with `browsers` runs in those alone (the
// protocol's emulation another lacks).
import { readFileSync } from 'node:fs';

import { axeJourney } from './accessibility.mjs';
import { screenNamed } from './journey_files.mjs';
import { dropFiles } from './lab_journeys.mjs';
import { kPatience } from './program_page.mjs';

const mainMenuShown = screenNamed('main menu');
const secondItemShown = screenNamed('main menu, second item highlighted');
const sizePromptShown = screenNamed('size prompt');
const firstReport = screenNamed('first report');
const secondReport = screenNamed('second report');

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// The layout once it has been made for the window the tab now has.
const fitted = (p) => p.settled(() => document.documentElement.dataset.fit === innerWidth + 'x' + innerHeight);

// Every box of the page's own inside the window, the 25 rows inside the screen, the line
// under it on one line and under the screen, every button whole.
async function layoutFigures(p) {
  await fitted(p);
  return p.tab.evaluate(() => {
    const box = (e) => e.getBoundingClientRect().toJSON();
    const screen = document.getElementById('screen');
    const rows = [...screen.children].filter((e) => e.id !== 'cursor');
    const status = document.getElementById('status');
    const buttons = [...document.querySelectorAll('button')].filter((b) => b.offsetWidth > 0);
    return {
      width: innerWidth, height: innerHeight, screen: box(screen), status: box(status),
      firstRow: box(rows[0]), lastRow: box(rows[24]), scrolled: screen.scrollHeight > screen.clientHeight + 1,
      statusOverflow: status.scrollWidth - status.clientWidth,
      statusFont: parseFloat(getComputedStyle(status).fontSize),
      gridFont: parseFloat(getComputedStyle(screen).fontSize),
      buttons: buttons.map((b) => ({ label: b.textContent, ...box(b), lines: b.scrollHeight > b.clientHeight + 1 })),
      keys: box(document.getElementById('keys')),
    };
  });
}

const inside = (b, f) => b.left >= -0.01 && b.top >= -0.01 && b.right <= f.width + 0.01 && b.bottom <= f.height + 0.01;
const show = (b) => `${b.left.toFixed(1)},${b.top.toFixed(1)} to ${b.right.toFixed(1)},${b.bottom.toFixed(1)}`;

function checkFits(f, what) {
  expect(inside(f.screen, f), `${what}: the screen ${show(f.screen)} outside the window`);
  if (!f.scrolled) {
    expect(f.lastRow.bottom <= f.screen.bottom + 0.01 && f.firstRow.top >= f.screen.top - 0.01,
           `${what}: the 25 rows out of the screen (${show(f.firstRow)} .. ${show(f.lastRow)})`);
  }
  expect(inside(f.status, f), `${what}: the line under the screen ${show(f.status)} outside the window`);
  expect(f.status.top >= f.screen.bottom - 0.01, `${what}: the line under the screen over the screen`);
  expect(f.statusOverflow <= 0, `${what}: the line under the screen ${f.statusOverflow} px too wide`);
  for (const b of f.buttons) {
    expect(inside(b, f), `${what}: "${b.label}" ${show(b)} outside the window`);
    expect(b.width >= 24 && b.height >= 24, `${what}: "${b.label}" ${b.width} x ${b.height}, under 24 x 24`);
    expect(!b.lines, `${what}: "${b.label}" on more than one line`);
  }
}

const kSizes = [[1280, 720], [1366, 768], [1536, 864], [1920, 1080], [1920, 1200], [844, 176], [320, 200]];

// Shade, frame and text drawn in whole device pixels: a row starts on one.
const rowsOnDevicePixels = (p) => p.tab.evaluate(() => {
  const rows = [...document.getElementById('screen').children].filter((e) => e.id !== 'cursor');
  return rows.every((row) => Math.abs(row.getBoundingClientRect().top * devicePixelRatio -
                                      Math.round(row.getBoundingClientRect().top * devicePixelRatio)) < 0.02);
});

// A method file with a syntax error at line 3, and a long line (run past a narrow editor).
const kNotCompiling = 'namespace sortbench {\ntemplate <class Element>\n' +
  'void BubbleSort(Element Work[], int n) { /* a long line, as a student writes one */ for (int i = 1 }\n}\n';

const kShippedMethods = readFileSync(new URL('../../sortbench/sort_methods.h', import.meta.url), 'utf8');

// The lab page's own state (body's data-state), waited for: its compiler loads first.
const labState = (p, wanted) => p.tab.waitForFunction((w) => w.includes(document.body.dataset.state),
                                                       { timeout: 4 * kPatience }, wanted);

// Where the focus is, through the lab's frame ('program>full'), and whether what has it
// shows a ring: a file chooser's on its label, the editor's text on the editor.
function labFocus() {
  const path = [];
  let focused = document.activeElement;
  while (focused?.tagName === 'IFRAME' && focused.contentDocument) {
    path.push(focused.id);
    focused = focused.contentDocument.activeElement;
  }
  const shown = focused.closest('label') ?? focused.closest('.cm-editor') ?? focused;
  const name = focused.id || (focused.closest('.cm-editor') ? 'editor' : focused.tagName.toLowerCase());
  return { at: [...path, name].join('>'), ring: getComputedStyle(shown).outlineStyle };
}

// The focus on `at`, with its ring (the program's screen shows its own cursor instead).
async function expectLabFocus(p, at) {
  try {
    await p.tab.waitForFunction((f, want) => {
      const now = new Function(`return (${f})()`)();
      return now.at === want && (now.ring === 'solid' || want.endsWith('>screen'));
    }, { timeout: kPatience, polling: 20 }, String(labFocus), at);
  } catch (error) {
    throw new Error(`the focus not on ${at} with a ring: ${JSON.stringify(await p.tab.evaluate(labFocus))}`);
  }
}

// The shade's longest column of cells on consecutive rows, in CSS px: a strip as wide as
// its run of shade (its fewest columns on those rows), pixel rows from the first row's top
// to the last row's bottom.
const shadeStrip = (p) => p.tab.evaluate(() => {
  const rows = [...document.getElementById('screen').children].filter((e) => e.id !== 'cursor');
  const cell = rows[0].getBoundingClientRect().width / 80;
  // Row by row, the columns of shade, each [left, right] in CSS px.
  const spans = rows.map((row) => [...row.querySelectorAll('b')].map((b) => b.getBoundingClientRect()));
  let best = null;
  for (let row = 0; row < rows.length; ++row) {
    for (const first of spans[row]) {
      let [left, right, last] = [first.left, first.right, row];
      for (let next = row + 1; next < rows.length; ++next) {
        const join = spans[next].find((b) => b.left < right - cell / 2 && b.right > left + cell / 2);
        if (!join) break;
        [left, right, last] = [Math.max(left, join.left), Math.min(right, join.right), next];
      }
      const found = { left, right, top: first.top, bottom: rows[last].getBoundingClientRect().bottom, rows: last - row + 1 };
      if (!best || found.rows > best.rows) best = found;
    }
  }
  return best;
});

// Pixel rows of a screenshot (PNG, base64) whose mean luminance departs from the strip's
// own by more than a quarter of its contrast (the shade's two colours): a checker's rows
// all have its mean, a seam's is darker (or lighter).
function seamRows(png) {
  return (async () => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const means = [];
    let [darkest, lightest] = [255, 0];
    for (let y = 0; y < image.height; ++y) {
      let sum = 0;
      for (let x = 0; x < image.width; ++x) {
        const i = (y * image.width + x) * 4;
        const luminance = 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2];
        [darkest, lightest] = [Math.min(darkest, luminance), Math.max(lightest, luminance)];
        sum += luminance;
      }
      means.push(sum / image.width);
    }
    const mean = means.reduce((a, b) => a + b, 0) / means.length;
    const seams = means.flatMap((m, y) => (Math.abs(m - mean) > (lightest - darkest) / 4 ? [y] : []));
    return { seams, height: image.height, width: image.width, mean, contrast: lightest - darkest };
  })();
}

export const journeys = [
  {
    name: 'layout: nothing cut off or over the window at common sizes, 400 % zoom and a pixel ratio of 2',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      // Each case a window size of its own, so that the layout waited for is the one made
      // for it: 400 % of a 1280 x 800 display, a 1080p laptop at 125 %, a retina laptop.
      const cases = [{ width: 320, height: 200, deviceScaleFactor: 4 },
                     ...kSizes.map(([width, height]) => ({ width, height, deviceScaleFactor: 1 })),
                     { width: 1536, height: 864, deviceScaleFactor: 1.25 }, { width: 1440, height: 900, deviceScaleFactor: 2 }];
      for (const size of cases) {
        await p.tab.setViewport(size);
        const what = `${size.width} x ${size.height} at ${size.deviceScaleFactor}`;
        const f = await layoutFigures(p);
        checkFits(f, what);
        expect(!f.scrolled, `${what}: the screen scrolls`);
        // (At a ratio such as 1.25 the browser's own layout units are coarser than that.)
        if (Number.isInteger(size.deviceScaleFactor)) {
          expect(await rowsOnDevicePixels(p), `${what}: a row between device pixels`);
        }
        // The line under the screen grows with the window, for a projector: 14 px at least,
        // 20 px at 1080 px of height.
        const least = size.height >= 1080 ? 20 : 14;
        expect(f.statusFont >= least - 0.01 || f.statusOverflow <= 0 && f.width < 700,
               `${what}: the line under the screen in ${f.statusFont} px, under ${least}`);
      }
      await p.expect(mainMenuShown, 'main menu after the sizes');
    },
  },
  {
    name: 'the shade joins from row to row at pixel ratios of 1, 2, 3 and 4: no seams',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      // Each ratio a window width of its own, so that the layout waited for is its own.
      // (At a ratio such as 1.25 the browser's layout units are coarser than a device pixel,
      // and a row may end a pixel apart from the next: there Chromium leaves a dark pixel
      // row between some, about one in a hundred of the shade's.)
      const ratios = [1, 2, 3, 4];
      for (const [i, deviceScaleFactor] of ratios.entries()) {
        await p.tab.setViewport({ width: 1280 + 2 * i, height: 720, deviceScaleFactor });
        await fitted(p);
        const strip = await shadeStrip(p);
        expect(strip && strip.rows >= 5, `at ${deviceScaleFactor}: no column of shade on 5 rows (${JSON.stringify(strip)})`);
        // Whole device pixels inside the strip, less a CSS pixel at its top and bottom (a
        // screenshot's clip may round onto the black beyond): the seams looked for are
        // between its rows.
        const inner = (from, to, edge) => [(Math.ceil(from * deviceScaleFactor) + edge) / deviceScaleFactor,
                                           (Math.floor(to * deviceScaleFactor) - edge) / deviceScaleFactor];
        const [x, right] = inner(strip.left, strip.right, 0);
        const [y, bottom] = inner(strip.top, strip.bottom, deviceScaleFactor);
        // The cursor, under a cell of the frame, out of the picture.
        const hidden = await p.tab.addStyleTag({ content: '#cursor { visibility: hidden }' });
        const png = await p.tab.screenshot({ clip: { x, y, width: right - x, height: bottom - y }, encoding: 'base64' });
        await hidden.evaluate((e) => e.remove());
        const found = await p.tab.evaluate(seamRows, png);
        expect(found.contrast > 50, `at ${deviceScaleFactor}: the shade not drawn (${JSON.stringify(found)})`);
        expect(found.seams.length === 0,
               `at ${deviceScaleFactor}: ${found.seams.length} of ${found.height} pixel rows of the shade are seams ` +
               `(rows ${found.seams.slice(0, 12).join(', ')}; mean ${found.mean.toFixed(1)}, contrast ${found.contrast.toFixed(1)})`);
      }
      await p.expect(mainMenuShown, 'main menu after the ratios');
    },
  },
  {
    name: 'phone, landscape, its keyboard up: readable rows, the highlighted item scrolled into view, keys of 24 px',
    page: 'sortbench.html',
    device: { width: 844, height: 176 },
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.tap('↑');  // the highlight to the last item, Vége
      await p.expect((s) => s.rowHas(5, 'Fômenü') && s.waiting && !mainMenuShown(s), 'highlight on the last item');
      const f = await layoutFigures(p);
      checkFits(f, '844 x 176');
      expect(f.gridFont >= 11, `the screen's font ${f.gridFont} px`);
      expect(f.scrolled, 'the screen scrolls in its room');
      expect(inside(f.keys, f), `the keys ${show(f.keys)} outside the window`);
      const seen = await p.settled(() => {
        const item = document.querySelector('#screen [aria-current]');
        const screen = document.getElementById('screen').getBoundingClientRect();
        const box = item?.getBoundingClientRect();
        return item?.textContent === 'Vége' && box.top >= screen.top - 0.5 && box.bottom <= screen.bottom + 0.5 && item.textContent;
      });
      expect(seen === 'Vége', 'the highlighted item in view');
      await p.tap('↓');
      await p.expect((s) => s.rowHas(5, 'Fômenü') && mainMenuShown(s), 'highlight on the first item');
      await p.settled(() => {
        const item = document.querySelector('#screen [aria-current]');
        const screen = document.getElementById('screen').getBoundingClientRect();
        return item?.textContent === 'Paramétermegadás' && item.getBoundingClientRect().top >= screen.top - 0.5;
      });
    },
  },
  {
    name: 'phone, portrait, 360 px: every key one line of at least 24 x 24 px, with a spoken name',
    page: 'movecount.html',
    device: { width: 360, height: 640 },
    async run(p) {
      await p.expect((s) => firstReport(s) && s.waiting, 'first fixed report');
      await p.tap('Enter');
      await p.expect((s) => secondReport(s) && s.waiting, 'second fixed report');
      const f = await layoutFigures(p);
      checkFits(f, '360 x 640');
      const names = await p.tab.evaluate(() => [...document.querySelectorAll('#keys button')]
        .map((b) => b.getAttribute('aria-label') ?? b.textContent));
      expect(names.join() === 'Esc,F1,F2,F3,F4,F5,Backspace,F6,F7,F8,F9,F10,Fel,Enter,Shift,Ctrl,Alt,Ctrl-C,Balra,Le,Jobbra',
             `the keys' names: ${names.join()}`);
    },
  },
  {
    name: 'keyboard alone: F12 to the buttons and back, each reached with Tab and pressed, during a run and after it',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      const focus = () => p.tab.evaluate(() => {
        const e = document.activeElement;
        return { id: e.id, ring: getComputedStyle(e).outlineStyle, hint: document.getElementById('hint').textContent };
      });
      const focused = (id) => p.settled((want) => document.activeElement.id === want, id);
      await p.press('F12');
      await focused('full');
      let now = await focus();
      expect(now.ring === 'solid', `a focus ring on the button (${now.ring})`);
      expect(now.hint.startsWith('F12: vissza'), `the line under the screen: ${now.hint}`);
      await p.press('Tab');
      await focused('frame');
      await p.press('Enter');
      await p.settled(() => document.getElementById('frame').getAttribute('aria-pressed') === 'true');
      await p.press(' ');
      await p.settled(() => document.getElementById('frame').getAttribute('aria-pressed') === 'false');
      await p.expect(mainMenuShown, 'the main menu, untouched by the keys on the buttons');
      await p.press('F12');
      await focused('screen');
      now = await focus();
      expect(now.hint.includes('F12: a gombokhoz') || now.hint.endsWith('F12: gombok'), `the line under the screen: ${now.hint}`);
      await p.press('ArrowDown');
      await p.expect(secondItemShown, 'the program has the keys again');
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255, 'exit code 255');
      await focused('again');
      await p.press('Tab');
      await focused('full');
      await p.press('Tab');
      await focused('frame');
      await p.press(' ');
      await p.settled(() => document.getElementById('frame').getAttribute('aria-pressed') === 'true');
      await p.press('Shift+Tab', 'Shift+Tab');
      await focused('again');
      await p.press('Enter');
      await p.expect((s) => s.exitCode === null && mainMenuShown(s) && s.waiting, 'a new run');
      await focused('screen');
      await p.press('p');
      await p.expect(sizePromptShown, 'the new run has the keys');
    },
  },
  {
    name: 'forced colours alone: the highlighted item, the hot keys and the cursor stay visible',
    page: 'sortbench.html',
    browsers: ['chromium'],
    async run(p) {
      // Puppeteer's own emulation does not know this feature; the protocol's does.
      const session = await p.tab.createCDPSession();
      await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
      await p.expect(mainMenuShown, 'main menu');
      await p.settled(() => matchMedia('(forced-colors: active)').matches);
      const seen = await p.tab.evaluate(() => {
        const style = (e) => getComputedStyle(e);
        const item = document.querySelector('#screen [aria-current]');
        // The second item: its hot key, then the rest of it.
        const row = item.parentNode.nextElementSibling;
        const at = [...item.parentNode.children].indexOf(item);
        const [hot, rest] = [row.children[at], row.children[at + 1]];
        const cursor = document.getElementById('cursor');
        return { outline: style(item).outlineStyle, hot: style(hot).color, rest: style(rest).color,
                 cursor: style(cursor).backgroundColor, under: style(row).backgroundColor };
      });
      expect(seen.outline === 'solid', `the highlighted item's outline: ${seen.outline}`);
      expect(seen.hot !== seen.rest, `the hot key in ${seen.hot}, the rest of the item in ${seen.rest}`);
      expect(!/^rgba\(.*, 0\)$/.test(seen.cursor) && seen.cursor !== seen.under, `the cursor in ${seen.cursor}`);
    },
  },
  {
    name: 'screen reader: a listing is told by its place, first and last entries, with no turning bar',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.press('p');
      await p.expect(sizePromptShown, 'size prompt');
      await p.type('1000');
      await p.press('Enter', 'f', 'n');
      const said = await p.settled(() => {
        const text = document.getElementById('said').textContent;
        return text.includes('Utolsó: 1000:') && text;
      });
      expect(/^Föltöltés növekedve\n153 tétel, 848–1000\.\nElső: 848: \d+\.\nUtolsó: 1000: \d+\.$/.test(said),
             `the live region: ${JSON.stringify(said)}`);
      const name = await p.tab.evaluate(() => {
        const screen = document.getElementById('screen');
        return `${screen.getAttribute('role')} ${screen.getAttribute('aria-label')}; ${document.getElementById(screen.getAttribute('aria-describedby')).textContent}`;
      });
      expect(name.startsWith('application sortbench képernyője; Képernyőolvasóval') && name.includes('F12'),
             `the screen as assistive technology has it: ${name}`);
    },
  },
  {
    name: 'the start page at /, as text/html',
    page: '',
    async run(p) {
      const type = await p.tab.evaluate(() => document.contentType);
      const title = await p.tab.title();
      expect(type === 'text/html' && title.startsWith('Rendezés'), `/ came as ${type}, titled ${title}`);
    },
  },
  {
    name: 'keyboard alone in the lab: every control in turn with a ring, Enter on them, F12 out of the program and Tab back',
    page: 'lab.html',
    async run(p) {
      await labState(p, ['ready']);
      await p.press('Tab');
      await expectLabFocus(p, 'run');
      await p.press('Tab');
      await expectLabFocus(p, 'check');
      await p.press('Enter');
      await labState(p, ['checked']);
      for (const at of ['growth', 'download', 'open', 'shipped', 'class', 'editor', 'side', 'a', 'a']) {
        await p.press('Tab');
        await expectLabFocus(p, at);
      }
      for (const at of ['a', 'side', 'editor', 'class', 'shipped', 'open', 'download', 'growth', 'check', 'run']) {
        await p.press('Shift+Tab');
        await expectLabFocus(p, at);
      }
      await p.press('Enter');
      await labState(p, ['running']);
      await expectLabFocus(p, 'program>screen');
      await p.press('F12');
      await expectLabFocus(p, 'program>full');
      await p.press('Tab');
      await expectLabFocus(p, 'program>frame');
      await p.press('Tab');
      await expectLabFocus(p, 'a');
      await p.press('Shift+Tab');
      await expectLabFocus(p, 'program>frame');
      await p.press('F12');
      await expectLabFocus(p, 'program>screen');
      await p.press('Control+c');
      await labState(p, ['ended']);
      await expectLabFocus(p, 'program>again');
    },
  },
  axeJourney('index.html'),
  axeJourney('sortbench.html', [
    ['at the size prompt', async (p) => {
      await p.press('p');
      await p.expect(sizePromptShown, 'size prompt');
    }],
    ['in a listing', async (p) => {
      await p.type('1000');
      await p.press('Enter', 'f', 'n');
      await p.expect((s) => s.rowHas(1, 'Föltöltés növekedve') && s.cells(57, 23, 6) === ' 1000:', 'the listing');
    }],
    ['at the end', async (p) => {
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255, 'exit code 255');
    }],
  ], (p) => p.expect(mainMenuShown, 'main menu')),
  axeJourney('movecount.html', [
    ['at the second report', async (p) => {
      await p.press('Enter');
      await p.expect((s) => secondReport(s) && s.waiting, 'second fixed report');
    }],
    ['at the end', async (p) => {
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255, 'exit code 255');
    }],
  ], (p) => p.expect((s) => firstReport(s) && s.waiting, 'first fixed report')),
  axeJourney('single/sortbench.html', [], (p) => p.expect(mainMenuShown, 'main menu')),
  axeJourney('lab.html', [
    ['with the verdicts of a check', async (p) => {
      await p.tab.click('#check');
      await labState(p, ['checked', 'not-compiled']);
    }],
    ['with a compile error marked at its line', async (p) => {
      await p.tab.evaluate((text) => window.lab.setText(text), kNotCompiling);
      await p.tab.click('#check');
      await labState(p, ['not-compiled']);
      await p.tab.waitForSelector('.cm-lint-marker-error', { timeout: kPatience });
    }],
    ['with the error\'s words shown over its line', async (p) => {
      await p.tab.hover('.cm-lintRange-error');
      await p.tab.waitForSelector('.cm-tooltip-lint', { timeout: kPatience });
    }],
    ['with the list of the compiler\'s messages (Ctrl-Shift-M)', async (p) => {
      await p.tab.focus('.cm-content');
      await p.press('Control+Shift+KeyM');
      await p.tab.waitForSelector('.cm-panel-lint ul:focus', { timeout: kPatience });
    }],
    ['with the growth series\' table and charts (stopped after its first rows)', async (p) => {
      await p.tab.evaluate((text) => window.lab.setText(text), kShippedMethods);
      await p.tab.click('#growth');
      await p.tab.waitForFunction(() => document.getElementById('growth-table').textContent.split('\n').length > 3,
                                  { timeout: 4 * kPatience, polling: 20 });
      await p.press('Escape');
      await labState(p, ['growth-stopped']);
      await p.tab.waitForSelector('#growth-charts img', { timeout: kPatience });
    }],
    ['with a class\'s table', async (p) => {
      await dropFiles(p, [['anna.h', kNotCompiling], ['bela.h', '#pragma once\n']]);
      await labState(p, ['class-checked']);
    }],
    ['with the program running in its frame', async (p) => {
      await p.tab.evaluate((text) => window.lab.setText(text), kShippedMethods);
      await p.tab.click('#run');
      await labState(p, ['running']);
      await p.tab.waitForFunction(() => document.getElementById('program').contentWindow?.webConsole?.waitingForKey,
                                  { timeout: kPatience, polling: 20 });
    }],
    ['at the program\'s end', async (p) => {
      await p.press('Control+c');
      await labState(p, ['ended']);
    }],
  ], (p) => labState(p, ['ready'])),
];
