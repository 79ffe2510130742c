/*
 * Encodes RGBA images as PNG and reads them back, with its own deflate coder. encodePng filters
 * each row, deflateFixed compresses the result through BitWriter, and chunk frames it; writePng
 * checks the image first and hands the bytes to the atomic replace. decodePng runs the other way:
 * signature, chunk CRCs, joined IDAT data, inflate, then the filters undone row by row. Both
 * directions share crc32, paeth and the length and distance tables, so a change to any of these
 * changes writer and reader together.
 */
#include "engine/platform/sdl/PngWriter.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/storage/SafeFile.h"

namespace engine::sdl {

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // Nothing ties the vector's size to width and height, so the pixel's last byte is checked as
    // well.
    if (i + 3 >= rgba.size()) return 0;
    return (uint32_t(rgba[i]) << 24) | (uint32_t(rgba[i + 1]) << 16) | (uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

namespace {

// Passing an earlier result as crc continues that sum over more bytes, because the inversion on
// return is undone on entry.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const std::vector<uint8_t>& d) {
    uint32_t a = 1, b = 0;
    for (uint8_t x : d) {
        // Reducing at each byte keeps both sums below 65521, so b fits the upper 16 bits. The
        // single byte 97 gives a = 98, b = 98 and the result 0x00620062.
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Length codes 257 to 285: the shortest length of each, to which kLenExtra's number of raw bits is
// added. Length 20 is code 269 (base 19) with 1 in two extra bits.
const uint16_t kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance codes 0 to 29 in the same scheme: distance 10 is code 6 (base 9) with 1 in two extra
// bits.
const uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Packs values into bytes from the low bit up. Fewer than 8 bits wait in buf between calls, so 32
// more fit. A value must have no bits set above n, or they would spill into the next one.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint64_t buf = 0;
    int bits = 0;
    void put(uint32_t v, int n) {  // LSB first
        buf |= uint64_t(v) << bits;
        bits += n;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(buf));
            buf >>= 8;
            bits -= 8;
        }
    }
    void putHuff(uint32_t code, int n) {  // Huffman codes go most significant bit first
        uint32_t r = 0;
        // Reverses the code so that put sends its top bit first: 00110000 becomes 00001100.
        for (int i = 0; i < n; ++i) r |= ((code >> i) & 1u) << (n - 1 - i);
        put(r, n);
    }
    // Pads the last partial byte with zero bits, so it belongs after the final code of the stream.
    void flush() {
        if (bits > 0) out.push_back(static_cast<uint8_t>(buf));
        buf = 0;
        bits = 0;
    }
};

// The fixed code uses 8 bits for symbols 0 to 143, 9 up to 255, 7 up to 279 and 8 up to 287. No
// code begins another, which lets fixedLiteral find where one ends. Symbol 65 becomes 0x71.
void literal(BitWriter& w, int sym) {
    if (sym < 144) w.putHuff(0x30 + sym, 8);
    else if (sym < 256) w.putHuff(0x190 + (sym - 144), 9);
    else if (sym < 280) w.putHuff(sym - 256, 7);
    else w.putHuff(0xC0 + (sym - 280), 8);
}

// Needs len from 3 to 258 and dist of at least 1: smaller values would run the searches off the
// front of the tables.
void match(BitWriter& w, int len, int dist) {
    // The search starts at the last code, so 258 takes code 285 without extra bits rather than 284
    // with all five set.
    int li = 28;
    while (kLenBase[li] > len) --li;
    literal(w, 257 + li);
    if (kLenExtra[li]) w.put(static_cast<uint32_t>(len - kLenBase[li]), kLenExtra[li]);
    int di = 29;
    while (kDistBase[di] > dist) --di;
    w.putHuff(static_cast<uint32_t>(di), 5);
    if (kDistExtra[di]) w.put(static_cast<uint32_t>(dist - kDistBase[di]), kDistExtra[di]);
}

// Greedy matching over hash chains: each step emits the longest earlier run found when it has at
// least 3 bytes, otherwise one literal. The two leading bytes and the closing Adler-32 of the
// uncompressed input make it a zlib stream.
std::vector<uint8_t> deflateFixed(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out = {0x78, 0x01};
    BitWriter w{out};
    w.put(1, 1);  // final block
    w.put(1, 2);  // fixed codes
    const size_t n = in.size();
    constexpr int kHashBits = 15, kWindow = 32768, kMaxChain = 48;
    // head holds the newest position for a three-byte hash and prev links to the older one with
    // the same hash; -1 ends a chain.
    std::vector<int32_t> head(1 << kHashBits, -1), prev(n, -1);
    // Reads three bytes, so callers test i + 2 < n first.
    auto hash = [&](size_t i) {
        return ((uint32_t(in[i]) << 10) ^ (uint32_t(in[i + 1]) << 5) ^ in[i + 2]) & ((1u << kHashBits) - 1);
    };
    size_t i = 0;
    while (i < n) {
        int bestLen = 0, bestDist = 0;
        if (i + 2 < n) {
            uint32_t h = hash(i);
            int32_t cand = head[h];
            int chain = 0;
            // Chains run from newest to oldest, so the first candidate beyond the window ends the
            // search. Distance 32768 itself still fits the last distance code.
            while (cand >= 0 && i - static_cast<size_t>(cand) <= kWindow && chain++ < kMaxChain) {
                size_t c = static_cast<size_t>(cand);
                int len = 0;
                // The run may overlap the current position: in "aaaa", position 1 matches position
                // 0 for three bytes at distance 1.
                int maxLen = static_cast<int>(std::min<size_t>(258, n - i));
                while (len < maxLen && in[c + static_cast<size_t>(len)] == in[i + static_cast<size_t>(len)]) ++len;
                // Only a strictly longer run replaces the best, so among equals the nearest stays.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = static_cast<int>(i - c);
                    if (len == maxLen) break;
                }
                cand = prev[c];
            }
        }
        size_t step = bestLen >= 3 ? static_cast<size_t>(bestLen) : 1;
        if (bestLen >= 3) match(w, bestLen, bestDist);
        else literal(w, in[i]);
        // Positions inside a match are entered too, so later matches can begin there; this loop is
        // also what advances i.
        for (size_t k = 0; k < step; ++k, ++i)
            if (i + 2 < n) {
                uint32_t h = hash(i);
                prev[i] = head[h];
                head[h] = static_cast<int32_t>(i);
            }
    }
    // The end-of-block symbol, on which inflate leaves its symbol loop.
    literal(w, 256);
    w.flush();
    uint32_t a = adler32(in);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(a >> s));
    return out;
}

