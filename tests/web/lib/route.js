'use strict';
// The first minutes of a new game played by finger, as a player does it: Start on the title, the
// five opening pages, the tutorial, then the coat in room 1, which gives the handkerchief.
const {sleep} = require('./browser');
const g = require('./game');

// Hit centres on the reference canvas (units, centre origin, y up) of what is tapped: where the
// native runner taps these objects on a tall phone screen.
const AT = {
  AdClose: [390, 540],
  ButtonLater: [0, -97],
  ButtonStart: [0, -200],
  ButtonContinue: [0, -370],
  ButtonSound: [300, -540],
  ButtonNext: [400, -850],
  ButtonTutorial: [0, 0],
  Coat: [395, 164],
  TextArea: [0, 520],
};

function tap(page, name) {
  return g.tapAt(page, ...AT[name]);
}

// Closes what opens over the title once its logo is down: the company's card, or every third
// visit the review prompt (asked again later).
async function closeTitlePopup(page) {
  await g.ready(page);
  await g.until(page, 'expect scene TitleScene');
  const end = Date.now() + 15000;
  for (;;) {
    if ((await g.check(page, 'expect active AdCompanySpot yes')) === '') {
      await g.still(page);  // opened: taps wait until it has come in
      await tap(page, 'AdClose');
      await g.until(page, 'expect active AdCompanySpot no');
      await g.still(page);
      return 'AdCompanySpot';
    }
    if ((await g.check(page, 'expect active Popup_Review yes')) === '') {
      await g.still(page);
      await tap(page, 'ButtonLater');
      await g.until(page, 'expect active Popup_Review no');
      await g.still(page);
      return 'Popup_Review';
    }
    if (Date.now() > end) throw new Error(`nothing opened over the title within 15 s\n${page.logTail()}`);
    await sleep(100);
  }
}

// Plays a new game from the title to the handkerchief in bag slot 1; screen(name) is awaited at
// each screen the touch test compares: company (its card over the title), title, story1, tutorial, item.
async function toFirstItem(page, screen = async () => {}) {
  await g.ready(page);
  await g.until(page, 'expect scene TitleScene');
  await g.until(page, 'expect active AdCompanySpot yes', 15000);
  await screen('company');
  await closeTitlePopup(page);
  await screen('title');

  await tap(page, 'ButtonStart');
  await g.until(page, 'expect scene MangaScene');
  // Taps are held back while a scene fades in, as a player's would be: wait for a still screen.
  await g.still(page);
  await screen('story1');

  for (let i = 0; i < 5; i++) {
    await tap(page, 'ButtonNext');
    await sleep(900);  // a page turns in about half a second; taps during it are not taken
  }
  await g.until(page, 'expect scene GameScene');
  await g.until(page, 'expect room 1');
  await g.until(page, 'expect active Tutorial1 yes');
  await g.still(page);
  await screen('tutorial');

  await tap(page, 'ButtonTutorial');
  await sleep(400);
  await tap(page, 'ButtonTutorial');
  await g.until(page, 'expect flag TutorialFinish 1');
  await sleep(600);

  const before = await g.check(page, 'expect slot 1 0');
  if (before !== '') throw new Error(`the bag is not empty before the coat: ${before}`);
  await tap(page, 'Coat');
  await g.until(page, 'expect slot 1 1');
  await g.until(page, 'expect active Popup_GetItem yes');
  await screen('item');
}

// From the title of a begun game into room 1 with Continue.
async function continueGame(page) {
  await closeTitlePopup(page);
  await tap(page, 'ButtonContinue');
  await g.until(page, 'expect scene GameScene');
  await g.until(page, 'expect room 1');
  await g.still(page);
}

module.exports = {AT, tap, closeTitlePopup, toFirstItem, continueGame};
