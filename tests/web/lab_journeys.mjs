// The lab page (lab.html) in a browser, as a student uses it: a file written, checked and
// run in sortbench, a compile error marked, a method that never ends left with Ctrl-C, a
// reload that keeps the work. Every step waits for the state it reads.
import { readFileSync } from 'node:fs';

import { kPatience } from './program_page.mjs';

const read = (path) => readFileSync(new URL(path, import.meta.url), 'utf8');
const kBroken = read('../support/broken_sort_methods.h');
// The five reference sorts of the checker's tests, as a student's method file.
const kCorrect = (() => {
  const text = read('../sort_check/reference_sorts.h');
  const sorts = text.slice(text.indexOf('template <class Element>'), text.indexOf('// The same names and order'));
  return `#pragma once\n#include <utility>\nnamespace sortbench {\n${sorts}}  // namespace sortbench\n`;
})();
// What the terminal's checker says of the broken file's methods, in order (its class
// table's words), and its first line for the one that never ends, with --time-limit 1.
// The same without its iostream: a quicker compile, for the runs that need no printing.
const kBrokenQuick = kBroken.replace('#include <iostream>\n', '')
  .replace(/\n *std::cout <<[^\n]*/, '');
const kBrokenVerdicts = ['did not finish', 'sorts', 'crashed', 'wrong', 'wrong'];
const kNeverEnds = 'Egyszerü cserés: did not finish within 1 s on "Növekedôen", 100 elements';

