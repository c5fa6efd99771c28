// The page around a program: the 80 x 25 grid, the keyboard, the line under the screen.
// Included in the generated script (--pre-js), so a single-file page carries it too.
(function () {
  'use strict';
  const kColumns = 80;
  const kRows = 25;
  // The VGA text palette, by the attribute's 4-bit colour numbers.
  const kPalette = ['#000', '#00a', '#0a0', '#0aa', '#a00', '#a0a', '#a50', '#aaa',
                    '#555', '#55f', '#5f5', '#5ff', '#f55', '#f5f', '#ff5', '#fff'];
  // DejaVu Sans Mono's advance (1233 / 2048 em) and the height its glyphs need.
  const kAdvanceEm = 1233 / 2048;
  const kLineEm = 1.17;
  // The PC's keyboard buffer: a paste types no more keys than it holds.
  const kTypeAhead = 256;

  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  const status = byId('status');
  const hint = byId('hint');
  const keyBar = byId('keys');
  const cursor = document.createElement('div');
  const rows = [];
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

  function buildGrid() {
    for (let row = 0; row < kRows; ++row) {
      const line = document.createElement('div');
      screen.appendChild(line);
      rows.push(line);
    }
    cursor.id = 'cursor';
    screen.appendChild(cursor);
  }

  // The line under the screen on one line: the short text where the long one does not
  // fit, and a smaller font where neither does.
  const keysTexts = [hint.dataset.long, hint.dataset.short];
  let statusTexts = keysTexts;
  function fitStatus(room) {
    status.style.fontSize = '';
    for (const text of statusTexts) {
      hint.textContent = text;
      if (status.scrollWidth <= room) return;
    }
    status.style.fontSize = Math.max(8, (14 * room) / status.scrollWidth) + 'px';
  }

  // A desktop window gets the largest whole-pixel cell it holds, glyphs sized to fill it
  // exactly. A touch screen gets the whole width (a phone in portrait has no 8 pixels a
  // cell), and the height up to the glyphs' own proportion.
  let cellWidth = 8;
  let cellHeight = 16;
  let cursorAt = [1, 1];
  let fontReady = false;
  function fitToWindow() {
    const touch = document.body.classList.contains('touch');
    const beside = touch && innerWidth > innerHeight;
    const width = innerWidth - (beside ? keyBar.offsetWidth : 0);
    fitStatus(width - 8);
    const below = touch && !beside ? keyBar.offsetHeight : 0;
    const height = innerHeight - status.offsetHeight - 8 - below;
    if (touch) {
      cellWidth = width / kColumns;
      cellHeight = Math.min(height / kRows, (cellWidth / kAdvanceEm) * kLineEm);
    } else {
      const byWidth = Math.floor(width / kColumns);
      const byHeight = Math.floor(height / kRows / (kLineEm / kAdvanceEm));
      cellWidth = Math.max(4, Math.min(byWidth, byHeight));
      cellHeight = Math.ceil((cellWidth / kAdvanceEm) * kLineEm);
    }
    screen.style.fontSize = Math.min(cellWidth / kAdvanceEm, cellHeight / kLineEm) + 'px';
    screen.style.letterSpacing = '0px';
    screen.style.setProperty('--row', cellHeight + 'px');
    screen.style.width = cellWidth * kColumns + 'px';
    // Some browsers round the glyphs' advance at a fractional font size (Chromium lays 80
    // of them out half a pixel short), and a touch screen's cell may be wider than the
    // glyph: the difference goes between the letters.
    // Before the page's font is in, a measure would be of another font's glyphs.
    const drawn = fontReady ? measureRow() : 0;
    if (drawn > 0) screen.style.letterSpacing = (cellWidth * kColumns - drawn) / kColumns + 'px';
    placeCursor();
    // For a test: the window size this layout was made for, once the page's font is in.
    screen.dataset.fit = fontReady ? innerWidth + 'x' + innerHeight : '';
  }

  function measureRow() {
    const probe = document.createElement('span');
    probe.textContent = '\u2592'.repeat(kColumns);
    probe.style.position = 'absolute';
    probe.style.visibility = 'hidden';
    screen.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    return width;
  }

  function placeCursor() {
    const thickness = Math.max(2, Math.round(cellHeight / 8));
    cursor.style.left = (cursorAt[0] - 1) * cellWidth + 'px';
    cursor.style.top = cursorAt[1] * cellHeight - thickness + 'px';
    cursor.style.width = cellWidth + 'px';
    cursor.style.height = thickness + 'px';
  }

  Module.webScreen = {
    rows,
    // One span per run of one attribute. Every glyph of code page 437 is one UTF-16 unit,
    // so text indices are columns.
    showRow(row, text, attributes) {
      const spans = [];
      let start = 0;
      for (let column = 1; column <= kColumns; ++column) {
        if (column === kColumns || attributes[column] !== attributes[start]) {
          const span = document.createElement('span');
          span.className = attributeClass(attributes[start]);
          span.textContent = text.slice(start, column);
          spans.push(span);
          start = column;
        }
      }
      rows[row - 1].replaceChildren(...spans);
      Module.webSpeech.changed(row, text, attributes);
    },
    moveCursor(column, row) {
      cursorAt = [column, row];
      placeCursor();
    },
  };

  // Keys go straight into the program's own queue (web_key); a waiting program is woken
  // by the first.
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
    if (!runtimeInitialized) return false;
    if (keyNames === 0) keyNames = _malloc(96);
    stringToUTF8(key, keyNames, 64);
    stringToUTF8(code, keyNames + 64, 32);
    if (!_web_key(keyNames, keyNames + 64, modifiers | Module.webTouch.held())) return false;
    Module.webTouch.release();
    wake();
    return true;
  }

  function onKeyDown(event) {
    if (event.isComposing) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.ctrlKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    if (sendKey(event.key, event.code, modifiers)) {
      event.preventDefault();
    }
  }

  // Typed or pasted text, one key a character; a line end is Enter, as a terminal sends it.
  // Only the start of a huge paste is looked at (a character is at most two units, and a
  // line end two characters).
  function typeText(text) {
    const start = text.slice(0, 4 * kTypeAhead).replace(/\r\n?/g, '\n');
    for (const character of [...start].slice(0, kTypeAhead)) {
      sendKey(character === '\n' ? 'Enter' : character, '', 0);
    }
  }

  Module.webKeys = {
    send: sendKey,
    type: typeText,
    wait(timeoutMs, wakeUp) {
      Module.webSpeech.settled();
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
      statusTexts = ['A program véget ért, kilépési kód: ' + code + '.',
                     'Kilépési kód: ' + code];
      again.hidden = false;
      fitToWindow();
      again.focus();
    },
  };

  function restart() {
    again.hidden = true;
    exitCode = null;
    running = true;
    statusTexts = keysTexts;
    fitToWindow();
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

  Module.webLayout = fitToWindow;
  again.onclick = restart;
  buildGrid();
  fitToWindow();
  addEventListener('resize', fitToWindow);
  // The measure above needs the page's own font, which a browser may decode late: asking
  // for it starts the decoding at once, beside the WebAssembly's compiling, rather than at
  // the first frame's layout. A font that fails leaves the fallback's measure.
  const fitWithFont = () => {
    fontReady = true;
    fitToWindow();
  };
  document.fonts.load('1em cp437').then(fitWithFont, fitWithFont);
  addEventListener('keydown', onKeyDown, true);
  focus();
})();
