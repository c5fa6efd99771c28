// The journeys of tests/journeys, read as the C++ runners read them (tools/journeys/journey.cpp
// is the model: the same lines, the same checks) and run on a page in real time: each key
// sent once the screen before it has shown, each screen waited for with a time limit.
// Cells a journey marks as varying are left out; every other cell's text and attribute
// digit must be what the journey says.
import { readFileSync, readdirSync } from 'node:fs';

import { kPatience } from './program_page.mjs';

const kDir = new URL('../journeys/', import.meta.url);
// How long a screen is waited for: movecount's whole series takes 45 s of the program's own
// delays, and a machine may have every core busy.
const kScreenPatience = 4 * kPatience;

function fail(name, line, what) {
  throw new Error(`${name}.journey:${line}: ${what}`);
}

function range(text) {
  const [first, last] = text.split('-').map(Number);
  return [first, last ?? first];
}

function readScreen(lines, at, journey, name) {
  const screen = { name, line: at + 1, text: [], attributes: [], cursor: null, waiting: false,
                   varies: Array.from({ length: journey.rows }, () => Array(journey.columns).fill(false)) };
  let base = '7';
  const attributeRows = new Map();
  const between = (line) => {
    if (!line.startsWith('|') || !line.endsWith('|')) fail(journey.name, at + 1, 'a row stands between two |');
    return line.slice(1, -1);
  };
  for (++at; at < lines.length; ++at) {
    const line = lines[at].trim();
    if (line === '' || line.startsWith('#')) continue;
    if (line === 'end') break;
    if (line.startsWith('|')) {
      screen.text.push(between(line));
      continue;
    }
    const [word, ...rest] = line.split(/ +/);
    if (word === 'attr' && rest.length === 1) base = rest[0];
    else if (word === 'attr') attributeRows.set(Number(rest[0]), between(line.slice(line.indexOf('|'))));
    else if (word === 'waiting') screen.waiting = true;
    else if (word === 'cursor') screen.cursor = { column: Number(rest[0]), row: Number(rest[1]) };
    else if (word === 'vary') {
      const [first, last] = range(rest[0]);
      const spans = rest.length > 1 ? rest.slice(1).map(range) : [[1, journey.columns]];
      for (let row = first; row <= last; ++row) {
        for (const [from, to] of spans) for (let c = from; c <= to; ++c) screen.varies[row - 1][c - 1] = true;
      }
    } else fail(journey.name, at + 1, `unknown line in a screen "${word}"`);
  }
  if (screen.text.length !== journey.rows) fail(journey.name, screen.line, `screen "${name}" has ${screen.text.length} rows`);
  for (let row = 1; row <= journey.rows; ++row) {
    screen.attributes.push(attributeRows.get(row) ?? base.repeat(journey.columns));
  }
  return [screen, at];
}

// `library`: screens by name, for "see NAME" (a screen of the journey's own comes first).
export function parseJourney(text, name, library = new Map()) {
  const journey = { name, program: '', rows: 25, columns: 80, skips: new Map(), bench: '', steps: [] };
  const own = new Map();
  const lines = text.split('\n');
  for (let at = 0; at < lines.length; ++at) {
    const line = lines[at].trim();
    if (line === '' || line.startsWith('#')) continue;
    const space = line.indexOf(' ');
    const word = space < 0 ? line : line.slice(0, space);
    const rest = space < 0 ? '' : line.slice(space + 1).trim();
    const step = { line: at + 1, kind: word, text: rest };
    if (word === 'program') journey.program = rest;
    else if (word === 'window') [journey.columns, journey.rows] = rest.split('x').map(Number);
    else if (word === 'skip') journey.skips.set(rest.slice(0, rest.indexOf(':')).trim(), rest.slice(rest.indexOf(':') + 1).trim());
    else if (word === 'bench') journey.bench = rest;
    else if (word === 'type') journey.steps.push({ ...step, text: line.slice(5) });
    else if (['key', 'wait', 'change', 'picture'].includes(word)) journey.steps.push(step);
    else if (word === 'exit') journey.steps.push({ ...step, exitCode: Number(rest) });
    else if (word === 'screen') {
      const [screen, end] = readScreen(lines, at, journey, rest);
      journey.steps.push({ ...step, kind: 'screen', screen });
      own.set(rest, screen);
      at = end;
    } else if (word === 'see') {
      const screen = own.get(rest) ?? library.get(rest);
      if (!screen) fail(name, at + 1, `no screen "${rest}"`);
      journey.steps.push({ ...step, kind: 'screen', screen });
    } else fail(name, at + 1, `unknown line "${word}"`);
  }
  if (journey.program === '') fail(name, 1, 'no "program" line');
  return journey;
}

