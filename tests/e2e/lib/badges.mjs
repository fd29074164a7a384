// How a calendar's event badges are laid out in Chromium: for each badge its name and tooltip, whether it
// stays inside its day, its font size, whether its name is cut short, and where its lines break.
import assert from 'node:assert/strict';

// Runs in the page. A line break inside a word shows as two letters of one word on different lines.
function measureBadges(root) {
  // Whether this browser hyphenates the page's language at all (Chromium needs dictionaries for it).
  const probe = document.createElement('div');
  probe.style.cssText = 'width:4em;hyphens:auto;-webkit-hyphens:auto;position:absolute;visibility:hidden';
  probe.textContent = 'characteristically';
  document.body.appendChild(probe);
  const hyphenates = probe.scrollWidth <= probe.clientWidth + 1;
  probe.remove();

  const range = document.createRange();
  const lineOf = (node, i) => {
    range.setStart(node, i);
    range.setEnd(node, i + 1);
    const rect = range.getClientRects()[0];
    return rect ? Math.round(rect.top) : null;
  };
  const badges = [...document.querySelectorAll(`${root} .orvelle-event`)].map((badge) => {
    const rect = badge.getBoundingClientRect();
    const cell = badge.closest('td').getBoundingClientRect();
    const style = getComputedStyle(badge);
    const width = badge.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const walker = document.createTreeWalker(badge, NodeFilter.SHOW_TEXT);
    const brokenWords = [];
    let longestWord = 0;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const match of node.data.matchAll(/\S+/g)) {
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        longestWord = Math.max(longestWord, range.getBoundingClientRect().width);
        for (let i = match.index + 1; i < match.index + match[0].length; i++) {
          if (lineOf(node, i) !== lineOf(node, i - 1)) brokenWords.push(`${node.data.slice(match.index, i)}|${node.data.slice(i, match.index + match[0].length)}`);
        }
      }
    }
    return {
      text: badge.textContent,
      title: badge.title,
      inside: rect.left >= cell.left - 0.5 && rect.right <= cell.right + 0.5,
      font: parseFloat(style.fontSize),
      clipped: badge.scrollWidth > badge.clientWidth + 1,
      wordTooWide: longestWord > width + 0.5,
      brokenWords,
    };
  });
  return { hyphenates, badges };
}

export function badgeLayout(page, root) {
  return page.evaluate(measureBadges, root);
}

// On narrow screens, where badges wrap: names break between words only. A word wider than its day may
// break where the browser hyphenates; where it cannot, the word is cut short, and the badge's tooltip
// keeps the whole name.
export function assertWholeWords({ hyphenates, badges }, what) {
  for (const b of badges) {
    if (!hyphenates || !b.wordTooWide) assert.deepEqual(b.brokenWords, [], `${what}: ${b.text}: breaks inside a word`);
    if (b.clipped) assert.ok(b.wordTooWide, `${what}: ${b.text}: cut short although every word fits`);
    assert.equal(b.title, b.text, `${what}: ${b.text}: the whole name as tooltip`);
  }
}
