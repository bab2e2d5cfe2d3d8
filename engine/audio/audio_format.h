#pragma once
// What the engine needs to know of a sound file without decoding it: format, channels, sample
// rate and length. WAV from its chunk headers; Ogg Vorbis from the identification header
// (sample rate) and the granule position of the stream's last page (length in samples).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

enum class AudioFileFormat { Wav, OggVorbis };

struct AudioFileInfo {
  AudioFileFormat format = AudioFileFormat::Wav;
  int channels = 0;
  int sampleRate = 0;
  int64_t frames = 0;  // samples per channel
  double Length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Random access to bytes, so that a long song is never read whole to learn its length.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads up to n bytes at offset; returns how many it read.
  virtual size_t Read(uint64_t offset, void* out, size_t n) const = 0;
};

class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : _bytes(bytes) {}
  uint64_t Size() const override { return _bytes.size(); }
  size_t Read(uint64_t offset, void* out, size_t n) const override;

 private:
  std::string_view _bytes;
};

class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(const std::string& path);
  bool Ok() const { return _ok; }
  uint64_t Size() const override { return _size; }
  size_t Read(uint64_t offset, void* out, size_t n) const override;

 private:
  mutable std::ifstream _in;  // reading moves its position, not what it reads
  bool _ok = false;
  uint64_t _size = 0;
};

struct AudioParseResult {
  std::optional<AudioFileInfo> info;
  std::string error;  // why the bytes are not a usable sound, when info is empty
};

// By signature ("RIFF....WAVE" or "OggS"), whatever the file is called.
AudioParseResult ParseAudioFile(const ByteSource& bytes);
AudioParseResult ParseWav(const ByteSource& bytes);
AudioParseResult ParseOggVorbis(const ByteSource& bytes);

// The checksum of an Ogg page (computed with the page's checksum field set to zero); `crc`
// carries on from an earlier part.
uint32_t OggCrc(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace tf