function expectEqual(actual, expected, what) {
  const [a, e] = [JSON.stringify(actual), JSON.stringify(expected)];
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

const lab = (page) => ({ page: `lab.html?time-limit=1&${page}` });

async function state(p, wanted) {
  await p.tab.waitForFunction((w) => w.includes(document.body.dataset.state), { timeout: 4 * kPatience }, wanted);
}

async function ready(p, text) {
  await state(p, ['ready']);
  if (text !== undefined) await p.tab.evaluate((t) => window.lab.setText(t), text);
}

async function verdicts(p) {
  await p.tab.click('#check');
  await state(p, ['checked', 'not-compiled']);
  return p.tab.$$eval('#verdicts li', (items) => items.map((i) => [i.dataset.verdict, i.textContent]));
}

// The program's screen in the lab's frame, as text rows; null before it runs.
const frameText = () => {
  const frame = document.getElementById('program');
  const screen = frame.contentDocument?.getElementById('screen');
  return frame.contentWindow?.webConsole && screen ? [...screen.children].map((r) => r.textContent).join('\n') : null;
};

async function onFrame(p, has, what) {
  try {
    await p.tab.waitForFunction((f, t) => (new Function(`return (${f})()`)())?.includes(t),
                                { timeout: kPatience, polling: 20 }, String(frameText), has);
  } catch (error) {
    throw new Error(`no ${what} ("${has}") in the frame:\n${await p.tab.evaluate(frameText)}`);
  }
}

// Futtatás, then the keys of the sort menu's method (`key`) once each screen is up.
async function runMethod(p, key) {
  await p.tab.click('#run');
  await p.tab.waitForFunction(() => document.getElementById('program').contentWindow?.webConsole?.waitingForKey,
                              { timeout: kPatience, polling: 20 });
  await p.type('r');
  await onFrame(p, 'Rendezések', 'sort menu');
  await p.type(key);
}

export const journeys = [
  {
    name: 'lab: five correct methods all sort',
    ...lab('correct'),
    async run(p) {
      await ready(p, kCorrect);
      const got = await verdicts(p);
      expectEqual(got.map(([v]) => v), Array(5).fill('sorts'), 'the verdicts');
      expectEqual(got[0][1], 'Egyszerü cserés: sorts. 25 runs, every fill at 100, 101, 500, 999, 1000 elements.\n',
                  'the first report');
    },
  },
  {
    name: 'lab: the five broken methods get the terminal checker\'s five verdicts',
    ...lab('broken'),
    async run(p) {
      await ready(p, kBroken);
      const got = await verdicts(p);
      expectEqual(got.map(([v]) => v), kBrokenVerdicts, 'the verdicts');
      expectEqual(got[0][1].split('\n')[0], kNeverEnds, 'the method that never ends');
      expectEqual(got[2][1].split('\n')[0], 'Buborék: crashed (segmentation fault) on "Növekedôen", 100 elements',
                  'the method that writes through a null pointer');
    },
  },
  {
    name: 'lab: a compile error is marked at its line, with the compiler\'s words',
    ...lab('error'),
    async run(p) {
      const lines = kCorrect.split('\n');
      const at = lines.findIndex((l) => l.includes('std::swap(Work[i], Work[minimum]);'));
      lines[at] = lines[at].replace(';', '');
      await ready(p, lines.join('\n'));
      await verdicts(p);
      const marks = await p.tab.evaluate(() => window.lab.marks());
      const errors = marks.filter((m) => m.severity === 'error');
      expectEqual(errors.length > 0 && errors[0].line, at + 1, 'the error\'s line');
      expectEqual(errors[0].message.startsWith('expected \';\''), true, `the message (${errors[0].message})`);
      await p.tab.waitForSelector('.cm-lint-marker-error');
      expectEqual((await p.tab.$eval('#messages', (e) => e.textContent)).includes(`sortbench/sort_methods.h:${at + 1}:`), true,
                  'the messages name the student\'s file and line');
    },
  },
  {
    // The second compile of a file takes its standard headers precompiled, built after
    // the first: its messages must be the first's, and a header the file does not
    // include must stay missing.
    name: 'lab: a file compiles the same with its headers precompiled, and gets no header it does not include',
    ...lab('prelude'),
    async run(p) {
      const withWarning = kCorrect.replace('#include <utility>', '#include <utility>\n#include <climits>\n#include <cstdio>')
        .replace('int minimum = i;', 'int minimum = i;\n    int unused = 0;');
      await ready(p, withWarning);
      const first = await verdicts(p);
      const firstMessages = await p.tab.$eval('#messages', (e) => e.textContent);
      expectEqual(firstMessages.includes("unused variable 'unused'"), true, `the warning:\n${firstMessages}`);
      await p.tab.evaluate((t) => window.lab.setText(t), withWarning + '// again\n');
      expectEqual(await verdicts(p), first, 'the verdicts');
      expectEqual(await p.tab.$eval('#messages', (e) => e.textContent), firstMessages, 'the messages');

      await p.tab.evaluate((t) => window.lab.setText(t), withWarning.replace('#include <cstdio>\n', '')
        .replace('int unused = 0;', 'std::printf("x");'));
      await verdicts(p);
      expectEqual(await p.tab.$eval('#state', (e) => e.textContent), 'Nem fordult le: 1 hiba.', 'no printf without <cstdio>');
    },
  },
  {
    name: 'lab: a module that asks for more than printing is refused before it runs',
    ...lab('refused'),
    async run(p) {
      await ready(p, kCorrect.replace('#include <utility>', '#include <utility>\n#include <ctime>')
        .replace('int minimum = i;', 'int minimum = i + static_cast<int>(std::time(nullptr) % 1);'));
      await verdicts(p);
      const messages = await p.tab.$eval('#messages', (e) => e.textContent);
      expectEqual(/nem ad: .*wasi_snapshot_preview1\.clock_time_get/.test(messages), true, `the refusal:\n${messages}`);
      expectEqual(await p.tab.$$eval('#verdicts li', (items) => items.length), 0, 'verdicts');
    },
  },
  {
    name: 'lab: a student\'s bubble sort sorts a descending fill in the sort menu',
    ...lab('bubble'),
    async run(p) {
      await ready(p, kCorrect);
      await p.tab.click('#run');
      await p.tab.waitForFunction(() => document.getElementById('program').contentWindow?.webConsole?.waitingForKey,
                                  { timeout: kPatience, polling: 20 });
      await p.type('f');
      await onFrame(p, 'Föltöltések', 'fill menu');
      await p.type('c');
      await onFrame(p, ' 100:', 'descending fill listed');
      await p.press(' ');
      await onFrame(p, 'Föltöltések', 'fill menu after the listing');
      await p.type('v');
      await onFrame(p, 'Rendezési módszer', 'main menu');
      await p.type('r');
      await onFrame(p, 'Rendezések', 'sort menu');
      await p.type('b');
      await onFrame(p, 'Eltelt idô:', 'the sorted listing');
      const listed = [...(await p.tab.evaluate(frameText)).matchAll(/(\d+):\s+(-?\d+)/g)]
        .map((m) => [Number(m[1]), Number(m[2])]).sort((a, b) => a[0] - b[0]).map(([, value]) => value);
      expectEqual(listed.length === 100 && listed.every((v, i) => i === 0 || listed[i - 1] <= v), true,
                  `the listing ascending:\n${await p.tab.evaluate(frameText)}`);
    },
  },
  {
    name: 'lab: a method that never ends in the sort menu is ended by Ctrl-C',
    ...lab('forever'),
    async run(p) {
      await ready(p, kBrokenQuick);
      await runMethod(p, 'e');
      await onFrame(p, 'Egyszerü cserés rendezés', 'method\'s name while it runs');
      await p.press('Control+c');
      await onFrame(p, '^C', 'break');
      await state(p, ['ended']);
      expectEqual(await p.tab.$eval('#state', (e) => e.textContent), 'A program véget ért, kilépési kód: 255.', 'the end');
    },
  },
  {
    name: 'lab: what a method prints is shown after the program ends, under its name',
    ...lab('prints'),
    async run(p) {
      await ready(p, kBroken);
      await runMethod(p, 'm');
      await onFrame(p, 'Eltelt idô:', 'elapsed time');
      await p.press('Control+c');
      await state(p, ['ended']);
      expectEqual(await p.tab.$eval('#printed', (e) => e.textContent),
                  '--- Minimumkiválasztásos printed:\nselection sort of 100 elements\nsmallest 0\ndone, no errors\n',
                  'what it printed');
    },
  },
  {
    name: 'lab: a method that crashes ends the program, named as the terminal names it',
    ...lab('crash'),
    async run(p) {
      await ready(p, kBrokenQuick);
      await runMethod(p, 'b');
      await state(p, ['ended']);
      expectEqual(await p.tab.$eval('#printed', (e) => e.textContent), 'Buborék: crashed (segmentation fault).\n',
                  'the note');
      expectEqual(await p.tab.$eval('#state', (e) => e.textContent), 'A program véget ért, kilépési kód: 255.', 'the end');
    },
  },
  {
    name: 'lab: what is typed is kept over a reload',
    ...lab('reload'),
    async run(p) {
      await state(p, ['loading', 'ready']);
      await p.tab.evaluate(() => localStorage.clear());
      await p.tab.reload();
      await state(p, ['loading', 'ready']);
      await p.tab.focus('.cm-content');
      await p.press('Control+End');
      await p.type('// a student was here\n');
      await p.tab.reload();
      await p.tab.waitForFunction(() => window.lab?.editor.state.doc.toString().includes('// a student was here'),
                                  { timeout: kPatience });
      await p.tab.evaluate(() => localStorage.clear());
    },
  },
];

// Students' files dropped on the page, as a teacher drags them from a folder.
export async function dropFiles(p, files) {
  await p.tab.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const [name, text] of list) transfer.items.add(new File([text], name));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
}

