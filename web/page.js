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

  const screen = document.getElementById('screen');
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

  // A whole-pixel cell as large as the window allows, glyphs sized to fill it exactly.
  let cellWidth = 8;
  let cellHeight = 16;
  let cursorAt = [1, 1];
  function fitToWindow() {
    const status = document.getElementById('status');
    const spare = window.innerHeight - status.offsetHeight - 8;
    const byWidth = Math.floor(window.innerWidth / kColumns);
    const byHeight = Math.floor(spare / kRows / (kLineEm / kAdvanceEm));
    cellWidth = Math.max(4, Math.min(byWidth, byHeight));
    const fontSize = cellWidth / kAdvanceEm;
    cellHeight = Math.ceil(fontSize * kLineEm);
    screen.style.fontSize = fontSize + 'px';
    screen.style.letterSpacing = '0px';
    screen.style.setProperty('--row', cellHeight + 'px');
    screen.style.width = cellWidth * kColumns + 'px';
    // Some browsers round the glyphs' advance at a fractional font size (Chromium lays 80
    // of them out half a pixel short): the difference goes between the letters.
    const drawn = measureRow();
    if (drawn > 0) screen.style.letterSpacing = (cellWidth * kColumns - drawn) / kColumns + 'px';
    placeCursor();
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
    },
    moveCursor(column, row) {
      cursorAt = [column, row];
      placeCursor();
    },
  };

  // Keys wait here until the program takes them; a waiting program is woken by the first.
  const queue = [];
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
  Module.webKeys = {
    wait(timeoutMs, wakeUp) {
      if (queue.length > 0) {
        wakeUp();
        return;
      }
      sleeper = wakeUp;
      waitingForKey = timeoutMs < 0;
      // No timer at all without a deadline: a program waiting for a key costs nothing.
      if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
    },
    take() {
      return queue.length > 0 ? queue.shift() : -1;
    },
  };

  let keyName = 0;
  let running = true;
  function onKeyDown(event) {
    if (!running || !runtimeInitialized || event.isComposing) return;
    if (keyName === 0) keyName = _malloc(64);
    stringToUTF8(event.key, keyName, 64);
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) |
                      (event.ctrlKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    const key = _web_map_key(keyName, modifiers);
    if (key < 0) return;
    event.preventDefault();
    queue.push(key);
    wake();
  }

  const status = document.getElementById('status');
  const statusText = status.textContent;
  let finalFrame = '';
  let exitCode = null;
  Module.webPage = {
    ended(code, frame) {
      running = false;
      exitCode = code;
      finalFrame = frame;
      status.textContent = 'Ended with exit code ' + code + '. ';
      const again = document.createElement('button');
      again.textContent = 'Start again';
      again.addEventListener('click', restart);
      status.appendChild(again);
      again.focus();
    },
  };

  function restart() {
    status.textContent = statusText;
    queue.length = 0;
    exitCode = null;
    running = true;
    _main(0, 0);
  }

  // What a test reads: the program's own description of the frame it last showed, the
  // exit code once it has ended (null before), and whether it waits for a key.
  window.webConsole = {
    describeFrame() {
      if (!runtimeInitialized) return '';
      return running ? UTF8ToString(_web_describe_frame()) : finalFrame;
    },
    get exitCode() {
      return exitCode;
    },
    // True while the program waits for a key with no deadline.
    get waitingForKey() {
      return waitingForKey;
    },
  };

  buildGrid();
  fitToWindow();
  window.addEventListener('resize', fitToWindow);
  // The measure above needs the page's own font, which a browser may decode late.
  document.fonts.ready.then(fitToWindow);
  window.addEventListener('keydown', onKeyDown, true);
  window.focus();
})();
