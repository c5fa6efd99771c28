// One program in a browser tab, read as a person sees it: the screen's rows from the DOM.
// Every wait is for a screen state, with a time limit; none is a fixed sleep.

export const kShade = '\u2592';
// Long enough for a machine whose cores are all busy with other work.
export const kPatience = 30_000;

// The screen as the DOM shows it: 25 rows of 80 glyphs, and each cell's attribute from
// its span's class (two hex digits a cell, as the program describes its own frame).
function readDom() {
  const rows = [...document.getElementById('screen').children].filter((e) => e.id !== 'cursor');
  const text = rows.map((row) => row.textContent);
  const attributes = rows.map((row) =>
    [...row.children].map((span) => span.className.slice(1).repeat(span.textContent.length)).join(''));
  const cursor = document.getElementById('cursor');
  // The cursor stands on the bottom of its cell, one cell wide.
  const cellHeight = rows[0].getBoundingClientRect().height;
  return { text, attributes, cursorLeft: cursor.offsetLeft, cursorTop: cursor.offsetTop,
           cursorColumn: Math.round(cursor.offsetLeft / cursor.offsetWidth) + 1,
           cursorRow: Math.round((cursor.offsetTop + cursor.offsetHeight) / cellHeight) };
}

// Run in the tab before the page's own scripts: keeps every row the program hands the page
// (its text and attribute bytes, before the page turns them into DOM), so a test can
// compare what the page displays with the frame the program made. The page's script takes
// an existing Module object for its own, and sets Module.webScreen on it; the row function
// is wrapped there. The program's own frame, as text: 25 rows of glyphs, then 25 rows of
// each cell's attribute in two hex digits.
function recordProgramFrames() {
  // Only a program's page: another (the start page) keeps its globals its own.
  if (!/(sortbench|movecount)\.html$/.test(location.pathname)) return;
  const text = Array.from({ length: 25 }, () => ' '.repeat(80));
  const attributes = Array.from({ length: 25 }, () => '07'.repeat(80));
  let screen;
  let drawn = false;
  window.Module = {};
  Object.defineProperty(window.Module, 'webScreen', {
    configurable: true,
    get: () => screen,
    set(value) {
      screen = value;
      const showRow = value.showRow;
      value.showRow = function (row, glyphs, bytes) {
        drawn = true;
        text[row - 1] = glyphs;
        attributes[row - 1] = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
        return showRow.call(this, row, glyphs, bytes);
      };
    },
  });
  window.programFrame = () => text.join('\n') + '\n' + attributes.join('\n');
  // Whether the program has drawn anything yet: a page built with its first frame shows
  // that frame before.
  window.programDrawn = () => drawn;
}

export class ProgramPage {
  // `device`, if given: { width, height } of a touch screen, such as a phone's.
  static async open(browser, url, device) {
    const tab = await browser.newPage();
    tab.setDefaultTimeout(4 * kPatience);
    const errors = [];
    tab.on('pageerror', (error) => errors.push(String(error)));
    if (device) await tab.setViewport({ ...device, isMobile: true, hasTouch: true });
    await tab.evaluateOnNewDocument(recordProgramFrames);
    // A held page's load never ends before its script is let through.
    await tab.goto(url, url.includes('/held/') ? { waitUntil: 'domcontentloaded' } : {});
    return new ProgramPage(tab, errors);
  }

  constructor(tab, errors) {
    this.tab = tab;
    this.errors = errors;
  }

  async close() {
    await this.tab.close();
  }

  // The DOM's screen and the program's own description of its last frame, read together.
  async snapshot() {
    return this.tab.evaluate(`(() => {
      const dom = (${readDom})();
      const own = window.programFrame().split('\\n');
      return { ...dom, own: { text: own.slice(0, 25), attributes: own.slice(25, 50) },
               drawn: window.programDrawn(),
               // Before the program's script has run there is no console yet.
               exitCode: window.webConsole?.exitCode, waiting: window.webConsole?.waitingForKey };
    })()`);
  }

  // The screen the page shows, whether or not a program runs yet: text and attributes.
  async shown() {
    return new Screen(await this.tab.evaluate(readDom));
  }

  // A held page's script ('js') or WebAssembly ('wasm') let through (tools/web_server).
  async release(kind) {
    const url = this.tab.url().replace(/\/held\/([^/]+)\/.*$/, `/release/$1/${kind}`);
    if ((await fetch(url)).status !== 204) throw new Error(`no release of ${kind} at ${url}`);
  }