journeys.push({
  name: 'lab: three students\' files give the terminal class mode\'s table and CSV',
  ...lab('class'),
  async run(p) {
    await ready(p);
    await dropFiles(p, [['anna.h', kBroken], ['bela.h', read('../../sortbench/sort_methods.h')],
                        ['cecil.h', 'namespace sortbench { template <class Element>\n' +
                                    'void BubbleSort(Element Work[], int n) { for (int i = 1 }\n}\n']]);
    await state(p, ['class-checked']);
    expectEqual(await p.tab.$eval('#class-table', (e) => e.textContent),
                'Student Egyszerü cserés       Minimumkiválasztásos  Buborék               ' +
                'Javított buborék      Beillesztéses         \n' +
                'anna    did not finish        sorts                 crashed               ' +
                'wrong                 wrong                 \n' +
                'bela    not written           not written           not written           ' +
                'not written           not written           \n' +
                'cecil   does not compile      does not compile      does not compile      ' +
                'does not compile      does not compile      \n', 'the table');
    const csv = await p.tab.evaluate(() => window.lab.classCsv());
    for (const line of ['student,method,verdict,first case,detail\n' +
                        '"anna","Egyszerü cserés","did not finish","""Növekedôen"", 100 elements",',
                        '"anna","Beillesztéses","wrong","""Növekedôen"", 100 elements","filled ',
                        '"cecil","Buborék","does not compile","",""\n']) {
      expectEqual(csv.includes(line), true, `the CSV has ${line}:\n${csv}`);
    }
  },
});

