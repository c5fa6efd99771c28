// The editor's look, readable by everyone: C++ highlighting in colours of at least 4.5:1
// (WCAG AA) on the white page, on the active line and on a selection (#d9d9d9) alike —
// CodeMirror's default style has #e40 and #f00, under 4:1 — a focus ring, and marks that
// are drawn as text decoration, so that a checker (and a high-contrast mode) sees the
// text's own background.
import { HighlightStyle } from '@codemirror/language';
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
});
