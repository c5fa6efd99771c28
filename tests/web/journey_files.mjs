// The journeys of tests/journeys, run on a page in real time: each key sent once the screen
// before it has shown, each screen waited for with a time limit. The journeys are read by
// the C++ reader (tools/journeys), which the web build runs to write them to
// build/web/journeys.json. Cells a journey marks as varying are left out; every other
// cell's text and attribute digit must be what the journey says.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { kPatience } from './program_page.mjs';

// How long a screen is waited for: movecount's whole series takes 45 s of the program's own
// delays, and a machine may have every core busy.
const kScreenPatience = 4 * kPatience;

let buildFolder = new URL('../../build/web', import.meta.url).pathname;
let loaded = null;

// The web build whose journeys.json the suite reads (run.mjs's --build).
export function useBuild(folder) {
  buildFolder = folder;
  loaded = null;
}

function journeysJson() {
  if (loaded) return loaded;
  const file = join(buildFolder, 'journeys.json');
  let data;
  try {
    data = JSON.parse(readFileSync(file, 'utf8'));
  } catch (error) {
    throw new Error(`no journeys at ${file} (the web build writes it): ${error.message}`);
  }
  const screens = new Map(data.screens.map((screen) => [screen.name, screen]));
  const journeys = data.journeys.map((j) => ({ ...j, skips: new Map(Object.entries(j.skips)) }));
  loaded = { screens, journeys };
  return loaded;
}

export function journeyFiles() {
  return journeysJson().journeys;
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
    const same = [...want].every((glyph, c) => screen.varies[r][c] === 'x' ||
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
// (the first found), for the page's own tests; looked up when first used.
export function screenNamed(name) {
  let found = null;
  const find = () => {
    const { screens, journeys } = journeysJson();
    found = screens.get(name) ?? journeys.flatMap((j) => j.steps)
      .find((step) => step.kind === 'screen' && step.screen.name === name)?.screen;
    if (!found) throw new Error(`no screen "${name}" in tests/journeys`);
    return found;
  };
  return (s) => difference(s, found ?? find()) === '';
}