// The growth series' columns, as sort_growth prints them (its widths count bytes: µ is two).
const kGrowthHeader = 'Method                Fill                   n  comparisons     theory      moves' +
  '  median µs      middle half µs';
const kGrowthMethods = ['Egyszerü cserés', 'Minimumkiválasztásos', 'Buborék', 'Javított buborék', 'Beillesztéses',
                        'quicksort', 'merge sort', 'heap sort', 'Shell sort'];
const kFills = ['Növekedôen', 'Csökkenôen', 'Azonosakkal', 'Véletlennel', 'Majdnem rendezve'];

journeys.push({
  name: 'lab: the growth series of correct methods, its table, a chart per fill and the CSV',
  page: 'lab.html?time-limit=2&repeats=1&sizes=100,200&growth',
  async run(p) {
    await ready(p, kCorrect);
    await p.tab.click('#growth');
    await state(p, ['grown', 'not-compiled', 'growth-stopped']);
    const lines = (await p.tab.$eval('#growth-table', (e) => e.textContent)).split('\n').filter((l) => l !== '');
    expectEqual(lines[0], kGrowthHeader, 'the header');
    // Every fill, then every method, then every size, as sort_growth orders them.
    const expected = kFills.flatMap((fill) => kGrowthMethods.flatMap((method) => [100, 200].map((n) => [method, fill, n])));
    const rows = lines.slice(1).map((l) => [l.slice(0, 22).trim(), l.slice(22, 40).trim(), Number(l.slice(40, 46))]);
    expectEqual(rows, expected, 'the rows');
    // Simple exchange compares every pair once: the textbook's count, in both columns.
    const first = lines[1].slice(46).trim().split(/ +/);
    expectEqual(first.slice(0, 2), ['4950', '4950'], 'comparisons and theory of "Egyszerü cserés" at 100');
    // Each chart a picture named by its title, and its SVG with a line per method in each panel.
    const titles = await p.tab.$$eval('#growth-charts img', (images) => images.map((i) => i.alt));
    expectEqual(titles, kFills.map((f) => `"${f}": growth against n (both axes logarithmic)`), 'the charts\' titles');
    const charts = await p.tab.evaluate(() => window.lab.growthCharts());
    const drawn = charts.map((svg) => (svg.match(/<polyline/g) ?? []).length);
    expectEqual(drawn.every((lines) => lines >= 9), true, `a line per method in every chart: ${drawn}`);
    expectEqual(await p.tab.$$eval('#growth-charts a', (links) => links.map((a) => a.download)),
                kFills.map((f, i) => `fill-${i + 1}.svg`), 'the charts\' files');
    expectEqual(await p.tab.$eval('#growth-csv', (b) => !b.hidden), true, 'the CSV button shown');
    const csv = (await p.tab.evaluate(() => window.lab.growthCsv())).split('\n');
    expectEqual(csv[0], 'method,reference,fill,n,comparisons,theory comparisons,moves,median us,' +
                        '25th percentile us,75th percentile us,check', 'the CSV header');
    expectEqual(csv.length, expected.length + 2, 'the CSV\'s rows');
    expectEqual(csv[1].startsWith('"Egyszerü cserés",no,"Növekedôen",100,4950,4950,'), true, `the CSV's first row: ${csv[1]}`);
    // The reference methods' counts, as sort_growth counts them on the terminal.
    for (const row of ['"quicksort",yes,"Növekedôen",100,623,,299,', '"heap sort",yes,"Véletlennel",200,2447,,4071,']) {
      expectEqual(csv.some((l) => l.startsWith(row)), true, `the CSV has ${row}`);
    }
  },
});

