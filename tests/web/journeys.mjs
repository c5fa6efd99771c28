// The pages themselves in a browser: layout, touch, keys left to the browser, paste, input
// methods, the screen reader's live region, full screen, the single file, a run started
// again. The journeys through the programs are tests/journeys, run by journey_files.mjs.
// Each test gets a fresh tab.
import { readFileSync } from 'node:fs';

import { screenNamed } from './journey_files.mjs';

// Every glyph the screen can show, from the console's own code page 437 table.
const kCp437Glyphs = [
  ...[...readFileSync(new URL('../../console/cp437.h', import.meta.url), 'utf8')
    .matchAll(/U'\\u([0-9A-Fa-f]{4})'/g)].map((m) => String.fromCodePoint(parseInt(m[1], 16))),
  ...Array.from({ length: 0x7F - 0x20 }, (_, i) => String.fromCodePoint(0x20 + i)),
];

// The screens as the journeys of tests/journeys expect them.
const kMainMenus = ['main menu', 'main menu, second item highlighted', 'main menu, third item highlighted']
  .map(screenNamed);
const mainMenuShown = (s, highlighted = 1) => kMainMenus[highlighted - 1](s);
const fillMenuShown = screenNamed('fill menu');
const fillMenuAfterAListing = screenNamed('fill menu after a listing');
const sortMenuShown = screenNamed('sort menu');
const sizePromptShown = screenNamed('size prompt');
const leavingScreenShown = screenNamed('leaving screen');
const barTurning = (s) => '|/-\\'.includes(s.cells(40, 24, 1)) && s.cells(40, 24, 1) !== '';
const listingTitled = (title) => (s) => s.rowHas(1, title) && barTurning(s);

function expectEqual(actual, expected, what) {
  if (actual !== expected) throw new Error(`${what}: expected ${expected}, got ${actual}`);
}

// --- movecount screens -------------------------------------------------------------

const padded = (text) => text.padEnd(80);
const firstReport = screenNamed('first report');
const secondReport = screenNamed('second report');
const randomReportShown = (s) =>
  s.row(1).startsWith('Random ') && s.row(8) === padded('   - " -  maximum: 2797');


// --- the page around the screen ----------------------------------------------------

const kPhone = { width: 390, height: 844 };
const kPhoneLandscape = { width: 844, height: 390 };

// The page's layout, read once it has been made for the window it is in.
async function layoutOf(p) {
  const size = await p.settled(() => document.documentElement.dataset.fit === innerWidth + 'x' + innerHeight &&
    innerWidth + 'x' + innerHeight);
  return p.tab.evaluate((fit) => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const status = document.getElementById('status');
    return { fit, screen: box('screen'), keys: box('keys'), status: box('status'),
             statusOverflow: status.scrollWidth - status.clientWidth,
             keyCount: document.querySelectorAll('#keys button').length,
             focus: document.activeElement.id, width: innerWidth, height: innerHeight,
             // One line's height, as the layout sets it for the window (24 px up to 756 px high).
             statusLine: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--status')),
             statusGap: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--status-gap')) };
  }, size);
}

// Everything in the window, side by side or one under the other, and nothing over another.
function checkTouchLayout(layout, what) {
  const { screen, keys, status } = layout;
  const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= layout.width + 0.5 && b.bottom <= layout.height + 0.5;
  const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
  expectEqual(layout.keyCount, 21, `${what}: on-screen keys`);
  for (const [name, b] of Object.entries({ screen, keys, status })) {
    expectEqual(inside(b), true, `${what}: the ${name} inside the window (${JSON.stringify(b)})`);
  }
  expectEqual(apart(screen, keys) && apart(screen, status) && apart(keys, status), true,
              `${what}: screen, keys and status line apart`);
  expectEqual(layout.statusOverflow <= 0 && status.height <= layout.statusLine, true, `${what}: the status line on one line`);
}

const selectedItem = (p) => p.tab.evaluate(() => {
  const marked = document.querySelectorAll('#screen [aria-current]');
  return marked.length === 1 ? marked[0].textContent : `${marked.length} marked`;
});

