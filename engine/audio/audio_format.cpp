/*
 * Reads a sound's format, channel count, sample rate and length from its headers, through a
 * ByteSource that may be memory or a file. ParseAudioFile picks a parser by the first four bytes.
 * ParseWav walks the chunk list from the front, while ParseOggVorbis reads the first page and then
 * searches backwards from the end for the last one. Each parser returns either a filled info or,
 * through Fail, an error text with info left empty.
 */
#include "engine/audio/audio_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tf {

size_t MemoryBytes::Read(uint64_t offset, void* out, size_t n) const {
  if (offset >= _bytes.size()) return 0;
  // The minimum is taken in 64 bits before narrowing, and the check above keeps the subtraction
  // from wrapping.
  const size_t count = static_cast<size_t>(std::min<uint64_t>(n, _bytes.size() - offset));
  std::memcpy(out, _bytes.data() + offset, count);
  return count;
}

FileBytes::FileBytes(const std::string& path) : _in(path, std::ios::binary) {
  if (!_in) return;
  _in.seekg(0, std::ios::end);
  const std::streamoff size = _in.tellg();
  // tellg gives -1 on failure; _ok then stays false and Read returns 0 from then on.
  if (size < 0) return;
  _size = static_cast<uint64_t>(size);
  _ok = true;
}

size_t FileBytes::Read(uint64_t offset, void* out, size_t n) const {
  if (!_ok || offset >= _size) return 0;
  // A read that fell short leaves failbit set, and seekg does nothing on a failed stream until it
  // is cleared.
  _in.clear();
  _in.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
  _in.read(static_cast<char*>(out), static_cast<std::streamsize>(std::min<uint64_t>(n, _size - offset)));
  return static_cast<size_t>(_in.gcount());
}

namespace {

// These helpers assemble little-endian values byte by byte, so neither the host's byte order nor
// alignment matters. Bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) { return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

AudioParseResult Fail(std::string why) {
  AudioParseResult r;
  r.error = std::move(why);
  return r;
}

bool ReadExact(const ByteSource& src, uint64_t offset, void* out, size_t n) { return src.Read(offset, out, n) == n; }

// ---- WAV ----

constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;
// Enough for any real file; bounds the work on a file made of nothing but tiny chunks.
constexpr int kMaxWavChunks = 4096;

struct WavFmt {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
};

bool ReadWavFmt(const ByteSource& src, uint64_t offset, uint32_t size, WavFmt& fmt, std::string& error) {
  uint8_t b[40] = {};
  // Reads at most the 40 bytes that fit in b; a longer chunk is fine, its remainder is ignored.
  // The fields below need the first 16.
  if (size < 16 || !ReadExact(src, offset, b, std::min<uint32_t>(size, 40))) {
    error = "fmt chunk is too short";
    return false;
  }
  fmt.tag = U16(b);
  fmt.channels = U16(b + 2);
  fmt.sampleRate = U32(b + 4);
  fmt.byteRate = U32(b + 8);
  fmt.blockAlign = U16(b + 12);
  if (fmt.tag == kWavExtensible && size >= 40) fmt.tag = U16(b + 24);  // the sub-format GUID starts with the tag
  if (fmt.channels == 0 || fmt.sampleRate == 0) {
    error = "fmt chunk has no channels or no sample rate";
    return false;
  }
  return true;
}

}  // namespace