  // Waits until `ready(screen)` holds on a screen the program has drawn, then checks that
  // what the page displays is the frame the program made. `screen` has row(n), cells(column, row, count), bright(column,
  // row), exitCode and waiting (the program waits for a key, with no deadline).
  async expect(ready, what, patience = kPatience) {
    const deadline = Date.now() + patience;
    let screen;
    for (;;) {
      screen = new Screen(await this.snapshot());
      if (ready(screen) && screen.drawn) break;
      if (Date.now() > deadline) throw new Error(`no ${what} within ${patience} ms:\n${screen}`);
      await this.tab.waitForFunction(() => true, { polling: 'raf' });
    }
    screen.checkMatchesProgram(what);
    if (this.errors.length > 0) throw new Error(`page errors: ${this.errors.join('; ')}`);
    return screen;
  }

  // Keys by their browser names ('ArrowDown', 'F1', 'Enter', 'a'), with modifiers
  // held as in 'Control+c' or 'Shift+F3'.
  async press(...keys) {
    for (const key of keys) {
      const parts = key.split('+');
      const main = parts.pop();
      for (const modifier of parts) await this.tab.keyboard.down(modifier);
      await this.tab.keyboard.press(main);
      for (const modifier of parts.reverse()) await this.tab.keyboard.up(modifier);
    }
  }

  // Taps the on-screen key labelled `label`, as a finger does.
  async tap(label) {
    const index = await this.tab.waitForFunction((text) => {
      const keys = [...document.querySelectorAll('#keys button')];
      const at = keys.findIndex((key) => key.textContent === text && key.offsetWidth > 0);
      return at >= 0 && at + 1;
    }, {}, label);
    await this.tapAt(`#keys button:nth-child(${await index.jsonValue()})`);
  }

  // A finger's tap in the middle of `selector`. Puppeteer's own tap gives Firefox touch
  // properties it refuses, so there the touch goes as a plain WebDriver BiDi action.
  async tapAt(selector) {
    if (this.tab.browser().protocol !== 'webDriverBiDi') return this.tab.tap(selector);
    const box = await (await this.tab.$(selector)).boundingBox();
    const [x, y] = [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
    await this.tab.mainFrame().browsingContext.performActions([{
      type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
      actions: [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 },
                { type: 'pointerUp', button: 0 }],
    }]);
  }

  // Waits until `ready()` holds in the page, and gives its value: for a layout's
  // figures, after the change that makes them.
  async settled(ready, ...args) {
    return (await this.tab.waitForFunction(ready, { polling: 'raf' }, ...args)).jsonValue();
  }

  async type(text) {
    await this.tab.keyboard.type(text);
  }

  // A key whose character the automation cannot type (it sends no keydown for them):
  // dispatched as the browser would, with the key set.
  // `init` adds such as code and ctrlKey.
  async dispatchKey(key, init = {}) {
    await this.tab.evaluate((k, more) => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: k, ...more, bubbles: true, cancelable: true }));
    }, key, init);
  }

  // Text pasted, as the browser's Paste command delivers it. (Firefox gives a script's
  // own DataTransfer no text, so the event carries the clipboard's contents itself.)
  // `repeat` times over, made in the page: a flood the protocol need not carry.
  async paste(text, repeat = 1) {
    await this.tab.evaluate((once, times) => {
      const t = once.repeat(times);
      const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: { getData: (type) => (type === 'text/plain' ? t : '') } });
      document.activeElement.dispatchEvent(event);
    }, text, repeat);
  }

  // The live region's text, for a screen reader.
  async said() {
    return this.tab.$eval('#said', (e) => e.textContent);
  }
}

export class Screen {
  constructor(snapshot) {
    Object.assign(this, snapshot);
  }
  row(n) {
    return this.text[n - 1] ?? '';
  }
  cells(column, row, count) {
    return this.row(row).slice(column - 1, column - 1 + count);
  }
  bright(column, row) {
    return (parseInt(this.attributes[row - 1].slice(2 * column - 2, 2 * column), 16) & 8) !== 0;
  }
  rowHas(row, text) {
    return this.row(row).includes(text);
  }
  blank() {
    return this.text.every((row) => row.trim() === '');
  }
  checkMatchesProgram(what) {
    for (let row = 1; row <= 25; ++row) {
      if (this.text[row - 1] !== this.own.text[row - 1] ||
          this.attributes[row - 1] !== this.own.attributes[row - 1]) {
        throw new Error(`${what}: row ${row} on the page differs from the program's frame:\n` +
                        `page:    '${this.text[row - 1]}' ${this.attributes[row - 1]}\n` +
                        `program: '${this.own.text[row - 1]}' ${this.own.attributes[row - 1]}`);
      }
    }
  }
  toString() {
    return this.text.map((row, i) => `${String(i + 1).padStart(2)}|${row}|`).join('\n');
  }
}
