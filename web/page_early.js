// Keys typed and text pasted before the program's script has come, kept in order for it:
// the page's screen is there from the start, and a quick student types at once. Written
// into the page's head (its comments and indentation left out); page.js takes the list.
// The keys the program would leave to the browser (with the system's Meta key, plain F11,
// Ctrl-Shift-V) keep their default; all others are the program's.
var webEarly = {
  keys: [],
  taken: (key, modifiers) =>
    !(modifiers & 8 || (key === 'F11' && !modifiers) || (modifiers === 5 && /^v$/i.test(key))),
  key(event) {
    const modifiers = event.shiftKey | (event.altKey << 1) | (event.ctrlKey << 2) | (event.metaKey << 3);
    if (event.isComposing || !webEarly.taken(event.key, modifiers)) return;
    event.preventDefault();
    // The page's own key (page.js), no key of the program's.
    if (event.key === 'F12' && !modifiers) return;
    webEarly.keys.push([event.key, event.code, modifiers]);
  },
  paste(event) {
    event.preventDefault();
    webEarly.keys.push([event.clipboardData.getData('text/plain')]);
  },
};
addEventListener('keydown', webEarly.key, true);
document.addEventListener('paste', webEarly.paste);