AudioParseResult ParseWav(const ByteSource& src) {
  uint8_t head[12];
  if (!ReadExact(src, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    return Fail("not a RIFF WAVE file");
  }
  WavFmt fmt;
  bool haveFmt = false;
  bool haveData = false;
  uint64_t dataBytes = 0;
  std::optional<uint32_t> factFrames;
  uint64_t offset = 12;
  // The condition guarantees a whole chunk header, and also that body never exceeds Size(), so the
  // subtraction for the data chunk cannot wrap. Offsets are 64-bit, so adding a 32-bit chunk size
  // does not wrap either. The walk goes on after the data chunk because fmt or fact may follow it.
  for (int n = 0; n < kMaxWavChunks && offset + 8 <= src.Size(); ++n) {
    uint8_t ch[8];
    if (!ReadExact(src, offset, ch, 8)) break;
    const uint32_t size = U32(ch + 4);
    const uint64_t body = offset + 8;
    std::string error;
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      if (!ReadWavFmt(src, body, size, fmt, error)) return Fail(error);
      haveFmt = true;
    } else if (std::memcmp(ch, "data", 4) == 0) {
      // A size past the end (a cut file, or a stream written without it) counts what is there.
      dataBytes = std::min<uint64_t>(size, src.Size() - body);
      haveData = true;
    } else if (std::memcmp(ch, "fact", 4) == 0 && size >= 4) {
      uint8_t f[4];
      if (ReadExact(src, body, f, 4)) factFrames = U32(f);
    }
    // A chunk at offset 12 with size 5 has its body at 20 and the next chunk at 26, one padding
    // byte included.
    offset = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFmt) return Fail("no fmt chunk");
  if (!haveData) return Fail("no data chunk");
  AudioFileInfo info;
  info.format = AudioFileFormat::Wav;
  info.channels = fmt.channels;
  // The rate field is unsigned 32-bit while info holds an int, so larger values are capped.
  info.sampleRate = static_cast<int>(std::min<uint32_t>(fmt.sampleRate, INT32_MAX));
  // Uncompressed sound has a fixed number of bytes per frame: 176400 data bytes with a blockAlign
  // of 4 make 44100 frames. The division drops an incomplete last frame. Other tags must not take
  // this path, since their block is not one frame.
  if ((fmt.tag == kWavPcm || fmt.tag == kWavFloat) && fmt.blockAlign > 0) {
    info.frames = static_cast<int64_t>(dataBytes / fmt.blockAlign);
  } else if (factFrames) {
    info.frames = *factFrames;  // compressed data says its length here
  } else if (fmt.byteRate > 0) {
    // Estimates the length from the average byte rate: 16000 bytes at 8000 bytes per second and
    // 44100 Hz give 88200 frames. Multiplying first keeps precision, and the product of two values
    // below 2^32 fits in 64 bits.
    info.frames = static_cast<int64_t>(dataBytes * fmt.sampleRate / fmt.byteRate);
  } else {
    return Fail("cannot tell the length: no block size, fact chunk or byte rate");
  }
  AudioParseResult r;
  r.info = info;
  return r;
}

// ---- Ogg ----

uint32_t OggCrc(const uint8_t* data, size_t size, uint32_t crc) {
  // Built once, on the first call; entry i is the effect of shifting byte i through the register,
  // highest bit first.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
      t[i] = r;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
  return crc;
}

namespace {

constexpr size_t kOggHeader = 27;
// The largest page: header, 255 lacing values, 255 segments of 255 bytes.
constexpr size_t kOggMaxPage = kOggHeader + 255 + 255 * 255;

struct OggPage {
  uint8_t type = 0;
  uint64_t granule = 0;
  uint32_t serial = 0;
  size_t bodyOffset = 0;  // within the buffer handed to ReadOggPage
  size_t bodySize = 0;
  size_t pageSize = 0;
};

// A whole, well-formed page with a correct checksum at buf[at], or nothing.
std::optional<OggPage> ReadOggPage(const std::vector<uint8_t>& buf, size_t at) {
  // Each length is checked before the bytes it covers are read: first the fixed header, then the
  // lacing table, then the body whose size that table adds up to.
  if (at + kOggHeader > buf.size()) return std::nullopt;
  const uint8_t* p = buf.data() + at;
  if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return std::nullopt;
  const size_t segments = p[26];
  if (at + kOggHeader + segments > buf.size()) return std::nullopt;
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += p[kOggHeader + i];
  OggPage page;
  page.pageSize = kOggHeader + segments + body;
  if (at + page.pageSize > buf.size()) return std::nullopt;
  // The checksum covers the page with its own field read as zero.
  const uint8_t zero[4] = {};
  // The checksum field occupies bytes 22 to 25. The sum therefore runs over the bytes before it,
  // four zeros in its place, and the rest of the page, each call carrying on from the last.
  uint32_t crc = OggCrc(p, 22);
  crc = OggCrc(zero, 4, crc);
  crc = OggCrc(p + 26, page.pageSize - 26, crc);
  if (crc != U32(p + 22)) return std::nullopt;
  page.type = p[5];
  page.granule = U64(p + 6);
  page.serial = U32(p + 14);
  page.bodyOffset = at + kOggHeader + segments;
  page.bodySize = body;
  return page;
}

std::vector<uint8_t> ReadRange(const ByteSource& src, uint64_t offset, size_t n) {
  std::vector<uint8_t> buf(n);
  // Shrinks the buffer to what was really read, so callers can rely on its size after a short
  // read.
  buf.resize(src.Read(offset, buf.data(), n));
  return buf;
}

}  // namespace

