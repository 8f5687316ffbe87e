// Reads the PNG files a browser's screenshot gives: 8-bit RGB or RGBA, not interlaced.
import { inflateSync } from 'node:zlib';

export class PNG {
  static read(buffer) {
    if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString('latin1', offset + 4, offset + 8);
      const body = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        const depth = body[8], color = body[9], interlace = body[12];
        if (depth !== 8 || (color !== 2 && color !== 6) || interlace !== 0)
          throw new Error(`unsupported PNG (depth ${depth}, colour type ${color}, interlace ${interlace})`);
        channels = color === 6 ? 4 : 3;
      } else if (type === 'IDAT') {
        data.push(body);
      } else if (type === 'IEND') {
        break;
      }
      offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      const out = pixels.subarray(y * stride, (y + 1) * stride);
      const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
      for (let x = 0; x < stride; ++x) {
        const a = x >= channels ? out[x - channels] : 0;
        const b = up[x];
        const c = x >= channels ? up[x - channels] : 0;
        let value = line[x];
        if (filter === 1) value += a;
        else if (filter === 2) value += b;
        else if (filter === 3) value += (a + b) >> 1;
        else if (filter === 4) {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        out[x] = value & 0xff;
      }
    }
    return new PNG(width, height, channels, pixels);
  }

  constructor(width, height, channels, pixels) {
    Object.assign(this, { width, height, channels, pixels });
  }

  // [r, g, b] at a pixel, clamped to the picture.
  pixel(x, y) {
    x = Math.min(Math.max(0, x), this.width - 1);
    y = Math.min(Math.max(0, y), this.height - 1);
    const i = (y * this.width + x) * this.channels;
    return [this.pixels[i], this.pixels[i + 1], this.pixels[i + 2]];
  }
}
