// The page around a program: the 80 x 25 grid, the keyboard, the line under the screen.
// Included in the generated script (--pre-js), so a single-file page carries it too.
(function () {
  'use strict';
  const kColumns = 80;
  const kRows = 25;
  // The VGA text palette, by the attribute's 4-bit colour numbers.
  const kPalette = ['#000', '#00a', '#0a0', '#0aa', '#a00', '#a0a', '#a50', '#aaa',
                    '#555', '#55f', '#5f5', '#5ff', '#f55', '#f5f', '#ff5', '#fff'];
  // The PC's keyboard buffer: a paste types no more keys than it holds.
  const kTypeAhead = 256;

  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  // The layout is the page's own (web/page_layout.js), made before this script came.
  const layout = webLayout;
  const rows = [];
  let cursor = byId('cursor');
  const styledAttributes = new Set();
  const attributeStyle = document.createElement('style');
  document.head.appendChild(attributeStyle);

  // Only the attributes a program uses get a rule, made the first time one is shown.
  function attributeClass(attribute) {
    const name = 'a' + attribute.toString(16).padStart(2, '0');
    if (!styledAttributes.has(attribute)) {
      styledAttributes.add(attribute);
      attributeStyle.sheet.insertRule('.' + name + '{color:' + kPalette[attribute & 15] +
                                      ';background:' + kPalette[(attribute >> 4) & 7] + '}');
    }
    return name;
  }

  // A page built with its program's first frame has the rows and the cursor already: they
  // are taken as they are, and the program, drawing the same frame, changes nothing.
  function takeGrid() {
    if (cursor === null) {
      for (let row = 0; row < kRows; ++row) screen.appendChild(document.createElement('div'));
      cursor = document.createElement('div');
      cursor.id = 'cursor';
      cursor.setAttribute('style', '--x:1;--y:1');
      screen.appendChild(cursor);
    }
    rows.push(...[...screen.children].slice(0, kRows));
  }

  // The same spans, one by one, as a row already has.
  const sameSpans = (row, spans) => row.children.length === spans.length &&
    spans.every((span, i) => span.tagName === row.children[i].tagName &&
                             span.className === row.children[i].className &&
                             span.textContent === row.children[i].textContent);

  // The shade glyph's cells are painted by the style sheet with a pattern that runs on from
  // row to row (the glyph's own, scaled, would break between rows): a run of them is a <b>.
  const kShade = '\u2592';
  const runOf = (text, attributes, column) => attributes[column] * 2 + (text[column] === kShade ? 1 : 0);

  Module.webScreen = {
    rows,
    // One span per run of one attribute, a run of shade a <b> of its own. Every glyph of
    // code page 437 is one UTF-16 unit, so text indices are columns.
    showRow(row, text, attributes) {
      const spans = [];
      let start = 0;
      for (let column = 1; column <= kColumns; ++column) {
        if (column === kColumns || runOf(text, attributes, column) !== runOf(text, attributes, start)) {
          const span = document.createElement(text[start] === kShade ? 'b' : 'span');
          span.className = attributeClass(attributes[start]);
          span.textContent = text.slice(start, column);
          spans.push(span);
          start = column;
        }
      }
      if (sameSpans(rows[row - 1], spans)) return;
      rows[row - 1].replaceChildren(...spans);
      Module.webSpeech.changed(row, text, attributes);
    },
    // The cursor's cell, from which the page's style sheet places it.
    moveCursor(column, row) {
      const at = '--x:' + column + ';--y:' + row;
      if (cursor.getAttribute('style') !== at) cursor.setAttribute('style', at);
    },
    // A screen taller than its room (a phone's keyboard up) scrolls to show `row` whole.
    show(row) {
      if (screen.scrollHeight <= screen.clientHeight) return;
      const height = screen.scrollHeight / kRows;
      const top = (row - 1) * height;
      if (top < screen.scrollTop) screen.scrollTop = top;
      else if (top + height > screen.scrollTop + screen.clientHeight) screen.scrollTop = top + height - screen.clientHeight;
    },
    cursorRow: () => Number(/--y:(\d+)/.exec(cursor.getAttribute('style'))[1]),
    // Row `row` (1-based) as shown: its text, and the attribute of each cell.
    read(row) {
      const attributes = [];
      for (const span of rows[row - 1].children) {
        const attribute = parseInt(span.className.slice(1), 16);
        attributes.push(...Array(span.textContent.length).fill(attribute));
      }
      return [rows[row - 1].textContent, attributes];
    },
  };

  // Keys go straight into the program's own queue (web_key); a waiting program is woken
  // by the first. Those that come before the program runs wait in order in `early` (the
  // page's head began the list) and go to it at its first wait.
  const early = webEarly.keys;
  let sleeper = null;
  let timer = null;
  let waitingForKey = false;
  function wake() {
    if (sleeper === null) return;
    const wakeUp = sleeper;
    sleeper = null;
    waitingForKey = false;
    clearTimeout(timer);
    wakeUp();
  }

  // A key by KeyboardEvent's key and code, and the modifiers Shift 1, Alt 2, Ctrl 4,
  // Meta 8, as the physical keyboard, the on-screen keys and typed text all send it.
  // True if the program takes it. Once the program has ended, Enter starts it again.
  let keyNames = 0;
  let running = true;
  function sendKey(key, code, modifiers) {
    if (!running) {
      if (key !== 'Enter') return false;
      restart();
      return true;
    }
    modifiers |= Module.webTouch.held();
    if (!runtimeInitialized) {
      if (early.length >= kTypeAhead) return false;
      early.push([key, code, modifiers]);
      Module.webTouch.release();
      return webEarly.taken(key, modifiers);
    }
    if (!toProgram(key, code, modifiers)) return false;
    Module.webTouch.release();
    wake();
    return true;
  }

  function toProgram(key, code, modifiers) {
    if (keyNames === 0) keyNames = _malloc(96);
    stringToUTF8(key, keyNames, 64);
    stringToUTF8(code, keyNames + 64, 32);
    return _web_key(keyNames, keyNames + 64, modifiers);
  }

  // The keys that came before the program ran, in the order they came: true if it took
  // any. Text pasted before this script ran is typed now, into the same list.
  function deliverEarly() {
    let taken = false;
    for (const [key, code, modifiers] of early.splice(0)) {
      taken = (code === undefined ? typeText(key) : toProgram(key, code, modifiers)) || taken;
    }
    return taken;
  }

  // The way out of the screen, for a keyboard alone: F12, a key no program of these reads
  // (its PC codes, 134 and with Shift, Ctrl or Alt 136 to 140, choose nothing), takes the
  // focus to the buttons under the screen, and back. While a button has it, the keys are
  // the browser's (Tab, Enter, Space), and the line under the screen says how to return.
  const kWayOut = 'F12';
  const status = byId('status');
  // The screen, or the hidden box the system keyboard types into: where keys are the program's.
  const onScreen = () => {
    const focused = document.activeElement;
    return focused === null || focused === document.body || focused === screen || focused.id === 'typing';
  };
  function toggleFocus() {
    if (!onScreen()) return screen.focus({ preventScroll: true });
    const button = [...status.querySelectorAll('button')].find((b) => !b.hidden);
    if (button) button.focus();
  }
  const kOffScreen = ['F12: vissza a programhoz; Tab: a következő gomb; Enter vagy szóköz: megnyomja.',
                      'F12: vissza a programhoz'];
  // Only a focus the keyboard moved: a click's must not change the line (and move the
  // button) between the press and the release.
  // (A browser without :focus-visible, Safari before 15.4, counts every focus.)
  const byKeyboard = (element) => !CSS.supports('selector(:focus-visible)') || element.matches(':focus-visible');
  function focusMoved() {
    if (!running) return;
    const away = !onScreen() && byKeyboard(document.activeElement);
    layout.status(away ? kOffScreen : null);
  }
  document.addEventListener('focusin', focusMoved);
  // A click on a button leaves the focus where it was (the screen): the keys typed next
  // are the program's, as before the click.
  status.addEventListener('mousedown', (event) => event.target.closest('button') && event.preventDefault());
  document.addEventListener('focusout', () => setTimeout(focusMoved));

  function onKeyDown(event) {
    if (event.isComposing) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.ctrlKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    if (event.key === kWayOut && modifiers === 0) {
      event.preventDefault();
      return toggleFocus();
    }
    if (!onScreen()) return;
    if (sendKey(event.key, event.code, modifiers)) {
      event.preventDefault();
    }
  }

  // Typed or pasted text, one key a character; a line end is Enter, as a terminal sends it.
  // Only the start of a huge paste is looked at (a character is at most two units, and a
  // line end two characters). True if the program took any.
  function typeText(text) {
    const start = text.slice(0, 4 * kTypeAhead).replace(/\r\n?/g, '\n');
    let taken = false;
    for (const character of [...start].slice(0, kTypeAhead)) {
      taken = sendKey(character === '\n' ? 'Enter' : character, '', 0) || taken;
    }
    return taken;
  }

  // The highlighted item's row, or else the cursor's, in view (a screen that scrolls).
  const showCurrentRow = () => Module.webScreen.show(Module.webSpeech.itemRow() ?? Module.webScreen.cursorRow());
  // After the layout's own refit (its listener came first): a keyboard coming up.
  addEventListener('resize', showCurrentRow);

  Module.webKeys = {
    send: sendKey,
    type: typeText,
    wait(timeoutMs, wakeUp) {
      if (early.length > 0 && deliverEarly()) return wakeUp();
      Module.webSpeech.settled();
      showCurrentRow();
      sleeper = wakeUp;
      waitingForKey = timeoutMs < 0;
      // No timer at all without a deadline: a program waiting for a key costs nothing.
      if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
    },
  };

  const again = byId('again');
  let exitCode = null;
  Module.webPage = {
    ended(code) {
      running = false;
      exitCode = code;
      again.hidden = false;
      layout.status(['A program véget ért, kilépési kód: ' + code + '. Enter: újraindítás.', 'Kilépési kód: ' + code]);
      again.focus();
    },
  };

  function restart() {
    // The focus leaves the button before it hides, for the screen, whose keys are the program's.
    screen.focus({ preventScroll: true });
    again.hidden = true;
    exitCode = null;
    running = true;
    layout.status(null);
    _main(0, 0);
  }

  // The whole display, for a teacher's projector. In Chromium, Esc stays the program's
  // there (held down it leaves); other browsers leave full screen with it.
  const full = byId('full');
  full.hidden = !document.fullscreenEnabled;
  full.onclick = () => {
    if (document.fullscreenElement) return document.exitFullscreen();
    const lockEsc = () => navigator.keyboard && navigator.keyboard.lock(['Escape']);
    document.documentElement.requestFullscreen().then(lockEsc, () => {});
  };
  document.onfullscreenchange = () =>
    full.setAttribute('aria-pressed', !!document.fullscreenElement);

  // The exit code once the program has ended (null before), and whether it waits for a key.
  window.webConsole = {
    get exitCode() {
      return exitCode;
    },
    // True while the program waits for a key with no deadline.
    get waitingForKey() {
      return waitingForKey;
    },
  };

  // A served page's head began compiling the WebAssembly (a single-file page carries it
  // inside and leaves the glue to it).
  if (Module.wasm) {
    Module.instantiateWasm = (imports, ready) => {
      Module.wasm.then((module) => WebAssembly.instantiate(module, imports)).then(ready, abort);
      return {};
    };
  }

  Module.webLayout = layout.fit;
  again.onclick = restart;
  takeGrid();
  // From here on this script takes the keys (page_touch.js the pasted text).
  removeEventListener('keydown', webEarly.key, true);
  document.removeEventListener('paste', webEarly.paste);
  addEventListener('keydown', onKeyDown, true);
  screen.focus({ preventScroll: true });
})();
