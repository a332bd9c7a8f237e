'use strict';
// The whole story, in both languages, played by the in-page play-script runner. Its parts are
// restarts on one save: each part is the page opened again on the save the part before left.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const {useSite, pageUrl, freshSave, scriptArgs, scriptParts, PLAY} = require('./lib/game');
const path = require('node:path');

const site = useSite();
const PART_TIMEOUT_MS = 10 * 60 * 1000;

// Runs one part in the page and returns window.escapeTest once it has left 'running'.
async function runPart(page, file, save) {
  const args = scriptArgs(path.join(PLAY, file));
  await page.goto(pageUrl(site.url, {...args, save, play: `play/${file}`}));
  await page.waitFor("window.escapeTest && window.escapeTest.state !== 'running'",
    {timeoutMs: PART_TIMEOUT_MS, intervalMs: 500, what: `${file} to finish`});
  return page.eval('window.escapeTest');
}

for (const name of ['whole_story_en', 'whole_story_ja']) {
  test(`${name} plays through in the page`, {timeout: 5 * PART_TIMEOUT_MS}, async () => {
    const save = freshSave(name);
    const page = await site.browser.open('about:blank');
    try {
      for (const file of scriptParts(name)) {
        const result = await runPart(page, file, save);
        const output = Array.isArray(result.output) ? result.output.join('\n') : String(result.output);
        assert.equal(result.state, 'passed', `${file} ${result.state} (exit ${result.exitCode}):\n${output}\n--- console ---\n${page.logTail()}`);
        assert.equal(result.exitCode, 0, `${file} passed with exit ${result.exitCode}`);
        // As natively: a controller that looked up a name it does not declare fails the script.
        const undeclared = page.log.filter((l) => l.includes('undeclared name:'));
        assert.deepEqual(undeclared, [], `${file} looked up undeclared names`);
        page.log.length = 0;
      }
    } finally {
      await page.close();
    }
  });
}
