// The screen for a screen reader: each time the program stops to wait, the rows whose
// text changed since the last announcement go to a polite live region, and the
// highlighted menu item is named and marked for assistive technology (aria-current),
// which the optional outline and the high-contrast setting also show. A turning bar's
// tick is no change worth a word. Included like page.js.
(function () {
  'use strict';
  const kShade = '\u2592';
  const kBar = '|/-\\';
  const said = document.getElementById('said');
  const texts = Array(25).fill('');
  const attributes = Array.from({ length: 25 }, () => new Uint8Array(80));
  let spoken = Array(25).fill('');
  let spokenItem = '';
  let dirty = false;
  let marked = null;

  // A letter of code page 437 (the screen holds no other characters): every one has a
  // case but these three. A Unicode property test would build its tables while the first
  // frame waits.
  const letter = (character) => character !== undefined && character !== '' &&
    (character.toUpperCase() !== character.toLowerCase() || 'ªºⁿ'.includes(character));
  const bright = (row, column) => (attributes[row][column] & 8) !== 0;

  // A menu item stands right of a frame's shade. The highlighted one is bright in full;
  // an item next to it, dim but for its hot-key letter, tells it from a bright title.
  function highlighted() {
    for (let row = 0; row < 25; ++row) {
      for (let column = 1; column < 80; ++column) {
        const text = texts[row];
        if (text[column - 1] !== kShade || !bright(row, column) || !letter(text[column])) continue;
        let end = column;
        while (end < 80 && bright(row, end) && texts[row][end] !== kShade) ++end;
        const plainItemNext = [row - 1, row + 1].some((next) => {
          if (next < 0 || next > 24 || texts[next][column - 1] !== kShade) return false;
          for (let c = column; c < end; ++c) {
            if (letter(texts[next][c]) && !bright(next, c)) return true;
          }
          return false;
        });
        if (plainItemNext) return { row, column, text: texts[row].slice(column, end).trim() };
      }
    }
    return null;
  }

  function markItem(item) {
    if (marked !== null) marked.removeAttribute('aria-current');
    marked = null;
    if (item === null) return;
    let start = 0;
    for (const span of Module.webScreen.rows[item.row].children) {
      if (start === item.column) {
        marked = span;
        span.setAttribute('aria-current', true);
      }
      start += span.textContent.length;
    }
  }

  // A row as words: no frame or shade glyphs, and no turning bar's tick set in a frame.
  const plain = (text) => text.replace(/(?<=\u2592)[|/\\-](?=\u2592)/g, ' ')
    .replace(/[\u2500-\u259f]/g, ' ').replace(/ +/g, ' ').trim();

  // A listing's entries ("848: 1757"), many to a row: told by where the screen stands in it,
  // its first and its last, not each of hundreds.
  const kEntry = /(\d+): (-?\d+)/g;
  function listing(lines) {
    const entries = lines.flatMap((line) => [...line.matchAll(kEntry)].map((m) => m[0]));
    if (entries.length < 15) return lines;
    const words = lines.filter((line) => !/\d+: -?\d+/.test(line));
    const number = (entry) => entry.slice(0, entry.indexOf(':'));
    return [...words, entries.length + ' tétel, ' + number(entries[0]) + '–' + number(entries.at(-1)) + '.',
            'Első: ' + entries[0] + '.', 'Utolsó: ' + entries.at(-1) + '.'];
  }

  // Only one cell changed, from one bar glyph to another.
  function barTick(now) {
    let cells = 0;
    let tick = false;
    now.forEach((text, row) => {
      for (let column = 0; column < 80; ++column) {
        if (text[column] === spokenTexts[row][column]) continue;
        ++cells;
        tick = kBar.includes(text[column]) && kBar.includes(spokenTexts[row][column]);
      }
    });
    return cells === 1 && tick;
  }
  let spokenTexts = texts.slice();

  // The outline, for a projector that washes out brightness, or an eye that cannot tell it.
  const frame = document.getElementById('frame');
  const screen = document.getElementById('screen');
  frame.onclick = () => frame.setAttribute('aria-pressed', screen.classList.toggle('framed'));

  Module.webSpeech = {
    // The highlighted item's row (1-based), or null.
    itemRow: () => (marked === null ? null : Module.webScreen.rows.indexOf(marked.parentNode) + 1),
    changed(row, text, rowAttributes) {
      texts[row - 1] = text;
      attributes[row - 1].set(rowAttributes);
      dirty = true;
    },
    settled() {
      if (!dirty) return;
      dirty = false;
      const item = highlighted();
      markItem(item);
      if (barTick(texts)) return;
      const now = texts.map(plain);
      // A row that is only a turning bar (a help box's) says nothing either.
      const lines = listing(now.filter((text, row) => text !== '' && !kBar.includes(text) && text !== spoken[row]));
      const itemText = item === null ? '' : item.text;
      if (itemText !== '' && (lines.length > 0 || itemText !== spokenItem)) {
        lines.push('Kiválasztva: ' + itemText);
      }
      spoken = now;
      spokenTexts = texts.slice();
      spokenItem = itemText;
      if (lines.length > 0) said.textContent = lines.join('\n');
    },
  };

  // A page built with its program's first frame shows it before the program runs: it is
  // said once, now, and the program drawing the same frame leaves nothing more to say.
  for (let row = 1; row <= 25; ++row) Module.webSpeech.changed(row, ...Module.webScreen.read(row));
  Module.webSpeech.settled();
})();
