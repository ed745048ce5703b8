// The picture scaled up to any size, sharply, for the page's "fit the window" choice between
// whole scales, by the window's rule: every picture pixel becomes a block of whole device pixels,
// one wider or taller than its neighbours here and there as the scale falls, and the one device
// pixel where a block's edge falls inside it mixes the two colours by how much of it each covers.
// So edges stay one pixel soft at most and no pixel is lost or doubled by chance, as the
// browser's nearest-pixel scaling at a fractional scale would do. At a whole scale no edge falls
// inside a pixel (the page leaves those to the browser's nearest-pixel scaling).
//
// Each output pixel reads at most two picture pixels in each direction, weighted in 256ths and
// rounded to nearest once, as the window's sharp scaling does, so both give the same pixels.
//
//   const scale = window.brolikSharpScale(720, 400, 1280, 711);
//   scale.draw(pixels, x, y, w, h);  // the picture's changed rectangle, RGBA, in the scaled picture
//   context.putImageData(scale.image, 0, 0, ...scale.drawn);
'use strict';

(function () {
  // How each output pixel of an axis of `inSize` picture pixels drawn over `outSize` reads the
  // picture: pixel index[i] with weight[i] 256ths, the rest from pixel index[i] + 1.
  function axisTaps(inSize, outSize) {
    const index = new Int32Array(outSize), weight = new Int32Array(outSize);
    for (let i = 0; i < outSize; ++i) {
      const start = i * inSize;  // in 1/outSize of a picture pixel
      const a = Math.floor(start / outSize);
      const edge = (a + 1) * outSize;
      if (outSize < inSize || start + inSize <= edge) {
        index[i] = a;
        weight[i] = 256;
        continue;
      }
      // The output pixel reaches over the edge of picture pixel a into a + 1.
      const w = Math.floor(((edge - start) * 256 + Math.floor(inSize / 2)) / inSize);
      index[i] = w === 0 ? a + 1 : a;
      weight[i] = w === 0 ? 256 : w;
    }
    return { index, weight };
  }

  // The output range [first, end) of an axis whose pixels read any of picture pixels [from, to).
  function outputRange(taps, from, to) {
    const n = taps.index.length;
    let first = 0;
    while (first < n && taps.index[first] + (taps.weight[first] < 256 ? 1 : 0) < from) ++first;
    let end = first;
    while (end < n && taps.index[end] < to) ++end;
    return [first, end];
  }

  window.brolikSharpScale = function (inW, inH, outW, outH) {
    const columns = axisTaps(inW, outW), rows = axisTaps(inH, outH);
    const image = new ImageData(outW, outH);
    // Each picture row scaled across (three channels, unrounded: at most 255 * 256), as needed.
    const across = new Uint16Array((inH + 1) * outW * 3);

    function scaleAcross(pixels, row, c0, c1) {
      const src = row * inW * 4;
      let o = (row * outW + c0) * 3;
      for (let c = c0; c < c1; ++c, o += 3) {
        const left = src + columns.index[c] * 4, wx = columns.weight[c];
        const right = wx < 256 ? left + 4 : left;
        for (let ch = 0; ch < 3; ++ch) across[o + ch] = pixels[left + ch] * wx + pixels[right + ch] * (256 - wx);
      }
    }

    const scale = {
      image,
      drawn: [0, 0, 0, 0],  // x, y, w, h of the scaled picture the last draw changed
      // Scales the rectangle (x, y, w, h) of the picture (`pixels`, inW x inH RGBA) into `image`.
      draw(pixels, x, y, w, h) {
        const [c0, c1] = outputRange(columns, x, x + w);
        const [r0, r1] = outputRange(rows, y, y + h);
        if (c0 >= c1 || r0 >= r1) {
          scale.drawn = [0, 0, 0, 0];
          return;
        }
        const lastRow = Math.min(inH - 1, rows.index[r1 - 1] + 1);
        for (let row = rows.index[r0]; row <= lastRow; ++row) scaleAcross(pixels, row, c0, c1);
        const out = image.data;
        for (let r = r0; r < r1; ++r) {
          const wy = rows.weight[r];
          const top = rows.index[r] * outW * 3;
          const bottom = wy < 256 ? top + outW * 3 : top;
          let o = (r * outW + c0) * 4;
          for (let c = c0; c < c1; ++c, o += 4) {
            const t = top + c * 3, b = bottom + c * 3;
            out[o] = (across[t] * wy + across[b] * (256 - wy) + 32768) >> 16;
            out[o + 1] = (across[t + 1] * wy + across[b + 1] * (256 - wy) + 32768) >> 16;
            out[o + 2] = (across[t + 2] * wy + across[b + 2] * (256 - wy) + 32768) >> 16;
            out[o + 3] = 255;
          }
        }
        scale.drawn = [c0, r0, c1 - c0, r1 - r0];
      },
    };
    return scale;
  };
})();
