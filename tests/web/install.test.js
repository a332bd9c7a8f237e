'use strict';
// The page as a phone installs it: Chromium reads its manifest without a fault and finds nothing
// that keeps it from installing (a worker that serves the page, icons of the sizes asked for,
// full screen); the installed look, the whole viewport, is captured for a person to look at.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const g = require('./lib/game');
const route = require('./lib/route');

const site = g.useSite();
const OUT = path.resolve(__dirname, '..', '..', process.env.ESCAPE_WEB_BUILD || 'build-web-test', 'web-test-out');

test('the page can be installed, full screen in portrait with its icons', {timeout: 120000}, async () => {
  const page = await site.browser.open(g.pageUrl(site.url, {lang: 'ja', save: g.freshSave('install')}));
  try {
    await g.ready(page);
    await page.waitFor(`window.escapeOffline === 'kept' && !!navigator.serviceWorker.controller`, {timeoutMs: 60000});
    const manifest = await page.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], `the manifest reads without faults: ${JSON.stringify(manifest.errors)}`);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'fullscreen');
    assert.equal(parsed.orientation, 'portrait');
    for (const size of ['192x192', '512x512']) {
      const icon = parsed.icons.find((i) => i.sizes === size);
      assert.ok(icon, `an icon of ${size}`);
      const [w, h] = await page.eval(`new Promise((ok, no) => { const im = new Image(); im.onload = () => ok([im.naturalWidth, im.naturalHeight]);
        im.onerror = () => no(new Error('no icon')); im.src = ${JSON.stringify(icon.src)}; })`);
      assert.equal(`${w}x${h}`, size, `${icon.src} is drawn at the size it says`);
    }
    const {installabilityErrors} = await page.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], `nothing keeps it from installing: ${JSON.stringify(installabilityErrors)}`);

    // Installed, the page fills the screen with no browser bar: as the headless viewport shows it.
    await route.closeTitlePopup(page);
    fs.mkdirSync(OUT, {recursive: true});
    fs.writeFileSync(path.join(OUT, 'installed-title.png'), await page.screenshot());
  } finally {
    await page.close().catch(() => {});
  }
});
