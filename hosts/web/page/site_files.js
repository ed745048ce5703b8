// The files of the site as the site was built with them: what the page hands its program (the
// issue's files) and the program's WebAssembly are taken only when their bytes are the ones the
// build listed.
//
// The build writes every file of the site with its SHA-256 into SHA256SUMS, as sha256sum writes
// it (by the step that writes the service worker; once the worker serves the site, it answers for
// that list from its own). A copy from the browser's HTTP cache that is not the listed one may be
// of an older site: it is fetched once more from the server itself, and what is still not the
// listed file is refused, never run. Where the page cannot know the hashes (a server without the
// list, a browser that computes no SHA-256 outside https and this machine), files are taken as
// they come, as before there was a list.
'use strict';

window.brolikSiteFiles = (function () {
  const DAMAGED_HEADER = 'Site-File-Damaged';  // the service worker's refusal of a damaged file
  const subtle = window.crypto && window.crypto.subtle;

  // The list, once: a Map from a file's path in the site to its SHA-256 (empty: not known).
  const hashes = !subtle ? Promise.resolve(new Map()) :
    fetch('SHA256SUMS', { cache: 'no-cache' })
      .then((r) => (r.ok ? r.text() : ''), () => '')
      .then((text) => {
        const known = new Map();
        for (const line of text.split('\n')) {
          const row = /^([0-9a-f]{64}) [ *](.+)$/.exec(line);
          if (row) known.set(row[2], row[1]);
        }
        return known;
      });

  async function sha256(bytes) {
    const digest = await subtle.digest('SHA-256', bytes);
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // A file of the site by its path: { bytes } (an ArrayBuffer), or { missing: true } when it
  // cannot be had, or { damaged: true } when what came is not the file the site was built with.
  async function get(path) {
    const wanted = (await hashes).get(path);
    for (const mode of ['default', 'reload']) {
      let response;
      try {
        response = await fetch(path, { cache: mode });
      } catch (err) {
        return { missing: true };
      }
      if (response.headers.has(DAMAGED_HEADER)) return { damaged: true };
      if (!response.ok) return { missing: true };
      const bytes = await response.arrayBuffer();
      if (wanted === undefined || (await sha256(bytes)) === wanted) return { bytes };
    }
    return { damaged: true };
  }

  return { get };
})();