void be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

// The length counts the data alone while the CRC covers type and data, so start is taken after the
// length is written.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    be32(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(png, crc32(png.data() + start, png.size() - start));
}

// Picks whichever of left, above and upper left is nearest to a + b - c; ties go to a, then b, and
// reader and writer must agree on that. For 10, 20, 15 the estimate is 15, so c wins.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

}  // namespace

// Expects rgba to hold width * height * 4 bytes, which writePng checks and other callers must
// ensure.
std::vector<uint8_t> encodePng(const Image& img) {
    const size_t stride = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(img.height));
    // The row above the first counts as zeros, so the filters need no special case there.
    std::vector<uint8_t> zero(stride, 0), cand(stride);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.rgba.data() + stride * static_cast<size_t>(y);
        const uint8_t* up = y > 0 ? row - stride : zero.data();
        // Pick the filter with the smallest sum of magnitudes (the usual heuristic).
        int bestFilter = 0;
        long bestScore = -1;
        std::vector<uint8_t> best(stride);
        for (int f = 0; f < 5; ++f) {
            long score = 0;
            for (size_t x = 0; x < stride; ++x) {
                int a = x >= 4 ? row[x - 4] : 0, b = up[x], c = x >= 4 ? up[x - 4] : 0;
                // Predictions use unfiltered neighbours, which the decoder has already rebuilt
                // when it reaches this byte.
                uint8_t pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
                cand[x] = static_cast<uint8_t>(row[x] - pred);
                // Scores the difference as a signed byte: 255 stands for -1 and adds 1.
                score += cand[x] < 128 ? cand[x] : 256 - cand[x];
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = f;
                best = cand;
            }
        }
        raw.push_back(static_cast<uint8_t>(bestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, static_cast<uint32_t>(img.width));
    be32(ihdr, static_cast<uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", deflateFixed(raw));
    chunk(png, "IEND", {});
    return png;
}

bool writePng(const std::filesystem::path& file, const Image& image, std::string& error) {
    // The signs are tested before the casts, which would turn a negative size into a huge one.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "screenshot: empty or malformed image";
        return false;
    }
    std::vector<uint8_t> bytes = encodePng(image);
    // A regular file in a folder that exists: a script never creates folders or replaces a device or a link.
    std::string why;
    if (!replaceFileAtomically(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why)) {
        error = "screenshot: " + why;
        return false;
    }
    return true;
}

// ---- reading back ----------------------------------------------------------------------------------------------

namespace {

// Counterpart of BitWriter. Running out of input sets fail and yields 0 instead of reading on;
// fail stays set, so callers can read several values and test it once.
struct BitReader {
    const uint8_t* p;
    size_t n, pos = 0;
    int bit = 0;
    bool fail = false;
    uint32_t get(int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            if (pos >= n) { fail = true; return 0; }
            v |= uint32_t((p[pos] >> bit) & 1) << i;
            if (++bit == 8) { bit = 0; ++pos; }
        }
        return v;
    }
    uint32_t huff(int count) {  // MSB-first code bits
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) v = (v << 1) | get(1);
        return v;
    }
};

