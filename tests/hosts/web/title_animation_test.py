"""The README's title animation plays in Chromium: the browser's own image decoder (WebCodecs'
ImageDecoder) finds in it the frames, the loop and the frame durations that its animation chunks
give, read here from the file itself.

    title_animation_test.py DOCS

DOCS is the folder of the README's pictures (docs/), served on 127.0.0.1 so that the browser
fetches the picture as a reader's browser does. A still PNG, or one whose animation chunks the browser does not take,
fails. Exit status 77 (skipped) without Chromium.
"""

import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_run  # noqa: E402

PICTURE = 'pictures/title_animation.png'
SIGNATURE = b'\x89PNG\r\n\x1a\n'


def animation_chunks(data):
    """(num_frames, num_plays, [frame duration in microseconds]) from a PNG's acTL and fcTL chunks,
    in file order; num_frames None when there is no acTL."""
    if data[:8] != SIGNATURE:
        raise AssertionError('%s is not a PNG' % PICTURE)
    num_frames = num_plays = None
    durations = []
    at = 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise AssertionError('%s: chunk %s at byte %d has a wrong CRC' % (PICTURE, kind, at))
        if kind == b'acTL':
            num_frames, num_plays = struct.unpack('>II', body)
        elif kind == b'fcTL':
            delay_num, delay_den = struct.unpack('>HH', body[20:24])
            # A denominator of 0 means hundredths of a second.
            durations.append(delay_num * 1000000 // (delay_den or 100))
        at += 12 + length
    return num_frames, num_plays, durations


# What the browser's decoder makes of the picture, served by the same server as the page.
DECODE_JS = r'''
(async () => {
  const bytes = await (await fetch(%s)).arrayBuffer();
  const out = {};
  for (const type of ['image/apng', 'image/png']) {
    if (!(await ImageDecoder.isTypeSupported(type))) continue;
    const decoder = new ImageDecoder({ data: bytes, type });
    await decoder.tracks.ready;
    await decoder.completed;
    const track = decoder.tracks.selectedTrack;
    const durations = [];
    for (let i = 0; i < track.frameCount; ++i) {
      const { image } = await decoder.decode({ frameIndex: i });
      durations.push(image.duration);
      image.close();
    }
    out[type] = { frameCount: track.frameCount, animated: track.animated,
                  repetitionCount: String(track.repetitionCount), durations };
    decoder.close();
  }
  return out;
})()
'''


def check(decoded, num_frames, num_plays, durations):
    """What is wrong with one decoder's reading of the picture, or None."""
    loops = 'Infinity' if num_plays == 0 else str(num_plays - 1)
    if decoded['frameCount'] != num_frames:
        return 'frameCount %d, the file has %d frames' % (decoded['frameCount'], num_frames)
    if not decoded['animated']:
        return 'not animated'
    if decoded['repetitionCount'] != loops:
        return 'repetitionCount %s, the file says %s (num_plays %d)' % (decoded['repetitionCount'], loops, num_plays)
    for i, (got, wanted) in enumerate(zip(decoded['durations'], durations)):
        if got != wanted:
            return 'frame %d lasts %s us, the file says %d us' % (i, got, wanted)
    return None


def run(docs):
    with open(os.path.join(docs, PICTURE), 'rb') as f:
        num_frames, num_plays, durations = animation_chunks(f.read())
    if num_frames is None:
        raise AssertionError('%s has no acTL chunk: a still picture' % PICTURE)
    if num_frames < 2 or len(durations) != num_frames:
        raise AssertionError('%s: acTL says %d frames, %d fcTL chunks' % (PICTURE, num_frames, len(durations)))
    with browser_run.served(docs) as (site, browser):
        page = browser.open(site.url(PICTURE))
        page.wait_for('document.readyState === "complete"', 60, what='the picture to load')
        if not page.evaluate('typeof ImageDecoder === "function"'):
            raise AssertionError('this Chromium has no ImageDecoder')
        readings = page.evaluate(DECODE_JS % json.dumps(site.url(PICTURE)))
    if not readings:
        raise AssertionError('the browser decodes neither image/apng nor image/png')
    for type, decoded in readings.items():
        wrong = check(decoded, num_frames, num_plays, durations)
        if wrong:
            raise AssertionError('%s decoded as %s: %s' % (PICTURE, type, wrong))
    return '%s plays in Chromium as %s: %d frames, %s, first frame %d us' % (
        PICTURE, ' and '.join(readings), num_frames,
        'looping' if num_plays == 0 else '%d plays' % num_plays, durations[0])


def main():
    return browser_run.main(__doc__, run, 1)


if __name__ == '__main__':
    sys.exit(main())
