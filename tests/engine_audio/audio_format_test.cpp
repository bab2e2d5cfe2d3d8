// Sound files: length, rate and channels read from WAV chunk headers and from Ogg Vorbis
// identification headers and last pages; damaged files are refused with a reason.
#include <functional>

#include "engine/audio/audio_format.h"
#include "tests/engine_audio/sound_bytes.h"

namespace tf::test {
namespace {

// One sound that must parse, with the values expected from it. The maker runs inside the test
// body, and the name ends up in the test's name, so it must be unique and made of letters, digits
// or underscores.
struct GoodFile {
  const char* name;
  std::function<std::string()> make;
  AudioFileFormat format;
  int channels;
  int rate;
  double seconds;
};

class GoodSound : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodSound, ReportsItsFormatAndLength) {
  const GoodFile& c = GetParam();
  const std::string bytes = c.make();
  const AudioParseResult r = ParseAudioFile(MemoryBytes(bytes));
  // ASSERT rather than EXPECT: the lines below dereference the info, which is empty when the file
  // was refused.
  ASSERT_TRUE(r.info) << r.error;
  EXPECT_EQ(r.info->format, c.format);
  EXPECT_EQ(r.info->channels, c.channels);
  EXPECT_EQ(r.info->sampleRate, c.rate);
  // Length is frames over rate, so the default WAV of 4000 frames at 8000 Hz gives 0.5.
  EXPECT_DOUBLE_EQ(r.info->Length(), c.seconds);
}

// The appended page has a good checksum and the last-page flag, but serial 0xBEEF instead of
// 0x5EED. Taking its granule would give 999999 / 22050, about 45 s; the stream's own last page
// gives 22050 / 22050 = 1 s.
std::string OggWithTrailingPageOfAnotherStream() {
  std::string ogg = MakeOgg(22050, {11025, 22050});
  return ogg + MakeOggPage({std::string(50, 'z'), 999999, 0xBEEF, 4, false}, 0);
}

// An all-ones granule means that no packet ends on the page, so it is no length. The reader has to
// fall back to the page before, whose 22050 gives 1 s.
std::string OggWhoseLastPageEndsNoPacket() {
  return MakeOgg(22050, {11025, 22050, UINT64_MAX});  // the last page only continues a packet
}

// A fake capture pattern inside the last page's data must not be taken for a page.
std::string OggWithFakePageInsideItsData() {
  // The two zero bytes sit where a page has its version and flags, followed by a granule. The 'f'
  // bytes then cover the places of serial, sequence, checksum and segment count, so neither serial
  // nor checksum fits this stream.
  std::string fake = "OggS";
  fake += '\0';
  fake += '\0';
  Put64(fake, 123456789);
  fake += std::string(40, 'f');
  // The real last page says 88200 / 44100 = 2 s; believing the fake granule would give about 2799
  // s. The page number jumps from 2 to 9 and the page before already carries the last-page flag,
  // and neither may stop the reader.
  return MakeOgg(44100, {44100}) +
         MakeOggPage({std::string(30, 'x') + fake + std::string(30, 'y'), 88200, 0x5EED, 4, false}, 9);
}

// WavCutShort declares 0xFFFFFFFF data bytes but holds 8000, so the bytes present count: 8000 / 2
// = 4000 frames. WavCompressedUsesFact has a block size of 1 * 4 / 8 = 0, which leaves the fact
// chunk: 16000 / 8000 = 2 s.
const GoodFile kGood[] = {
    {"WavMono", [] { return MakeWav({}); }, AudioFileFormat::Wav, 1, 8000, 0.5},
    {"WavStereo", [] { return MakeWav({.channels = 2, .rate = 44100, .frames = 22050}); }, AudioFileFormat::Wav, 2,
     44100, 0.5},
    {"WavWithPaddedChunkFirst", [] { return MakeWav({.oddChunkFirst = true}); }, AudioFileFormat::Wav, 1, 8000, 0.5},
    {"WavCutShort", [] { return MakeWav({.declareHugeData = true}); }, AudioFileFormat::Wav, 1, 8000, 0.5},
    {"WavExtensible", [] { return MakeWav({.channels = 2, .rate = 48000, .bits = 24, .frames = 12000, .extensible = true}); },
     AudioFileFormat::Wav, 2, 48000, 0.25},
    {"WavCompressedUsesFact", [] { return MakeWav({.tag = 0x11, .bits = 4, .frames = 100, .factFrames = 16000}); },
     AudioFileFormat::Wav, 1, 8000, 2.0},
    {"Ogg", [] { return MakeOgg(44100, {44100, 88200}); }, AudioFileFormat::OggVorbis, 2, 44100, 2.0},
    {"OggLongerThanTheTailRead", [] { return MakeOgg(48000, {48000, 96000, 144000, 192000}, 60000); },
     AudioFileFormat::OggVorbis, 2, 48000, 4.0},
    {"OggLastPageOfAnotherStream", OggWithTrailingPageOfAnotherStream, AudioFileFormat::OggVorbis, 2, 22050, 1.0},
    {"OggLastPageEndsNoPacket", OggWhoseLastPageEndsNoPacket, AudioFileFormat::OggVorbis, 2, 22050, 1.0},
    {"OggFakePageInData", OggWithFakePageInsideItsData, AudioFileFormat::OggVorbis, 2, 44100, 2.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, GoodSound, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
  const char* name;
  std::function<std::string()> make;
  const char* error;
};

class BadSound : public ::testing::TestWithParam<BadFile> {};

// The reason is compared word for word, so rewording a parser message means changing the table
// below too.
TEST_P(BadSound, IsRefusedWithAReason) {
  const std::string bytes = GetParam().make();
  const AudioParseResult r = ParseAudioFile(MemoryBytes(bytes));
  EXPECT_FALSE(r.info);
  EXPECT_EQ(r.error, GetParam().error);
}

std::string OggWithDamagedFirstPage() {
  std::string ogg = MakeOgg(44100, {44100});
  // The page header takes 27 bytes plus one lacing byte, so offset 40 is byte 12 of the
  // identification header, the lowest byte of the rate. The checksum is not recomputed; without
  // checking it the file would pass with a rate of 44049 instead of 44100.
  ogg[40] ^= 0x55;  // inside the identification header
  return ogg;
}

// Both pages carry good checksums and the head is 30 bytes long like a Vorbis one, so only its
// content can give the codec away.
std::string OggOfAnotherCodec() {
  std::string head = "OpusHead";
  head += std::string(22, '\0');
  return MakeOggPage({head, 0, 1, 2, false}, 0) + MakeOggPage({std::string(10, 'a'), 48000, 1, 4, false}, 1);
}

// Both header pages are intact. The only page with audio fails its checksum, so its granule must
// not count as one second of sound.
std::string OggWhoseLastPageIsDamaged() {
  return MakeOgg(44100, {}) + MakeOggPage({std::string(100, 'a'), 44100, 0x5EED, 4, true}, 2);
}

const BadFile kBad[] = {
    {"Empty", [] { return std::string(); }, "file is too short to be a sound"},
    {"Text", [] { return std::string("hello, world"); }, "neither a WAV nor an Ogg Vorbis file"},
    {"RiffButNotWave", [] { return std::string("RIFF\4\0\0\0AVI "); }, "not a RIFF WAVE file"},
    {"WavWithoutData", [] { return MakeWav({.withData = false}); }, "no data chunk"},
    {"WavWithoutFmt", [] { return MakeWav({.withFmt = false}); }, "no fmt chunk"},
    {"WavWithoutChannels", [] { return MakeWav({.channels = 0}); }, "fmt chunk has no channels or no sample rate"},
    {"WavCompressedWithoutLength",
     [] {
       // One channel of 4 bits gives a block size of 4 / 8 = 0, and there is no fact chunk, so
       // only the byte rate could still tell the length.
       std::string w = MakeWav({.tag = 0x11, .bits = 4});
       for (int i = 0; i < 4; ++i) w[28 + i] = '\0';  // byte rate
       return w;
     },
     "cannot tell the length: no block size, fact chunk or byte rate"},
    {"OggFirstPageDamaged", OggWithDamagedFirstPage, "first Ogg page is damaged"},
    {"OggOfAnotherCodec", OggOfAnotherCodec, "not an Ogg Vorbis stream"},
    {"OggHeadersOnly", [] { return MakeOgg(44100, {}); }, "Ogg stream holds no audio"},
    {"OggLastPageDamaged", OggWhoseLastPageIsDamaged, "Ogg stream holds no audio"},
    {"OggCutInItsFirstPage", [] { return MakeOgg(44100, {44100}).substr(0, 40); }, "first Ogg page is damaged"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadSound, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// The page builder uses its own slow checksum; this fixed value ties the engine's function to a
// result that neither of them computed.
TEST(OggCrc, MatchesTheKnownCheckValue) {
  const std::string digits = "123456789";
  EXPECT_EQ(OggCrc(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0x89A1897Fu);
}

// Cuts and damaged copies of good files fail cleanly (the sanitizer build watches the reads).
TEST(SoundFiles, DamagedBytesNeverCrash) {
  for (const std::string& good : {MakeWav({.oddChunkFirst = true, .factFrames = 4}), MakeOgg(44100, {100, 200})}) {
    // Every proper prefix is tried, from the empty string to one byte short of the whole.
    for (size_t n = 0; n < good.size(); ++n) {
      const std::string cut = good.substr(0, n);
      const AudioParseResult r = ParseAudioFile(MemoryBytes(cut));
      // A cut file may still parse, for instance a WAV cut within its data; a refusal without a
      // reason is what fails here.
      EXPECT_TRUE(r.info || !r.error.empty());
    }
    for (size_t i = 0; i < good.size(); ++i) {
      std::string damaged = good;
      // Flipping all eight bits guarantees that the byte differs from the original.
      damaged[i] = static_cast<char>(damaged[i] ^ 0xFF);
      const AudioParseResult r = ParseAudioFile(MemoryBytes(damaged));
      // Damage to WAV samples goes unnoticed, as no checksum covers them, so success is allowed as
      // long as the frame count is not negative.
      if (r.info) {
        EXPECT_GE(r.info->frames, 0);
      }
    }
  }
}

}  // namespace
}  // namespace tf::test