AudioParseResult ParseOggVorbis(const ByteSource& src) {
  // The largest possible page is enough to hold the first page whole, whatever its size.
  const std::vector<uint8_t> head = ReadRange(src, 0, static_cast<size_t>(std::min<uint64_t>(src.Size(), kOggMaxPage)));
  if (head.size() < 4 || std::memcmp(head.data(), "OggS", 4) != 0) return Fail("not an Ogg file");
  const std::optional<OggPage> first = ReadOggPage(head, 0);
  if (!first) return Fail("first Ogg page is damaged");
  const uint8_t* id = head.data() + first->bodyOffset;
  // The size check comes first because the fields below are read at fixed offsets, up to byte 15
  // of the body.
  if (first->bodySize < 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
    return Fail("not an Ogg Vorbis stream");
  }
  AudioFileInfo info;
  info.format = AudioFileFormat::OggVorbis;
  info.channels = id[11];
  const uint32_t rate = U32(id + 12);
  if (U32(id + 7) != 0 || info.channels == 0 || rate == 0 || rate > INT32_MAX) {
    return Fail("Vorbis identification header is invalid");
  }
  info.sampleRate = static_cast<int>(rate);

  // The last page of this stream lies within the last page-size of the file; its granule
  // position is the number of samples up to its end.
  const uint64_t tailStart = src.Size() > 2 * kOggMaxPage ? src.Size() - 2 * kOggMaxPage : 0;
  const std::vector<uint8_t> tail = ReadRange(src, tailStart, static_cast<size_t>(src.Size() - tailStart));
  // Starts one past the last position where a header fits, since at-- lowers the index before the
  // body uses it. Position 0 is still tried, and a tail shorter than a header skips the loop.
  for (size_t at = tail.size() >= kOggHeader ? tail.size() - kOggHeader + 1 : 0; at-- > 0;) {
    // A cheap test that spares most positions the full page check.
    if (tail[at] != 'O') continue;
    const std::optional<OggPage> page = ReadOggPage(tail, at);
    // The checksum weeds out an "OggS" that merely occurs inside sound data, and the serial skips
    // pages of other streams in the same file.
    if (!page || page->serial != first->serial) continue;
    if (page->granule == UINT64_MAX) continue;  // no packet ends on this page
    if (page->granule == 0 || page->granule > static_cast<uint64_t>(INT64_MAX)) {
      return Fail("Ogg stream holds no audio");
    }
    info.frames = static_cast<int64_t>(page->granule);
    AudioParseResult r;
    r.info = info;
    return r;
  }
  return Fail("Ogg stream has no readable last page");
}

AudioParseResult ParseAudioFile(const ByteSource& src) {
  uint8_t sig[4] = {};
  if (!ReadExact(src, 0, sig, 4)) return Fail("file is too short to be a sound");
  if (std::memcmp(sig, "RIFF", 4) == 0) return ParseWav(src);
  if (std::memcmp(sig, "OggS", 4) == 0) return ParseOggVorbis(src);
  return Fail("neither a WAV nor an Ogg Vorbis file");
}

}  // namespace tf