// Grows the code from 7 to 8 to 9 bits and tests the ranges of each length; -1 when none fits.
// 0x71 reads as 0x38 at 7 bits, which is too high, then as 0x71 at 8, giving symbol 65.
int fixedLiteral(BitReader& r) {
    uint32_t c = r.huff(7);
    if (c <= 0x17) return static_cast<int>(c) + 256;
    c = (c << 1) | r.get(1);
    if (c >= 0x30 && c <= 0xBF) return static_cast<int>(c - 0x30);
    if (c >= 0xC0 && c <= 0xC7) return static_cast<int>(c - 0xC0) + 280;
    c = (c << 1) | r.get(1);
    if (c >= 0x190 && c <= 0x1FF) return static_cast<int>(c - 0x190) + 144;
    return -1;
}

// Skips the two zlib header bytes, then appends block after block to out until one is marked
// final.
bool inflate(const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
    if (n < 2) return false;
    BitReader r{p + 2, n - 2};
    for (;;) {
        uint32_t final = r.get(1), type = r.get(2);
        if (type == 0) {
            // Stored data begins on a byte boundary, so the rest of a partly read byte is dropped.
            if (r.bit) { r.bit = 0; ++r.pos; }
            if (r.pos + 4 > r.n) return false;
            uint16_t len = static_cast<uint16_t>(r.p[r.pos] | (r.p[r.pos + 1] << 8));
            r.pos += 4;
            if (r.pos + len > r.n) return false;
            out.insert(out.end(), r.p + r.pos, r.p + r.pos + len);
            r.pos += len;
        } else if (type == 1) {
            for (;;) {
                int sym = fixedLiteral(r);
                if (sym < 0 || r.fail) return false;
                if (sym < 256) { out.push_back(static_cast<uint8_t>(sym)); continue; }
                if (sym == 256) break;
                int li = sym - 257;
                if (li >= 29) return false;
                int len = kLenBase[li] + static_cast<int>(r.get(kLenExtra[li]));
                int di = static_cast<int>(r.huff(5));
                if (di >= 30) return false;
                int dist = kDistBase[di] + static_cast<int>(r.get(kDistExtra[di]));
                if (dist <= 0 || static_cast<size_t>(dist) > out.size()) return false;
                size_t from = out.size() - static_cast<size_t>(dist);
                // Copied byte by byte because the source may overlap what is being added: "a" with
                // distance 1 and length 3 grows to "aaaa".
                for (int k = 0; k < len; ++k) out.push_back(out[from + static_cast<size_t>(k)]);
            }
        } else {
            return false;  // dynamic codes are never written here
        }
        if (r.fail) return false;
        if (final) return true;
    }
}

uint32_t rd32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

}  // namespace

// out is changed only once the data has inflated to the exact expected size, so a failure leaves
// it as it was.
bool decodePng(const std::vector<uint8_t>& b, Image& out, std::string& error) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || std::memcmp(b.data(), sig, 8) != 0) { error = "not a PNG"; return false; }
    size_t pos = 8;
    std::vector<uint8_t> idat;
    int w = 0, h = 0;
    while (pos + 12 <= b.size()) {
        uint32_t len = rd32(&b[pos]);
        if (pos + 12 + len > b.size()) { error = "truncated chunk"; return false; }
        std::string type(reinterpret_cast<const char*>(&b[pos + 4]), 4);
        if (crc32(&b[pos + 4], len + 4) != rd32(&b[pos + 8 + len])) { error = "bad CRC in " + type; return false; }
        const uint8_t* d = &b[pos + 8];
        if (type == "IHDR") {
            w = static_cast<int>(rd32(d));
            h = static_cast<int>(rd32(d + 4));
            if (len < 13 || d[8] != 8 || d[9] != 6) { error = "only 8-bit RGBA is read"; return false; }
        } else if (type == "IDAT") {
            // The compressed stream may be split over several chunks, so the pieces are joined
            // before inflating.
            idat.insert(idat.end(), d, d + len);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + len;
    }
    std::vector<uint8_t> raw;
    if (w <= 0 || h <= 0 || !inflate(idat.data(), idat.size(), raw)) { error = "cannot inflate"; return false; }
    size_t stride = static_cast<size_t>(w) * 4;
    if (raw.size() != (stride + 1) * static_cast<size_t>(h)) { error = "wrong data size"; return false; }
    out.width = w;
    out.height = h;
    out.rgba.assign(stride * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        uint8_t f = raw[static_cast<size_t>(y) * (stride + 1)];
        const uint8_t* src = &raw[static_cast<size_t>(y) * (stride + 1) + 1];
        uint8_t* row = &out.rgba[static_cast<size_t>(y) * stride];
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            // Neighbours come from the rebuilt output, not from the filtered bytes, so rows and
            // bytes must be handled in this order.
            int a = x >= 4 ? row[x - 4] : 0, bb = up ? up[x] : 0, c = (up && x >= 4) ? up[x - 4] : 0;
            uint8_t pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? bb : f == 3 ? (a + bb) / 2 : paeth(a, bb, c);
            // Wraps modulo 256 to undo the encoder's subtraction: 5 - 10 was stored as 251, and
            // 251 + 10 gives 5 again.
            row[x] = static_cast<uint8_t>(src[x] + pred);
        }
    }
    return true;
}

}  // namespace engine::sdl
