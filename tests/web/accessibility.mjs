// axe-core on the pages, in the browser the suite runs: every rule of its default set, each
// violation and each result it leaves for a person to review ("incomplete") a failure.
// axeJourney(PAGE, STATES) makes a journey of the suite for any page by its path (the lab's
// page too): the page as it opens, then each state STATES reach in turn.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const kAxe = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// axe-core in a frame, with the page's own check options: it tests a frame (the lab runs
// its program in one) only where it runs too. The screen's frame glyphs are text in its
// colours, checked as text: axe's default sets text of symbols alone aside for review. (The
// shade is painted, its text set at size 0: no text drawn to check.)
const kSetUp = `window.axe || (() => { ${kAxe}\n })();
  window.axe.configure({ checks: [{ id: 'color-contrast',
    options: { ...window.axe._audit.checks['color-contrast'].options, ignoreUnicode: false } }] });`;

// The findings on the tab as it stands, its frames' included, one line each: the rule, its
// impact, and where.
export async function axeFindings(tab) {
  for (const frame of tab.frames()) await frame.evaluate(kSetUp);
  const results = await tab.evaluate(async () => {
    const found = await window.axe.run(document, { resultTypes: ['violations', 'incomplete'] });
    const lines = (kind, list) => list.map((rule) =>
      `${kind} ${rule.id} (${rule.impact ?? 'no impact'}): ${rule.help}; at ` +
      rule.nodes.map((node) => {
        const why = [...node.any, ...node.all, ...node.none].map((check) => check.message).filter(Boolean);
        return `${node.target.join(' ')}${why.length > 0 ? ` (${why.join('; ')})` : ''}`;
      }).join(', '));
    return [...lines('violation', found.violations), ...lines('to review', found.incomplete)];
  });
  return results;
}

export async function expectNoAxeFindings(p, what) {
  const findings = await axeFindings(p.tab);
  if (findings.length > 0) throw new Error(`axe-core on ${what}:\n  ${findings.join('\n  ')}`);
}

// `states`: [label, async (p) => the page brought to that state and waited for], in order.
export function axeJourney(page, states = [], opened = async () => {}) {
  return {
    name: `accessibility: axe-core finds nothing on ${page}, ${['as it opens', ...states.map(([label]) => label)].join(', ')}`,
    page,
    async run(p) {
      await opened(p);
      await expectNoAxeFindings(p, `${page} as it opens`);
      for (const [label, reach] of states) {
        await reach(p);
        await expectNoAxeFindings(p, `${page}, ${label}`);
      }
    },
  };
}
