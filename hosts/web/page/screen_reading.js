// The text layer for readers who do not see the canvas: the text screen as the module reads it
// (hosts/web/page_reading.cpp: 25 rows of 80 cells, decoration already silent, and each cell's
// attribute), made into what a screen reader can follow. Loaded before page.js, which calls it.
//
// A screen is read as pieces of text: a row is parted where two empty cells or more stand between
// text of other colours, as between two boxes side by side. Pieces that start at the same column
// on rows one under the other are a column, read down before the one beside it; a column with one
// of them on a bar (a background the screen has little of) is a list with that entry chosen: the
// menu's sections and its articles are two lists, read one after the other, not row by row across
// both. The rest is read as lines.
'use strict';

window.brolikScreenReading = (function () {
  const spoken = (cells) => cells.join('').replace(/\s+/g, ' ').trim();
  const blank = (c) => c === ' ' || /\s/.test(c);
  const background = (a) => (a >> 4) & 7;

  // The background most of the screen has: a bar in another one marks a choice.
  function usualBackground(attributes) {
    const count = new Array(8).fill(0);
    for (const a of attributes) ++count[background(a)];
    return count.indexOf(Math.max(...count));
  }

  // A row's runs of cells in another background than the usual: the bars on it. A whole row in
  // another colour is a status line, not a choice.
  function barsOf(cells, attrs, usual) {
    const bars = [];
    let start = -1;
    for (let col = 0; col <= cells.length; ++col) {
      const marked = col < cells.length && background(attrs[col]) !== usual;
      if (marked && start < 0) start = col;
      if (!marked && start >= 0) {
        const text = spoken(cells.slice(start, col));
        if (col - start < cells.length && text !== '') bars.push({ start, end: col, text });
        start = -1;
      }
    }
    return bars;
  }

  // A row's pieces of text: parted at two empty cells or more between text of other attributes.
  // Each is given its text and the bar it stands on, if any.
  function piecesOf(cells, attrs, bars) {
    const pieces = [];
    let piece = null, gap = 0;
    cells.forEach((c, col) => {
      if (blank(c)) {
        if (piece) ++gap;
        return;
      }
      if (piece && gap >= 2 && attrs[col] !== attrs[piece.end]) {
        pieces.push(piece);
        piece = null;
      }
      if (!piece) piece = { col, end: col };
      piece.end = col;
      gap = 0;
    });
    if (piece) pieces.push(piece);
    for (const p of pieces) {
      p.text = spoken(cells.slice(p.col, p.end + 1));
      p.bar = bars.find((b) => b.start <= p.col && p.end < b.end) || null;
    }
    return pieces;
  }

  // Pieces at one column on rows one under the other: a column of a box, read down before the
  // box beside it. One with exactly one of them on a bar is a list with that entry chosen.
  function columnsOf(rows) {
    const found = [];
    let open = new Map();  // column -> the run of pieces that reached the row above
    rows.forEach((pieces, row) => {
      const next = new Map();
      for (const p of pieces) {
        let run = open.get(p.col);
        if (!run) {
          run = { row, col: p.col, pieces: [] };
          found.push(run);
        }
        run.pieces.push(p);
        next.set(p.col, run);
      }
      open = next;
    });
    return found.filter((run) => run.pieces.length >= 2).sort((a, b) => a.row - b.row || a.col - b.col).map((run) => {
      for (const p of run.pieces) p.placed = true;
      const chosen = run.pieces.filter((p) => p.bar);
      if (chosen.length !== 1) return { row: run.row, lines: run.pieces.map((p) => p.text) };
      for (const p of run.pieces) p.listed = true;
      return { row: run.row, list: { items: run.pieces.map((p) => p.text), current: run.pieces.indexOf(chosen[0]) } };
    });
  }

  // What the screen holds, for the text layer and for the page's other readers (the address of
  // an open article): each row's whole text (`lines`), the lists with their chosen entries, the
  // chosen entries outside lists (`chosen`, as "row:text"), and the blocks in reading order.
  function read(text, attributes) {
    const rows = text === '' ? [] : text.split('\n').slice(0, 25).map((line) => Array.from(line));
    const usual = usualBackground(attributes);
    const barRows = [];
    const pieceRows = rows.map((cells, row) => {
      const attrs = attributes.slice(row * 80, row * 80 + cells.length);
      barRows.push(barsOf(cells, attrs, usual));
      return piecesOf(cells, attrs, barRows[row]);
    });
    const columns = columnsOf(pieceRows);
    const blocks = [];
    const chosen = [];
    pieceRows.forEach((pieces, row) => {
      for (const column of columns) {
        if (column.row !== row) continue;
        if (column.list) blocks.push({ list: column.list });
        else for (const line of column.lines) blocks.push({ line });
      }
      const line = pieces.filter((p) => !p.placed).map((p) => p.text).join(' ');
      if (line !== '') blocks.push({ line });
      for (const bar of barRows[row]) {
        if (!pieces.some((p) => p.listed && p.bar === bar)) chosen.push(row + ':' + bar.text);
      }
    });
    return { lines: rows.map(spoken), lists: columns.filter((c) => c.list).map((c) => c.list), chosen, blocks };
  }

  // The visually hidden copy of the screen and the polite live region beside it. `names` are the
  // page's names for its lists, in their order on the screen: [list, entry] ("Działy", "Dział").
  function layer(mirror, announcer, names) {
    let last = null;  // the reading shown
    let shape = '';

    const nameOf = (i) => names[i] || ['Lista', 'Pozycja'];

    function render(reading) {
      const now = reading.blocks.map((b) => (b.list ? 'L' + b.list.items.length : 'l')).join(',');
      if (now !== shape) {
        shape = now;
        mirror.textContent = '';
        let n = 0;
        for (const b of reading.blocks) {
          if (b.list) {
            const ul = document.createElement('ul');
            ul.setAttribute('aria-label', nameOf(n++)[0]);
            for (let i = 0; i < b.list.items.length; ++i) ul.appendChild(document.createElement('li'));
            mirror.appendChild(ul);
          } else {
            mirror.appendChild(document.createElement('div'));
          }
        }
      }
      reading.blocks.forEach((b, i) => {
        const element = mirror.children[i];
        if (!b.list) {
          if (element.textContent !== b.line) element.textContent = b.line;
          return;
        }
        b.list.items.forEach((item, k) => {
          const li = element.children[k];
          if (li.textContent !== item) li.textContent = item;
          if (k === b.list.current) li.setAttribute('aria-current', 'true');
          else li.removeAttribute('aria-current');
        });
      });
    }

    // What changed since the last reading: each list's entry when another is chosen (the name of
    // the list's entries, its place and its text), the chosen entries outside lists, and the
    // lines that were not there before (one new line when the reader moves down a line).
    function news(reading) {
      const said = [];
      reading.lists.forEach((list, i) => {
        const was = last && last.lists[i];
        const entry = list.items[list.current];
        if (was && was.current === list.current && was.items[was.current] === entry) return;
        said.push(nameOf(i)[1] + ' ' + (list.current + 1) + ' z ' + list.items.length + ': ' + entry);
      });
      const was = new Set(last ? last.chosen : []);
      for (const c of reading.chosen) if (!was.has(c)) said.push('Zaznaczone: ' + c.slice(c.indexOf(':') + 1));
      // A list's entries read as lines once their bar is gone (under a dialog) are not new.
      const before = new Map();
      const saw = (text) => before.set(text, (before.get(text) || 0) + 1);
      for (const b of last ? last.blocks : []) {
        if (b.list) b.list.items.forEach(saw);
        else saw(b.line);
      }
      for (const b of reading.blocks) {
        if (b.list) continue;
        const n = before.get(b.line) || 0;
        if (n > 0) before.set(b.line, n - 1);
        else said.push(b.line);
      }
      return said;
    }

    // Shows a reading; returns what was announced (nothing when nothing changed).
    function show(reading) {
      render(reading);
      const said = news(reading);
      last = reading;
      if (said.length > 0) {
        announcer.textContent = '';
        for (const line of said) {
          const p = document.createElement('p');
          p.textContent = line;
          announcer.appendChild(p);
        }
      }
      return said;
    }

    return { show };
  }

  return { read, layer };
})();
