// The method file's editor: CodeMirror 6 with C++ highlighting, line numbers, and the
// compiler's errors and warnings marked at their lines (F8 goes to the next, Ctrl-Shift-M
// lists them). Tab is left to the browser, so that a keyboard can leave the editor.
import { basicSetup, EditorView } from 'codemirror';
import { cpp } from '@codemirror/lang-cpp';
import { syntaxHighlighting } from '@codemirror/language';
import { lintGutter, setDiagnostics } from '@codemirror/lint';

import { highlightStyle, namedCloseButtons, phrases, theme } from './editor_style.js';

// `changed(text)` is called at every change of the text; `name`, the editor's spoken name.
export function makeEditor(parent, text, name, changed) {
  return new EditorView({
    doc: text,
    parent,
    extensions: [
      basicSetup,
      // In place of basicSetup's own style, which is a fallback only.
      syntaxHighlighting(highlightStyle),
      theme,
      phrases,
      namedCloseButtons,
      // A tab stop of its own in the text: the scroller around it then has one to reach.
      EditorView.contentAttributes.of({ 'aria-label': name, tabindex: '0' }),
      // Long lines wrap: scrolled sideways, a line's start would pass under the line numbers,
      // and half a laptop's width (or a zoomed page) is narrow for the file's comments.
      EditorView.lineWrapping,
      cpp(),
      lintGutter(),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) changed(update.state.doc.toString());
      }),
    ],
  });
}

export function setText(view, text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The compiler's messages about `file` ("sortbench/sort_methods.h:76:13: error: ..."), as
// marks at their places; a message's notes go with it.
export function markMessages(view, messages, file) {
  const doc = view.state.doc;
  const diagnostics = [];
  const pattern = /^(.*?):(\d+):(\d+): (error|warning|note): (.*)$/;
  for (const line of messages.split('\n')) {
    const match = line.match(pattern);
    if (!match || match[1] !== file) continue;
    const number = Math.min(Math.max(1, Number(match[2])), doc.lines);
    const at = doc.line(number);
    const from = Math.min(at.from + Number(match[3]) - 1, at.to);
    const severity = match[4] === 'note' ? 'info' : match[4];
    diagnostics.push({ from, to: Math.max(from, at.to), severity, message: match[5] });
  }
  view.dispatch(setDiagnostics(view.state, diagnostics));
  return diagnostics;
}