const read = (file) => readFileSync(new URL(file, kDir), 'utf8');

// The screens of the "*.screens" files, by name.
function screenLibrary() {
  const library = new Map();
  for (const file of readdirSync(kDir).filter((f) => f.endsWith('.screens'))) {
    for (const step of parseJourney(read(file), file).steps) library.set(step.screen.name, step.screen);
  }
  return library;
}

export function journeyFiles() {
  const library = screenLibrary();
  return readdirSync(kDir).filter((f) => f.endsWith('.journey')).sort()
    .map((f) => parseJourney(read(f), f.slice(0, -'.journey'.length), library));
}

// The attribute digit of a cell the page describes in two hex digits.
function digit(hex) {
  const attribute = parseInt(hex, 16);
  return (attribute & 0x70) !== 0 ? '*' : (attribute & 0x0F).toString(16).toUpperCase();
}

// The rows where `s` (a Screen of program_page.mjs) is not `screen`, as "got" and "want".
export function difference(s, screen) {
  const report = [];
  screen.text.forEach((want, r) => {
    const got = s.text[r] ?? '';
    const gotDigits = [...(s.attributes[r] ?? '').matchAll(/../g)].map((m) => digit(m[0])).join('');
    const same = [...want].every((glyph, c) => screen.varies[r][c] ||
      (got[c] === glyph && gotDigits[c] === screen.attributes[r][c]));
    if (!same) report.push(` row ${r + 1}\n   got |${got}| ${gotDigits}\n  want |${want}| ${screen.attributes[r]}`);
  });
  if (screen.cursor && (s.cursorColumn !== screen.cursor.column || s.cursorRow !== screen.cursor.row)) {
    report.push(` cursor: got ${s.cursorColumn} ${s.cursorRow}, want ${screen.cursor.column} ${screen.cursor.row}`);
  }
  return report.join('\n');
}

// Keys by the journey's names on the page; a character the automation cannot type is
// dispatched as the browser would.
async function typeText(p, text) {
  for (const c of text) {
    if (c >= ' ' && c <= '~') await p.type(c);
    else await p.dispatchKey(c);
  }
}

async function expectScreen(p, journey, step) {
  let last = null;
  const shown = (s) => {
    last = s;
    return difference(s, step.screen) === '' && (!step.screen.waiting || s.waiting);
  };
  try {
    await p.expect(shown, `screen "${step.screen.name}"`, kScreenPatience);
  } catch (error) {
    const why = last ? difference(last, step.screen) || ' the program does not wait for a key' : '';
    throw new Error(`${journey.name}.journey:${step.line}: screen "${step.screen.name}" not shown; it differs in\n${why}\n${error.message}`);
  }
}

export async function runJourney(p, journey) {
  for (const step of journey.steps) {
    if (step.kind === 'key') {
      for (const name of step.text.split(/ +/)) await p.press(name === 'Space' ? ' ' : name);
    } else if (step.kind === 'type') {
      await typeText(p, step.text);
    } else if (step.kind === 'screen') {
      await expectScreen(p, journey, step);
    } else if (step.kind === 'exit') {
      await p.expect((s) => s.exitCode === step.exitCode,
                     `${journey.name}.journey:${step.line}: exit code ${step.exitCode}`, kScreenPatience);
    }
  }
}

// The journey files as journeys of the browser suite, each on its program's page.
export function fileJourneys() {
  return journeyFiles().filter((j) => !j.skips.has('web')).map((journey) => ({
    name: `${journey.name}.journey`,
    page: `${journey.program}.html`,
    run: (p) => runJourney(p, journey),
  }));
}

// A check that a page's screen is the one named `name` in the screens files or in a journey
// (the first found), for the page's own tests.
export function screenNamed(name) {
  const found = screenLibrary().get(name) ?? journeyFiles().flatMap((j) => j.steps)
    .find((step) => step.kind === 'screen' && step.screen.name === name)?.screen;
  if (!found) throw new Error(`no screen "${name}" in tests/journeys`);
  return (s) => difference(s, found) === '';
}