journeys.push({
  name: 'lab: the full growth series is stopped with Esc, the page answering, the rows kept',
  page: 'lab.html?time-limit=2&repeats=1&growth-stop',
  async run(p) {
    await ready(p, kCorrect);
    await p.tab.click('#growth');
    await p.tab.waitForFunction(() => document.getElementById('growth-table').textContent.split('\n').length > 3,
                                { timeout: 4 * kPatience, polling: 20 });
    await p.tab.focus('#growth-stop');
    await p.press('Escape');
    await state(p, ['growth-stopped']);
    const lines = (await p.tab.$eval('#growth-table', (e) => e.textContent)).split('\n').filter((l) => l !== '');
    expectEqual(lines[0], kGrowthHeader, 'the header');
    expectEqual(lines.length > 2 && lines.length < 496, true, `some rows, not all: ${lines.length}`);
    expectEqual((await p.tab.$$('#growth-charts img')).length, 5, 'the charts of the rows so far');
  },
});

// The broken file's methods, and two that go wrong only at n = 200 (a size the check does
// not try): each is a line of the table, in sort_growth's words, never a stop.
journeys.push({
  name: 'lab: the growth series leaves out, in sort_growth\'s words, what does not finish or crashes',
  page: 'lab.html?time-limit=1&repeats=1&sizes=100,200&growth-broken',
  async run(p) {
    const lateFaults = kCorrect
      .replace('for (int last = ElementCount; last >= 2; --last) {',
               'for (volatile int spin = 0; ElementCount == 200; ++spin) {}\n  for (int last = ElementCount; last >= 2; --last) {')
      .replace('for (int i = 2; i <= ElementCount; ++i) {',
               'volatile int* nowhere = nullptr;\n  if (ElementCount == 200) nowhere[ElementCount] = 1;\n  for (int i = 2; i <= ElementCount; ++i) {');
    await ready(p, lateFaults);
    await p.tab.click('#growth');
    await state(p, ['grown']);
    let lines = (await p.tab.$eval('#growth-table', (e) => e.textContent)).split('\n');
    expectEqual(lines.filter((l) => l.includes('left out')), [
      'Buborék: left out from "Növekedôen", n = 200 on, it did not finish within 1 s',
      'Beillesztéses: left out from "Növekedôen", n = 200 on, it crashed (segmentation fault)'], 'the late faults');
    expectEqual(lines.filter((l) => l.startsWith('Buborék ')).length, 1, 'the rows of the method that never ends');

    // (A volatile element has no counting assignment: its null write as a plain number's.)
    await p.tab.evaluate((t) => window.lab.setText(t), kBrokenQuick.replace('volatile Element* nowhere', 'volatile int* nowhere')
      .replace('nowhere[ElementCount] = Work[1]', 'nowhere[ElementCount] = 1'));
    await p.tab.click('#growth');
    await state(p, ['grown', 'not-compiled', 'growth-stopped']);
    lines = (await p.tab.$eval('#growth-table', (e) => e.textContent)).split('\n');
    expectEqual(lines.slice(0, 2).map((l) => l.split(' on ')[0]), [
      'Egyszerü cserés: left out, it did not finish within 1 s',
      'Buborék: left out, it crashed (segmentation fault)'], 'the methods left out at their check');
    const marked = lines.filter((l) => l.endsWith('  DOES NOT SORT')).map((l) => l.slice(0, 22).trim());
    expectEqual([...new Set(marked)], ['Javított buborék', 'Beillesztéses'], 'the methods that do not sort, marked');
    expectEqual(marked.length, 2 * 5 * 2, 'marked in every row');
  },
});
