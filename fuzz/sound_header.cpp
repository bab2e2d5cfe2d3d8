// The sound-header readers: any bytes as a WAV or Ogg Vorbis file (the signature picks).
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tf::MemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  tf::ParseAudioFile(bytes);
  tf::ParseWav(bytes);
  tf::ParseOggVorbis(bytes);
  return 0;
}
