// PNG files read back to RGBA bytes, a decoder of our own on Node's zlib:
// 8-bit palette, grey, RGB or RGBA pictures, not interlaced, any filters; what
// formix-run writes (through libpng, or in the web build through Node's zlib).
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// {width, height, rgba: Uint8Array}
function decodePng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
  let at = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR')
      header = {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                colour: body[9], interlace: body[12]};
    else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  if (!header || header.depth !== 8 || header.interlace !== 0)
    throw new Error('only 8-bit pictures without interlace are read here');
  const channels = {0: 1, 2: 3, 3: 1, 6: 4}[header.colour];
  if (!channels) throw new Error('colour type ' + header.colour + ' is not read here');
  const raw = zlib.inflateSync(Buffer.concat(data));
  const {width, height} = header;
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    if (filter === 0) {
      rows.set(line, row);
      continue;
    }
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[row + x - channels] : 0;
      const b = y > 0 ? rows[row - stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[row - stride + x - channels] : 0;
      const predicted = filter === 1 ? a : filter === 2 ? b : filter === 3 ? (a + b) >> 1 : paeth(a, b, c);
      rows[row + x] = (line[x] + predicted) & 0xff;
    }
  }
  // RGBA bytes, written as little-endian words: A << 24 | B << 16 | G << 8 | R.
  const rgba = new Uint8Array(width * height * 4);
  const out = new Uint32Array(rgba.buffer);
  const word = (r, g, b, a) => ((a << 24) | (b << 16) | (g << 8) | r) >>> 0;
  if (header.colour === 3) {
    const colours = new Uint32Array(256);
    for (let i = 0; i < palette.length / 3; ++i)
      colours[i] = word(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 255);
    for (let i = 0; i < width * height; ++i) out[i] = colours[rows[i]];
  } else if (header.colour === 0) {
    for (let i = 0; i < width * height; ++i) out[i] = word(rows[i], rows[i], rows[i], 255);
  } else {
    for (let i = 0, at = 0; i < width * height; ++i, at += channels)
      out[i] = word(rows[at], rows[at + 1], rows[at + 2], channels === 4 ? rows[at + 3] : 255);
  }
  return {width, height, rgba};
}

module.exports = {decodePng};
