// The magazine's own part of its page (index.html, after page.js): links to an article, and the
// address that follows the reader.
//
// What the screen shows is read as page.js's text layer reads it (screen_reading.js): the menu
// is the screen with two lists, the sections and the articles, the chosen entry of each on its
// bar; an article is open when the menu gave way to a screen whose title row is the chosen
// article's title. The program is not asked anything and not changed: the page only reads its
// screen and types keys.
//
// #a=S.P in the address opens article P of section S (both from 1, as the menu counts them): the
// page types the keys a reader would, one each time the program waits for one, chosen by what
// the screen shows: any key past the title, PgDn to the section, Down to the article, Enter. A
// link to no article says so in one line and leaves the reader at the menu. While an article is
// open the address says #a=S.P (replaced, not pushed: moving between articles adds no history),
// and at the menu it says none, so a reload, a bookmark or a shared address opens the same article.
'use strict';

(function () {
  const page = window.brolikPage;

  // The link in the address: none, { section, article } (from 1), or { wrong } for an #a= that
  // names no article in the form S.P.
  function linkOf(hash) {
    if (!hash.startsWith('#a=')) return null;
    const m = /^#a=([0-9]{1,3})\.([0-9]{1,3})$/.exec(hash);
    if (m) return { section: Number(m[1]), article: Number(m[2]) };
    let wrong = hash.slice(3);
    try {
      wrong = decodeURIComponent(wrong);
    } catch (e) {
      // not percent-encoded text: said as it stands
    }
    return { wrong: wrong.length > 40 ? wrong.slice(0, 40) + '…' : wrong };
  }

  // A new link in the same tab (another article's "Na ekranie") starts the magazine again.
  // What the address said when the page last wrote it or took it in. Another address there means
  // the reader or a link changed it, and its hashchange (which may reload the page) is on its way:
  // until it has come, the page must not write over it.
  let knownHash = location.hash;
  window.addEventListener('hashchange', () => {
    if (linkOf(location.hash)) location.reload();
    else knownHash = location.hash;
  });

  let link = linkOf(location.hash);
  let typed = 0;  // keys the link typed
  // A link never takes more keys than the longest way to an article of the issue.
  const mostKeys = 64;

  // The menu as last read: its two lists, and the section and article chosen (from 1).
  let menu = null;
  function readMenu(reading) {
    if (reading.lists.length < 2) return false;
    const [sections, articles] = reading.lists;
    menu = { sections, articles, section: sections.current + 1, article: articles.current + 1,
             title: articles.items[articles.current] };
    return true;
  }

  // The link's line, and the screen it was shown over: the next other screen takes it away.
  let noteOver = null;
  const screenOf = (reading) => reading.lines.join('\n');

  function noArticle(reading) {
    let why;
    if (link.wrong !== undefined) {
      why = 'Adres „#a=' + link.wrong + '” nie wskazuje artykułu (ma postać #a=dział.numer, na przykład #a=3.2).';
    } else if (link.section < 1 || link.section > menu.sections.items.length) {
      why = 'W tym numerze nie ma działu ' + link.section + ' (są działy od 1 do ' + menu.sections.items.length + ').';
    } else {
      why = 'W dziale ' + link.section + ' nie ma artykułu ' + link.article + ' (są artykuły od 1 do ' +
            menu.articles.items.length + ').';
    }
    page.showNote(why + ' Oto spis treści.');
    noteOver = screenOf(reading);
    link = null;
    return null;
  }

  // The link's next key at the menu (none when it has led to no article).
  function linkKey(reading) {
    if (link.wrong !== undefined || link.section < 1 || link.section > menu.sections.items.length) {
      return noArticle(reading);
    }
    if (menu.section < link.section) return 'PageDown';
    if (menu.section > link.section) return 'PageUp';
    if (link.article < 1 || link.article > menu.articles.items.length) return noArticle(reading);
    if (menu.article < link.article) return 'ArrowDown';
    if (menu.article > link.article) return 'ArrowUp';
    link = null;
    return 'Enter';
  }

  function address(hash) {
    if (location.hash !== knownHash || location.hash === hash) return;
    history.replaceState(history.state, '', location.pathname + location.search + hash);
    knownHash = location.hash;
  }

  // The link's first key passes the title, once it shows.
  page.onFirstPicture(() => {
    if (!link) return;
    ++typed;
    page.typeKey('Space', ' ');
  });

  page.onScreen((reading, waiting) => {
    if (!waiting) return;
    const atMenu = readMenu(reading);
    if (noteOver !== null && noteOver !== screenOf(reading)) {
      page.hideNote();
      noteOver = null;
    }
    if (link) {
      // Until the menu shows (the title passing), the link waits.
      if (typed === 0 || !atMenu) return;
      if (typed >= mostKeys) link = null;  // the menu did not come where the keys led: given up
      const key = link ? linkKey(reading) : null;
      if (key) {
        ++typed;
        setTimeout(() => page.typeKey(key, key), 0);
        return;
      }
    }
    // The article the menu had chosen is open when its title heads the screen.
    const open = !atMenu && menu !== null && reading.lines[1] !== '' && menu.title.startsWith(reading.lines[1]);
    address(open ? '#a=' + menu.section + '.' + menu.article : '');
  });
})();
