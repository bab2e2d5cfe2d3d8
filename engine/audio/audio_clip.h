#pragma once
// A sound in content/Resources/, named by its resource path without extension
// ("Music/song" is Resources/Music/song.ogg, or .wav when there is no .ogg).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_format.h"

namespace tf {

class AudioClip {
 public:
  AudioClip(std::string resourcePath, std::string filePath, AudioFileInfo info);

  // Null, with the path in the log, when the clip is missing or unreadable.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // Every clip directly inside a resource folder, in name order. Unreadable files are logged
  // and left out; a name with both an .ogg and a .wav file is the .ogg one, as with Load.
  static std::vector<std::shared_ptr<AudioClip>> LoadAll(std::string_view folder);

  const std::string& Name() const { return _name; }                  // "song"
  const std::string& ResourcePath() const { return _resourcePath; }  // "Music/song"
  const std::string& FilePath() const { return _filePath; }          // the file a backend plays
  const AudioFileInfo& Info() const { return _info; }
  float Length() const { return static_cast<float>(_info.Length()); }  // seconds
  int Frequency() const { return _info.sampleRate; }
  int Channels() const { return _info.channels; }
  int64_t Samples() const { return _info.frames; }

 private:
  std::string _name;
  std::string _resourcePath;
  std::string _filePath;
  AudioFileInfo _info;
};

}  // namespace tf
