// The grid's layout: the largest cells the window holds, the line under the screen, the
// cursor's size. Written into the page's head (its comments and indentation left out),
// after the page's font: the sizes go on the root element as the style sheet's variables,
// so the frame the page was built with is laid out as the parser reaches it, before its
// first paint, with nothing of the page to lay out yet when the window and the font are
// measured. page.js uses it from there.
var webLayout = (function () {
  'use strict';
  const kColumns = 80;
  const kRows = 25;
  // DejaVu Sans Mono's advance (1233 / 2048 em) and the height its glyphs need.
  const kAdvanceEm = 1233 / 2048;
  const kLineEm = 1.17;

  const root = document.documentElement;
  // The page's elements, looked up when used: the first layout runs before they exist.
  const byId = (id) => document.getElementById(id);

  // The line under the screen on one line: the short text where the long one does not
  // fit, and a smaller font where neither does. Its font grows with the window (14 px up to
  // 756 px of height, 20 px at 1080, as a projector's room needs), its height with the font;
  // both are set here, so the grid is sized without laying it out.
  const statusFont = () => Math.min(40, Math.max(14, Math.round(innerHeight / 54)));
  const statusHeight = (font) => Math.round((font * 12) / 7);
  let statusTexts = null;
  // Its text and buttons come after the first paint (see the end): the system font they are
  // set in costs the first layout that uses it milliseconds the screen need not wait for.
  // (The hidden typing box is set in the page's font for the same reason.)
  let statusShown = false;
  function fitStatus(room, font) {
    if (!statusShown) return;
    const status = byId('status');
    const hint = byId('hint');
    status.style.fontSize = font + 'px';
    for (const text of statusTexts || [hint.dataset.long, hint.dataset.short]) {
      hint.textContent = text;
      if (status.scrollWidth <= room) return;
    }
    status.style.fontSize = Math.max(8, (font * room) / status.scrollWidth) + 'px';
  }

  // Device pixels: a cell's width rounds down to whole ones and a row's height up, so the
  // 25 rows, the width and the line under them always fit (whatever the zoom and the
  // display's pixel ratio), and every row starts on a device pixel.
  function desktopCells(width, height, ratio) {
    const rowsOf = (cell) => Math.ceil((cell / kAdvanceEm) * kLineEm - 1e-9);
    let cell = Math.max(1, Math.floor((width * ratio) / kColumns));
    while (cell > 1 && kRows * rowsOf(cell) > height * ratio) --cell;
    return [cell / ratio, rowsOf(cell) / ratio];
  }

  // The touch keys beside the screen (landscape): seven to a column where the height holds
  // seven of at least 24 px, more columns of fewer where it does not (a phone's keyboard up).
  function keyBarBeside() {
    const rows = Math.max(3, Math.min(7, Math.floor((innerHeight - 4) / 28)));
    const columns = Math.ceil(21 / rows);
    root.style.setProperty('--key-rows', rows);
    root.style.setProperty('--key-width', columns * 60 + 'px');
    return columns * 60;
  }

  // A desktop window gets the largest cell it holds in whole device pixels, glyphs sized to
  // fill it. A touch screen gets the whole width (a phone in portrait has no 8 pixels a
  // cell), and the height up to the glyphs' own proportion; where that would squeeze the
  // letters flat (a phone in landscape with its keyboard up), the rows keep their
  // proportion and the screen scrolls, the cursor's row kept in view (page.js). The
  // cursor's place and size follow from the cell's (the page's style sheet).
  // A font made from the page's own bytes may be in at once.
  let fontReady = webFont.status === 'loaded';
  function fitToWindow() {
    // The bar of touch keys is made by page.js, long after the first layout.
    const touch = document.body?.classList.contains('touch');
    const keyBar = byId('keys');
    const beside = touch && innerWidth > innerHeight;
    const width = innerWidth - (beside ? keyBarBeside() : 0);
    const font = statusFont();
    const line = statusHeight(font);
    const gap = Math.round((font * 4) / 7);
    fitStatus(width - 8, font);
    const below = touch && !beside ? keyBar.offsetHeight : 0;
    const height = innerHeight - line - gap - below;
    const ratio = devicePixelRatio || 1;
    let cellWidth;
    let cellHeight;
    let scrolled = false;
    if (touch) {
      cellWidth = width / kColumns;
      const natural = (cellWidth / kAdvanceEm) * kLineEm;
      scrolled = height / kRows < 0.8 * natural;
      const rowHeight = scrolled ? natural : Math.min(height / kRows, natural);
      cellHeight = Math.floor(rowHeight * ratio) / ratio;
    } else {
      [cellWidth, cellHeight] = desktopCells(width, height, ratio);
    }
    const fontSize = Math.min(cellWidth / kAdvanceEm, cellHeight / kLineEm);
    // Some browsers round the glyphs' advance at a fractional font size (Chromium lays 80
    // of them out half a pixel short), and the cell may be wider or narrower than the
    // glyph: the difference goes between the letters. Before the page's font is in, a
    // measure would be of another font's glyphs.
    const drawn = fontReady ? measureRow(fontSize) : 0;
    const spacing = drawn > 0 ? (cellWidth * kColumns - drawn) / kColumns : 0;
    const set = (name, value) => root.style.setProperty(name, value + 'px');
    set('--font', fontSize);
    set('--spacing', spacing);
    set('--cell', cellWidth);
    set('--row', cellHeight);
    set('--bar', Math.max(2, Math.round(cellHeight / 8)));
    // The shade's checks: whole device pixels, about the glyph's own (seven to a cell's width).
    set('--shade', (2 * Math.max(1, Math.round((cellWidth * ratio) / 7))) / ratio);
    set('--width', cellWidth * kColumns);
    set('--view', scrolled ? height : cellHeight * kRows);
    set('--status', line);
    set('--status-gap', gap);
    // The screen, the line and the keys under it centred in the window from a whole device
    // pixel, so that every row starts on one.
    const used = (scrolled ? height : cellHeight * kRows) + gap + line + below;
    set('--top', Math.max(0, Math.floor(((innerHeight - used) / 2) * ratio) / ratio));
    root.classList.toggle('scrolled', scrolled);
    // For a test: the window size this layout was made for, once the page's font is in.
    root.dataset.fit = fontReady ? innerWidth + 'x' + innerHeight : '';
  }

  // A row of its own, apart from the screen: in the head, the page has nothing else to lay out.
  function measureRow(fontSize) {
    const probe = document.createElement('span');
    probe.textContent = '\u2592'.repeat(kColumns);
    probe.style.cssText = `position: absolute; visibility: hidden; white-space: pre; font: ${fontSize}px cp437`;
    root.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    return width;
  }

  fitToWindow();
  addEventListener('resize', fitToWindow);
  // A window moved to a display of another pixel ratio keeps its size in CSS pixels, with
  // no resize: the cells are refitted to the new device pixels.
  // (The query is kept: one no longer referenced may be collected with its listener.)
  let ratio = null;
  function watchRatio() {
    ratio = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    ratio.addEventListener('change', () => (fitToWindow(), watchRatio()), { once: true });
  }
  watchRatio();
  // The measure above needs the page's own font (webFont, made just before this script), if it
  // was not in at once. A font that fails leaves the fallback's measure.
  const fitWithFont = () => {
    fontReady = true;
    fitToWindow();
  };
  if (!fontReady) webFont.loaded.then(fitWithFont, fitWithFont);
  // The line under the screen, once the screen has been painted (page_start.js).
  function showStatus() {
    statusShown = true;
    byId('status').classList.add('shown');
    fitToWindow();
  }

  return {
    fit: fitToWindow,
    showStatus,
    // The line under the screen says one of `texts` (the first that fits), or the keys
    // again for none.
    status(texts) {
      statusTexts = texts;
      fitToWindow();
    },
  };
})();