// A page of its own under the test server's /held/: its script and WebAssembly wait to
// be let through (p.release), so a test sees the page before its program runs.
const heldPage = (page) => ({
  get page() {
    return `held/${Math.random().toString(36).slice(2)}/${page}`;
  },
});

// The screen's rows, cursor and live region as they stand, and every change made to them
// from now on (window.screenChanges), with each cell's colours as the browser paints them.
const watchScreen = (p) => p.tab.evaluate(() => {
  const screen = document.getElementById('screen');
  const said = document.getElementById('said');
  window.screenChanges = [];
  const observer = new MutationObserver((records) => window.screenChanges.push(...records.map(
    (r) => `${r.type} of ${r.target.nodeName}${r.target.id ? '#' + r.target.id : ''}`)));
  for (const part of [...screen.children, said]) {
    observer.observe(part, { subtree: true, childList: true, characterData: true, attributes: true });
  }
  const colours = [...screen.querySelectorAll('span')].map((span) =>
    `${getComputedStyle(span).color} on ${getComputedStyle(span).backgroundColor}`);
  return { html: screen.innerHTML, colours, said: said.textContent };
});

// Once the program has drawn its first screen over the one the page was built with, the
// page is unchanged: the same DOM, the same colours, and nothing changed or said meanwhile.
async function expectBuiltScreenKept(p, before) {
  const after = await watchScreen(p);
  expectEqual(after.html, before.html, 'the screen\'s DOM once the program has drawn it');
  expectEqual(after.colours.join(), before.colours.join(), 'the colours once the program has drawn the screen');
  expectEqual((await p.tab.evaluate(() => window.screenChanges)).join(), '', 'changes to the screen and the live region');
}

