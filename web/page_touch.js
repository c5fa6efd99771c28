// Typing without the PC's keyboard: on a touch screen a bar of the PC keys the system
// keyboard lacks, and a tap on the screen brings the system keyboard up; text it commits
// (an input method's word too) and pasted text are typed as keys. Included like page.js.
(function () {
  'use strict';
  // The bar's keys, seven to a row (in landscape, seven to a column): a label, the key's
  // KeyboardEvent name (the label if none), and '+' for a modifier latched for the next key.
  const kBar = 'Esc=Escape F1 F2 F3 F4 F5 ⌫=Backspace F6 F7 F8 F9 F10 ↑=ArrowUp Enter ' +
               'Shift+1 Ctrl+4 Alt+2 Ctrl-C=c ←=ArrowLeft ↓=ArrowDown →=ArrowRight';
  // What a screen reader says for a key whose label is a sign.
  const kSpoken = { '⌫': 'Backspace', '↑': 'Fel', '↓': 'Le', '←': 'Balra', '→': 'Jobbra' };
  const bar = document.getElementById('keys');
  // The box the system keyboard types into, made here rather than written into the page:
  // a text field in the page's markup holds Chromium's end of parsing, and so the first
  // screen, back by milliseconds.
  const typing = document.createElement('textarea');
  // Out of the Tab order: the screen is where the keys go, the box only where a tap put it.
  const kTypingAttributes = 'id=typing autocomplete=off autocapitalize=off autocorrect=off ' +
    'spellcheck=false aria-label=Gépelés tabindex=-1';
  kTypingAttributes.split(' ').forEach((pair) => typing.setAttribute(...pair.split('=')));
  document.querySelector('main').appendChild(typing);
  const latches = [];

  const pressed = (button) => button.getAttribute('aria-pressed') === 'true';

  function buildBar() {
    for (const entry of kBar.split(' ')) {
      const [label, key] = entry.split(/[=+]/);
      const button = document.createElement('button');
      button.textContent = label;
      if (kSpoken[label]) button.setAttribute('aria-label', kSpoken[label]);
      if (entry.includes('+')) {
        button.value = key;
        button.setAttribute('aria-pressed', false);
        latches.push(button);
        button.act = () => button.setAttribute('aria-pressed', !pressed(button));
      } else {
        // Ctrl-C is Ctrl with C, as the keyboard sends the break.
        const held = label === 'Ctrl-C' ? 4 : 0;
        button.act = () => Module.webKeys.send(key || label, '', held);
      }
      bar.appendChild(button);
    }
  }

  function useTouch() {
    if (document.body.classList.contains('touch')) return;
    buildBar();
    document.body.classList.add('touch');
    Module.webLayout();
  }

  // The latched modifiers go with the next key the program takes, from the bar, the
  // system keyboard or a keyboard plugged in, and are released then.
  Module.webTouch = {
    held: () => latches.reduce((held, latch) => held | (pressed(latch) ? latch.value : 0), 0),
    release: () => latches.forEach((latch) => latch.setAttribute('aria-pressed', false)),
  };

  // A key acts as it is pressed, as the PC's keys do, and leaves the focus where it was,
  // so the system keyboard stays up. A click with no pointer is assistive technology's.
  bar.onpointerdown = (event) => {
    event.preventDefault();
    if (event.target.act) event.target.act();
  };
  bar.onclick = (event) => event.detail === 0 && event.target.act && event.target.act();
  // The end of a tap may bring up the system keyboard (its start may not), and the mouse
  // events a touch would then fake must not take the focus away again.
  const screen = document.getElementById('screen');
  screen.onpointerdown = (event) => event.pointerType !== 'mouse' && event.preventDefault();
  screen.onpointerup = () => typing.focus();

  // The hidden box the system keyboard types into: whatever lands in it is typed as keys
  // and the box emptied, except while an input method still composes a word.
  let composing = false;
  function typeBox() {
    if (composing) return;
    Module.webKeys.type(typing.value);
    typing.value = '';
  }
  typing.addEventListener('compositionstart', () => (composing = true));
  typing.addEventListener('compositionend', () => {
    composing = false;
    typeBox();
  });
  typing.addEventListener('input', typeBox);
  document.addEventListener('paste', (event) => {
    event.preventDefault();
    Module.webKeys.type(event.clipboardData.getData('text/plain'));
  });

  if (navigator.maxTouchPoints > 0) useTouch();
  addEventListener('pointerdown', (event) => event.pointerType === 'touch' && useTouch());
})();
