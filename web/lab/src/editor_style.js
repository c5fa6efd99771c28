// The editor's look, readable by everyone: C++ highlighting in colours of at least 4.5:1
// (WCAG AA) on the white page, on the active line and on a selection (#d9d9d9) alike —
// CodeMirror's default style has #e40 and #f00, under 4:1 — a focus ring, and marks that
// are drawn as text decoration, so that a checker (and a high-contrast mode) sees the
// text's own background.
import { HighlightStyle } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { tags as t } from '@lezer/highlight';

export const kFocusRing = '#1a73e8';

export const highlightStyle = HighlightStyle.define([
  { tag: t.meta, color: '#404740' },
  { tag: t.link, textDecoration: 'underline' },
  { tag: t.heading, textDecoration: 'underline', fontWeight: 'bold' },
  { tag: t.emphasis, fontStyle: 'italic' },
  { tag: t.strong, fontWeight: 'bold' },
  { tag: t.strikethrough, textDecoration: 'line-through' },
  { tag: t.keyword, color: '#708' },
  { tag: [t.atom, t.bool, t.url, t.contentSeparator, t.labelName], color: '#219' },
  { tag: [t.literal, t.inserted], color: '#164' },
  { tag: [t.string, t.deleted], color: '#a11' },
  { tag: [t.regexp, t.escape, t.special(t.string)], color: '#9a2a00' },
  { tag: t.definition(t.variableName), color: '#00f' },
  { tag: t.local(t.variableName), color: '#30a' },
  { tag: [t.typeName, t.namespace], color: '#07613f' },
  { tag: t.className, color: '#167' },
  { tag: [t.special(t.variableName), t.macroName], color: '#256' },
  { tag: t.definition(t.propertyName), color: '#00c' },
  { tag: t.comment, color: '#7a3a00' },
  { tag: t.invalid, color: '#b00' },
]);

// Where a line runs past the editor's width or height, its background is the scroller's,
// which holds the whole text; a page's own colour behind it would cover only what is in view.
export const theme = EditorView.theme({
  '&': { height: '100%' },
  '.cm-scroller': { backgroundColor: '#fff' },
  '&.cm-focused': { outline: `3px solid ${kFocusRing}`, outlineOffset: '-3px' },
  '.cm-lintRange-error': { backgroundImage: 'none', textDecoration: 'underline wavy #b00' },
  '.cm-lintRange-warning': { backgroundImage: 'none', textDecoration: 'underline wavy #8a5a00' },
  '.cm-lintRange-info': { backgroundImage: 'none', textDecoration: 'underline wavy #555' },
  '.cm-lintRange-hint': { backgroundImage: 'none', textDecoration: 'underline dotted #555' },
  '.cm-lintRange': { textDecorationSkipInk: 'none', textUnderlineOffset: '2px' },
  // The list of the compiler's messages (Ctrl-Shift-M): its own background, for the items
  // scrolled out of its view; the chosen item in colours of 4.5:1 (the system's Highlight,
  // CodeMirror's choice, is #3399ff under white in Firefox, 2.9:1).
  '.cm-panel.cm-panel-lint ul': { backgroundColor: '#f5f5f5' },
  '.cm-panel.cm-panel-lint ul:focus [aria-selected]': { backgroundColor: '#0b57d0', color: '#fff' },
  '.cm-panel.cm-panel-lint button[name=close]': { backgroundColor: '#f5f5f5', color: '#000' },
});

// The words of CodeMirror's own panels, in the page's language.
export const phrases = EditorState.phrases.of({
  'Diagnostics': 'A fordító üzenetei',
  'No diagnostics': 'Nincs üzenet',
  'close': 'Bezárás',
  'Find': 'Keresés',
  'Replace': 'Csere',
  'next': 'következő',
  'previous': 'előző',
  'all': 'mind',
  'match case': 'kis- és nagybetű',
  'regexp': 'reguláris kifejezés',
  'by word': 'egész szó',
  'replace': 'csere',
  'replace all': 'mind cseréje',
  'Go to line': 'Ugrás a sorra',
  'go': 'ugrás',
  'Folded lines': 'Összecsukott sorok',
  'Unfolded lines': 'Kinyitott sorok',
  'Fold line': 'Sor összecsukása',
  'Unfold line': 'Sor kinyitása',
  'folded code': 'összecsukott kód',
  'unfold': 'kinyitás',
  'Completions': 'Kiegészítések',
  'Control character': 'Vezérlőkarakter',
  'Selection deleted': 'A kijelölés törölve',
  'current match': 'a mostani találat',
  'on line': 'sor',
  'replaced match on line $': 'csere a(z) $. sorban',
  'replaced $ matches': '$ találat cserélve',
});

// A panel's close button says its name ("Bezárás") rather than "×", a sign with no words,
// whose spoken name a checker cannot match to what it shows.
export const namedCloseButtons = EditorView.updateListener.of((update) => {
  const name = update.state.phrase('close');
  for (const button of update.view.dom.querySelectorAll('.cm-panel > button[name=close]')) {
    if (button.textContent !== name) button.textContent = name;
  }
});
