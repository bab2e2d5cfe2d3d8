#pragma once
// Tiny WAV and Ogg Vorbis files made byte by byte, so that no audio file is kept in the tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/content_path.h"
#include "tests/support/temp_content.h"

namespace tf::test {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void Put64(std::string& s, uint64_t v) {
  Put32(s, static_cast<uint32_t>(v));
  Put32(s, static_cast<uint32_t>(v >> 32));
}

struct WavSpec {
  uint16_t tag = 1;  // PCM
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  uint32_t frames = 4000;
  bool oddChunkFirst = false;  // a 3-byte chunk (padded to 4) before "fmt "
  bool extensible = false;     // tag 0xFFFE with the real tag in the sub-format
  bool declareHugeData = false;  // data size 0xFFFFFFFF, as a stream writer leaves it
  int64_t factFrames = -1;       // a "fact" chunk when >= 0
  bool withFmt = true;
  bool withData = true;
};

inline std::string MakeWav(const WavSpec& w) {
  std::string body = "WAVE";
  if (w.oddChunkFirst) body += std::string("LIST\x03\0\0\0abc\0", 12);
  const uint16_t block = static_cast<uint16_t>(w.channels * w.bits / 8);
  if (w.withFmt) {
    body += "fmt ";
    Put32(body, w.extensible ? 40 : 16);
    Put16(body, w.extensible ? 0xFFFE : w.tag);
    Put16(body, w.channels);
    Put32(body, w.rate);
    Put32(body, w.rate * block);
    Put16(body, block);
    Put16(body, w.bits);
    if (w.extensible) {
      Put16(body, 22);      // extra size
      Put16(body, w.bits);  // valid bits
      Put32(body, 3);       // channel mask
      Put16(body, w.tag);   // sub-format GUID, starting with the tag
      body += std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
    }
  }
  if (w.factFrames >= 0) {
    body += "fact";
    Put32(body, 4);
    Put32(body, static_cast<uint32_t>(w.factFrames));
  }
  if (w.withData) {
    const uint32_t bytes = w.frames * block;
    body += "data";
    Put32(body, w.declareHugeData ? 0xFFFFFFFFu : bytes);
    body += std::string(bytes, '\x01');
  }
  std::string out = "RIFF";
  Put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// Bit by bit, unlike the engine's table, so that the two check each other.
inline uint32_t SlowOggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (unsigned char byte : page) {
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

struct OggPageSpec {
  std::string body;
  uint64_t granule = 0;
  uint32_t serial = 0x5EED;
  uint8_t flags = 0;  // 2: first page, 4: last page
  bool breakCrc = false;
};

inline std::string MakeOggPage(const OggPageSpec& p, uint32_t sequence) {
  std::string lacing;
  size_t left = p.body.size();
  while (left >= 255) {
    lacing += static_cast<char>(255);
    left -= 255;
  }
  lacing += static_cast<char>(left);
  std::string page = "OggS";
  page += '\0';
  page += static_cast<char>(p.flags);
  Put64(page, p.granule);
  Put32(page, p.serial);
  Put32(page, sequence);
  Put32(page, 0);  // checksum, filled below
  page += static_cast<char>(lacing.size());
  page += lacing + p.body;
  uint32_t crc = SlowOggCrc(page) ^ (p.breakCrc ? 1u : 0u);
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return page;
}

inline std::string VorbisIdHeader(uint8_t channels, uint32_t rate) {
  std::string id = "\x01vorbis";
  Put32(id, 0);  // version
  id += static_cast<char>(channels);
  Put32(id, rate);
  Put32(id, 0);
  Put32(id, 128000);
  Put32(id, 0);
  id += '\xB8';  // block sizes
  id += '\x01';  // framing
  return id;
}

// Identification page, comment page, then audio pages with the given granule positions.
inline std::string MakeOgg(uint32_t rate, const std::vector<uint64_t>& granules, size_t audioPageBytes = 100) {
  std::vector<OggPageSpec> pages;
  pages.push_back({VorbisIdHeader(2, rate), 0, 0x5EED, 2, false});
  pages.push_back({std::string("\x03vorbis", 7) + std::string(20, 'c'), 0, 0x5EED, 0, false});
  for (size_t i = 0; i < granules.size(); ++i) {
    pages.push_back({std::string(audioPageBytes, static_cast<char>('a' + i % 26)), granules[i], 0x5EED,
                     static_cast<uint8_t>(i + 1 == granules.size() ? 4 : 0), false});
  }
  std::string out;
  for (size_t i = 0; i < pages.size(); ++i) out += MakeOggPage(pages[i], static_cast<uint32_t>(i));
  return out;
}


}  // namespace tf::test