export const journeys = [
  {
    name: 'sortbench: the page shows the first frame before the program runs, and the program changes nothing of it',
    ...heldPage('sortbench.html'),
    async run(p) {
      const early = await p.shown();
      expectEqual(mainMenuShown(early), true, `the main menu before any script:\n${early}`);
      expectEqual(await p.tab.evaluate(() => getComputedStyle(document.getElementById('screen')).display), 'block',
                  'the screen laid out and shown');
      await p.release('js');
      await p.settled(() => window.webConsole !== undefined);
      const before = await watchScreen(p);
      expectEqual(before.said, 'Fômenü\nParamétermegadás\nFeltöltés\nRendezési módszer\nVége\nKiválasztva: Paramétermegadás',
                  'the live region, before the program runs');
      await p.release('wasm');
      await p.expect((s) => mainMenuShown(s) && s.waiting, 'the program\'s main menu');
      await expectBuiltScreenKept(p, before);
      expectEqual(await selectedItem(p), 'Paramétermegadás', 'the highlighted item marked');
    },
  },
  {
    name: 'movecount: the page shows the first report before the program runs, the same as the program\'s',
    ...heldPage('movecount.html'),
    async run(p) {
      const early = await p.shown();
      expectEqual(firstReport(early), true, `the first report before any script:\n${early}`);
      await p.release('js');
      await p.settled(() => window.webConsole !== undefined);
      const before = await watchScreen(p);
      await p.release('wasm');
      await p.expect((s) => firstReport(s) && s.waiting, 'the program\'s first report');
      await expectBuiltScreenKept(p, before);
    },
  },
  {
    // Safari before 18.2, for one, has no Uint8Array.fromBase64: the page decodes the font
    // itself, and the screen is as exact.
    name: 'sortbench: without Uint8Array.fromBase64 the page\'s font is made all the same',
    page: 'sortbench.html',
    async run(p) {
      await p.tab.evaluateOnNewDocument(() => { delete Uint8Array.fromBase64; });
      await p.tab.reload();
      await p.expect((s) => mainMenuShown(s) && s.waiting, 'the main menu');
      // The font loads in a task of its own and the grid is fitted after it: both waited for.
      await p.settled(() => webFont.status === 'loaded' && !!document.documentElement.dataset.fit);
      const decoder = await p.tab.evaluate(() => typeof Uint8Array.fromBase64);
      expectEqual(decoder, 'undefined', 'no decoder in the browser');
    },
  },
  {
    name: 'sortbench: keys typed and text pasted before the program runs reach it in order',
    ...heldPage('sortbench.html'),
    async run(p) {
      // Before the script: kept by the page's head.
      await p.press('p');
      await p.paste('1');
      await p.press('2');
      await p.release('js');
      await p.settled(() => window.webConsole !== undefined);
      // Before the WebAssembly: kept by the script.
      await p.press('3', 'Backspace');
      await p.paste('4');
      await p.release('wasm');
      await p.expect((s) => s.cells(42, 12, 4) === '124 ' && s.waiting, 'the size entry typed as keyed');
      await p.press('Enter');
      await p.expect((s) => s.rowHas(5, 'Fômenü') && s.waiting, 'main menu after the size');
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255, 'exit code 255');
    },
  },
  {
    name: 'sortbench: keys the program takes have their browser default prevented, others not',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      const cases = [
        // At the main menu these choose nothing: K, G, O, ?, Tab and Shift-F11's code.
        // Plain F11 is the browser's full screen.
        { key: 'ArrowLeft', taken: true }, { key: 'Home', taken: true },
        { key: 'End', taken: true }, { key: 'F5', taken: true }, { key: 'F11', taken: false },
        { key: 'F11', shiftKey: true, taken: true },
        { key: 'Tab', taken: true }, { key: 'Shift', taken: false },
        { key: 'Control', taken: false }, { key: 'w', metaKey: true, taken: false },
        { key: 'Dead', taken: false }, { key: '€', taken: false },
      ];
      const prevented = await p.tab.evaluate((list) => list.map((c) =>
        !window.dispatchEvent(new KeyboardEvent('keydown', { ...c, bubbles: true, cancelable: true }))),
      cases);
      cases.forEach((c, i) => expectEqual(prevented[i], c.taken, `default prevented for ${c.key}`));
      await p.expect(mainMenuShown, 'main menu unchanged');
    },
  },
  {
    name: 'sortbench: Ctrl-C writes ^C and ends with 255; Enter starts it again wherever the focus is',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255 && s.text.some((row) => row.includes('^C')), '^C and exit code 255');
      const status = await p.tab.$eval('#status', (e) => e.textContent);
      if (!status.includes('kilépési kód: 255')) throw new Error(`status line: ${status}`);
      await p.press('Enter');  // the button to start again has the focus
      await p.expect((s) => s.exitCode === null && mainMenuShown(s), 'main menu of a new run');
      await p.press('v');
      await p.expect((s) => s.exitCode === 0, 'the second run ends with 0');
      // A click on the screen takes the focus from the button; Enter still starts anew.
      await p.tab.click('#screen');
      await p.press('Enter');
      await p.expect((s) => s.exitCode === null && mainMenuShown(s), 'main menu of a third run');
    },
  },
  {
    name: 'page: whole-pixel cells at any window size, every code page 437 glyph one cell wide',
    page: 'sortbench.html',
    async run(p) {
      for (const [width, height] of [[1000, 700], [1366, 768], [700, 500], [1920, 1080], [390, 700]]) {
        await p.tab.setViewport({ width, height });
        await p.expect(mainMenuShown, `main menu at ${width} x ${height}`);
        await p.settled((size) => document.documentElement.dataset.fit === size, `${width}x${height}`);
        const layout = await p.tab.evaluate((glyphs) => {
          const screen = document.getElementById('screen');
          const rows = [...screen.children].filter((e) => e.id !== 'cursor');
          const text = document.createRange();
          text.selectNodeContents(rows[4]);
          const probe = document.createElement('span');
          probe.style.position = 'absolute';
          screen.appendChild(probe);
          const glyphWidths = glyphs.map((glyph) => {
            probe.textContent = glyph;
            return probe.getBoundingClientRect().width;
          });
          probe.remove();
          const box = screen.getBoundingClientRect();
          const status = document.getElementById('status');
          return { cellHeight: rows[0].getBoundingClientRect().height, glyphWidths,
                   rowWidth: text.getBoundingClientRect().width, screenWidth: box.width,
                   screenBottom: box.bottom, windowHeight: window.innerHeight,
                   statusOverflow: status.scrollWidth - status.clientWidth,
                   statusBottom: status.getBoundingClientRect().bottom,
                   statusHeight: status.getBoundingClientRect().height,
                   statusLine: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--status')),
             statusGap: parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--status-gap')) };
        }, kCp437Glyphs);
        expectEqual(layout.statusOverflow <= 0, true, `the status line fits in its width (${layout.statusOverflow} px over)`);
        expectEqual(layout.statusHeight <= layout.statusLine, true, `the status line is one line (${layout.statusHeight} px)`);
        expectEqual(layout.statusBottom <= layout.windowHeight, true, 'the status line is in the window');
        const cellWidth = layout.screenWidth / 80;
        expectEqual(Number.isInteger(layout.cellHeight), true, `row height ${layout.cellHeight} whole`);
        expectEqual(Number.isInteger(cellWidth), true, `cell width ${cellWidth} whole`);
        expectEqual(layout.rowWidth, layout.screenWidth, 'a row of 80 glyphs fills the screen');
        expectEqual(layout.screenBottom <= layout.windowHeight, true, 'the screen fits the window');
        layout.glyphWidths.forEach((glyphWidth, i) => {
          if (Math.abs(glyphWidth - cellWidth) > 0.01) {
            throw new Error(`'${kCp437Glyphs[i]}' is ${glyphWidth} px wide, the cell ${cellWidth} px`);
          }
        });
      }
    },
  },
  {
    name: 'phone, portrait, taps only: sortbench from the main menu to a fill listing and a sort run',
    page: 'sortbench.html',
    device: kPhone,
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.tap('↓');  // the bar appears at once on a touch screen
      await p.expect((s) => mainMenuShown(s, 2), 'highlight on the second item');
      const layout = await layoutOf(p);
      checkTouchLayout(layout, 'portrait');
      expectEqual(Math.abs(layout.screen.width - kPhone.width) < 1, true, `the screen ${layout.screen.width} px as wide as the phone`);
      expectEqual(layout.keys.top >= layout.screen.bottom - 0.5, true, 'the keys under the screen');
      // A tap on the screen is for the system keyboard; the keys leave the focus with it.
      await p.tapAt('#screen');
      await p.settled(() => document.activeElement.id === 'typing');
      await p.tap('Enter');
      await p.expect(fillMenuShown, 'fill menu');
      await p.tap('Enter');
      await p.expect(listingTitled('Föltöltés növekedve'), 'ascending fill listing');
      await p.tap('Enter');
      await p.expect(fillMenuAfterAListing, 'fill menu after the listing');
      await p.tap('Shift');
      await p.tap('F3');  // Shift-F3, 86: "V", as from the keyboard
      await p.expect(leavingScreenShown, 'leaving screen from Shift-F3');
      await p.expect(mainMenuShown, 'main menu again');
      await p.tap('↓');
      await p.tap('↓');
      await p.expect((s) => mainMenuShown(s, 3), 'highlight on the third item');
      await p.tap('Enter');
      await p.expect(sortMenuShown, 'sort menu');
      await p.tap('Enter');
      await p.expect((s) => listingTitled('Egyszerü cserés')(s) && s.text.some((row) => row.includes('századmásodperc.')),
                     'timed run listing');
      expectEqual((await layoutOf(p)).focus, 'typing', 'the focus stays on the typing box');
      await p.tap('Ctrl-C');
      await p.expect((s) => s.exitCode === 255 && s.text.some((row) => row.includes('^C')), '^C and exit code 255');
      await p.tap('Enter');
      await p.expect((s) => s.exitCode === null && mainMenuShown(s), 'main menu of a new run');
    },
  },
  {
    name: 'phone, landscape, taps only: movecount to a listing of a run\'s input, Ctrl-C ends with 255',
    page: 'movecount.html',
    device: kPhoneLandscape,
    async run(p) {
      await p.expect((s) => firstReport(s) && s.waiting, 'first fixed report');
      await p.tap('Enter');
      const layout = await layoutOf(p);
      checkTouchLayout(layout, 'landscape');
      expectEqual(layout.screen.width / 80 >= 8, true, `a cell ${layout.screen.width / 80} px wide`);
      expectEqual(layout.keys.left >= layout.screen.right - 0.5, true, 'the keys beside the screen');
      await p.expect((s) => secondReport(s) && s.waiting, 'second fixed report');
      await p.tap('Enter');
      await p.expect(randomReportShown, 'the random series');
      await p.tap('↓');
      const paused = await p.expect((s) => randomReportShown(s) && /^( +\d+){20} *$/.test(s.row(13)) && s.waiting,
                                    'input listing waiting for a line');
      const values = paused.text.slice(8, 13).join(' ').trim().split(/\s+/).map(Number);
      expectEqual(values.sort((a, b) => a - b).join(), [...Array(100).keys()].join(), 'the input is a shuffle of 0..99');
      await p.tap('Enter');
      await p.expect((s) => randomReportShown(s) && s.row(1) !== paused.row(1), 'the series goes on');
      await p.tap('Ctrl-C');
      await p.expect((s) => s.exitCode === 255 && s.text.some((row) => row.includes('^C')), '^C and exit code 255');
    },
  },
  {
    name: 'keyboard layouts: a Cyrillic Ctrl-A clears the size entry, its Ctrl-C ends with 255',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.press('p');
      await p.expect(sizePromptShown, 'size prompt');
      await p.type('12');
      await p.expect((s) => s.cells(42, 12, 3) === '12 ', 'the entry echoed');
      await p.dispatchKey('ф', { code: 'KeyA', ctrlKey: true });
      await p.expect((s) => s.cells(42, 12, 3) === '   ' && s.waiting, 'the entry cleared by Ctrl-A');
      await p.dispatchKey('с', { code: 'KeyC', ctrlKey: true });
      await p.expect((s) => s.exitCode === 255 && s.text.some((row) => row.includes('^C')), '^C and exit code 255');
    },
  },
  {
    name: 'paste and input methods: typed as keys in code page 437, up to what the line takes',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.press('p');
      await p.expect(sizePromptShown, 'size prompt');
      // An input method's word: nothing while it composes, then its characters.
      await p.tab.evaluate(() => {
        const box = document.getElementById('typing');
        box.focus();
        box.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
        box.value = '1€0';
        box.dispatchEvent(new InputEvent('input', { data: '1€0', isComposing: true, inputType: 'insertCompositionText' }));
      });
      await p.expect((s) => s.cells(42, 12, 3) === '   ' && s.waiting, 'nothing typed while composing');
      await p.tab.evaluate(() => {
        const box = document.getElementById('typing');
        box.dispatchEvent(new CompositionEvent('compositionend', { data: '1€0' }));
      });
      await p.expect((s) => s.cells(42, 12, 3) === '10 ', 'the composed word typed');
      // A pasted line end is Enter.
      await p.paste('00\r\n');
      await p.expect(mainMenuShown, 'main menu after the size');
      await p.press('f');
      await p.expect(fillMenuShown, 'fill menu');
      await p.press('n');
      await p.expect((s) => listingTitled('Föltöltés növekedve')(s) && s.cells(57, 23, 6) === ' 1000:',
                     'a listing of the 1000 entries the paste set');
      await p.press(' ');
      await p.expect(fillMenuAfterAListing, 'fill menu after the listing');
      await p.press('v');
      await p.expect(mainMenuShown, 'main menu again');
      await p.press('p');
      await p.expect(sizePromptShown, 'size prompt');
      // 202 characters, the euro sign outside code page 437: the line holds 126.
      await p.paste('ab€' + '9'.repeat(200));
      const long = await p.expect((s) => s.text.join('').includes('ab' + '9'.repeat(124)) && s.waiting, 'the paste echoed');
      expectEqual(long.text.join('').split('9').length - 1, 124, 'nines on the screen');
      // Ten megabytes more: the page looks at the first few hundred characters only.
      await p.paste('9', 10_000_000);
      await p.press('Backspace');
      const after = await p.expect((s) => s.text.join('').split('9').length - 1 === 123 && s.waiting,
                                   'a Backspace after the flood');
      expectEqual(after.text.join('').includes('ab' + '9'.repeat(123)), true, 'the line as before, one shorter');
    },
  },
  {
    name: 'screen reader: the live region tells each new screen and the highlighted item, not the bar',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      let said = await p.settled(() => document.getElementById('said').textContent.endsWith('Kiválasztva: Paramétermegadás') &&
                                 document.getElementById('said').textContent);
      expectEqual(said, 'Fômenü\nParamétermegadás\nFeltöltés\nRendezési módszer\nVége\nKiválasztva: Paramétermegadás', 'the main menu said');
      expectEqual(await selectedItem(p), 'Paramétermegadás', 'the highlighted item marked');
      await p.press('ArrowDown');
      await p.expect((s) => mainMenuShown(s, 2), 'highlight on the second item');
      said = await p.settled(() => document.getElementById('said').textContent.includes('Feltöltés\n') === false &&
                             document.getElementById('said').textContent);
      expectEqual(said, 'Kiválasztva: Feltöltés', 'the menu change said');
      expectEqual(await selectedItem(p), 'Feltöltés', 'the highlighted item marked');
      // The optional outline: drawn over the cells, which stay the program's.
      await p.tab.click('#frame');
      await p.settled(() => document.getElementById('frame').getAttribute('aria-pressed') === 'true');
      const outline = await p.tab.$eval('#screen [aria-current]', (e) => getComputedStyle(e).outlineStyle);
      expectEqual(outline, 'solid', 'the outline around the highlighted item');
      await p.expect((s) => mainMenuShown(s, 2), 'the screen unchanged by the outline');
      await p.press('f');
      await p.expect(fillMenuShown, 'fill menu');
      said = await p.settled(() => document.getElementById('said').textContent.includes('Föltöltések') &&
                             document.getElementById('said').textContent);
      expectEqual(said.endsWith('Vége\nKiválasztva: Növekedôen'), true, `the fill menu said: ${said}`);
      // The help box's bar turns; the region keeps what it said of the box.
      await p.press('F1');
      const first = await p.expect((s) => barTurning(s), 'help box');
      said = await p.settled(() => document.getElementById('said').textContent.includes('7') && document.getElementById('said').textContent);
      await p.expect((s) => barTurning(s) && s.cells(40, 24, 1) !== first.cells(40, 24, 1), 'the bar turned');
      const second = await p.expect((s) => barTurning(s), 'the bar');
      await p.expect((s) => barTurning(s) && s.cells(40, 24, 1) !== second.cells(40, 24, 1), 'the bar turned again');
      expectEqual(await p.said(), said, 'the region while the bar turns');
    },
  },
  {
    name: 'full screen: one button, and the grid refits to the whole display',
    page: 'sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      const before = await layoutOf(p);
      // The button follows fullscreenchange, which the browser fires after it has set
      // fullscreenElement: both are waited for before anything is read.
      const pressedWith = (full) => (document.fullscreenElement !== null) === full &&
        document.getElementById('full').getAttribute('aria-pressed') === String(full);
      await p.tab.click('#full');
      await p.settled(pressedWith, true);
      const full = await layoutOf(p);
      // The largest whole-pixel cell whose 25 rows (each rounded up) and the line under them
      // fit the display.
      const room = full.height - full.status.height - full.statusGap;
      let cell = Math.floor(full.width / 80);
      while (25 * Math.ceil((cell / (1233 / 2048)) * 1.17 - 1e-9) > room) --cell;
      expectEqual(full.screen.width, cell * 80, `the screen at ${full.width} x ${full.height}`);
      await p.tab.click('#full');
      await p.settled(pressedWith, false);
      expectEqual((await layoutOf(p)).screen.width, before.screen.width, 'the screen back in the window');
      await p.expect(mainMenuShown, 'main menu');
    },
  },
  {
    name: 'sortbench from a server that sends the WebAssembly untyped: main menu, Ctrl-C ends with 255',
    page: 'untyped/sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255, 'exit code 255');
    },
  },
  {
    name: 'sortbench single file from disk: main menu, Ctrl-C ends with 255',
    page: 'single/sortbench.html',
    async run(p) {
      await p.expect(mainMenuShown, 'main menu');
      await p.press('Control+c');
      await p.expect((s) => s.exitCode === 255 && s.text.some((row) => row.includes('^C')), '^C and exit code 255');
    },
  },
];
