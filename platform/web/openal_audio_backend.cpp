/*
 * Decodes sound files into OpenAL buffers and plays them on a fixed set of sources, each paired by
 * index with a voice record. Play gets its buffer from BufferFor, which decodes a path once and
 * keeps the result, then claims a free index and returns a handle of slot and generation. Later
 * calls resolve the handle through Find, so one whose sound has ended does nothing. Update has to
 * be called with the elapsed time: it moves the positions on and retires voices that have run out.
 */
#include "platform/web/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

// stb's one-file decoder is not held to our warnings.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>  // Debian ships the whole decoder under this name
#pragma clang diagnostic pop

namespace tf::platform {

namespace {

// Decoded sound ready for alBufferData; samples holds frames times channels values, and rate
// counts frames per second.
struct Pcm {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  int rate = 0;
};

// Built byte by byte, so the pointer needs no alignment: 44 AC 00 00 in hex gives 0xAC44, or
// 44100.
uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// 8- or 16-bit PCM WAV; anything else is refused with the reason.
bool DecodeWav(const std::vector<unsigned char>& bytes, Pcm& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  int format = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const size_t size = Le32(chunk + 4);
    const size_t body = at + 8;
    // A chunk may claim more bytes than the file holds; a cut-off data chunk plays as far as it
    // goes.
    const size_t have = std::min(size, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && have >= 16) {
      format = Le16(chunk + 8);
      out.channels = Le16(chunk + 10);
      out.rate = int(Le32(chunk + 12));
      bits = Le16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format must have been read by now: a data chunk that comes before "fmt " finds format
      // still 0 and is refused.
      if (format != 1 || (bits != 8 && bits != 16) || out.channels < 1 || out.channels > 2 || out.rate <= 0) {
        error = "only 8- and 16-bit PCM in one or two channels is played";
        return false;
      }
      const unsigned char* data = bytes.data() + body;
      if (bits == 16) {
        out.samples.resize(have / 2);
        for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(Le16(data + 2 * i));
      } else {
        out.samples.resize(have);
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (size_t i = 0; i < have; ++i) out.samples[i] = int16_t((int(data[i]) - 128) << 8);
      }
      return true;
    }
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 20 with
    // size 5 puts the next header at 26.
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool DecodeOgg(const std::vector<unsigned char>& bytes, Pcm& out, std::string& error) {
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &out.channels, &out.rate, &samples);
  if (frames < 0 || !samples || out.channels < 1 || out.channels > 2) {
    std::free(samples);
    error = "not a playable Ogg Vorbis stream";
    return false;
  }
  // The decoder counts frames, not values: 1000 stereo frames are 2000 samples.
  out.samples.assign(samples, samples + size_t(frames) * size_t(out.channels));
  std::free(samples);
  return true;
}

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend(void* device, void* context, std::vector<unsigned> sources)
    : _device(device), _context(context), _sources(std::move(sources)), _voices(_sources.size()) {}

// Each failure undoes what was already opened, in reverse order, and gives the reason in whyNot
// with a null result.
std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& whyNot) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    whyNot = "no OpenAL device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    whyNot = "no audio context";
    return nullptr;
  }
  std::vector<unsigned> sources(kVoices, 0);
  alGenSources(kVoices, sources.data());
  if (alGetError() != AL_NO_ERROR) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    whyNot = "no sources";
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, std::move(sources)));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context must stay current until both are gone.
  for (unsigned s : _sources) alSourceStop(s);
  alDeleteSources(ALsizei(_sources.size()), _sources.data());
  for (auto& [path, buffer] : _buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(_context));
  alcCloseDevice(static_cast<ALCdevice*>(_device));
}

OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(AudioVoice v) {
  if (!v || v.slot >= _voices.size()) return nullptr;
  Voice& voice = _voices[v.slot];
  // The slot may have been given to another sound since; the generation then differs and the old
  // handle finds nothing.
  return voice.live && voice.generation == v.generation ? &voice : nullptr;
}

const OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(AudioVoice v) const {
  return const_cast<OpenAlAudioBackend*>(this)->Find(v);
}

// Gives 0 when the clip cannot be played. Such a path is remembered, so the file is not read again
// and the error is logged once.
unsigned OpenAlAudioBackend::BufferFor(const AudioClip& clip) {
  const std::string& path = clip.FilePath();
  if (auto it = _buffers.find(path); it != _buffers.end()) return it->second;
  if (std::find(_unreadable.begin(), _unreadable.end(), path) != _unreadable.end()) return 0;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pcm pcm;
  std::string error = in ? "" : "cannot be read";
  const bool ok = !error.empty() ? false
                  : clip.Info().format == AudioFileFormat::OggVorbis ? DecodeOgg(bytes, pcm, error)
                                                                     : DecodeWav(bytes, pcm, error);
  unsigned buffer = 0;
  if (ok) {
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
      error = "OpenAL refused the samples";
    }
  }
  if (!buffer) {
    _unreadable.push_back(path);
    Log::ErrorF("Sound: cannot decode '{}' ({}): {}", clip.ResourcePath(), path, error);
    return 0;
  }
  _buffers.emplace(path, buffer);
  return buffer;
}

bool OpenAlAudioBackend::SourcePlaying(size_t index) const {
  ALint state = AL_STOPPED;
  alGetSourcei(_sources[index], AL_SOURCE_STATE, &state);
  // A paused source counts as playing, since it still holds its place in the sound.
  return state == AL_PLAYING || state == AL_PAUSED;
}

int OpenAlAudioBackend::FreeVoice() const {
  for (size_t i = 0; i < _voices.size(); ++i) {
    // Both tests matter: the record says whether a voice is claimed, the source whether OpenAL has
    // finished with it. A new buffer cannot be attached to a source that is playing or paused.
    if (!_voices[i].live && !SourcePlaying(i)) return int(i);
  }
  return -1;
}

void OpenAlAudioBackend::ApplyGain(size_t index, const Voice& v) {
  // Mute leaves the stored volume alone, so unmuting brings it back. The clamp applies only to
  // what OpenAL receives.
  alSourcef(_sources[index], AL_GAIN, v.mute ? 0.f : std::clamp(v.volume, 0.f, 1.f));
}

AudioVoice OpenAlAudioBackend::Play(const AudioClip& clip, const AudioPlayParams& params) {
  const unsigned buffer = BufferFor(clip);
  const int index = buffer ? FreeVoice() : -1;
  if (index < 0) return {};  // nothing to play, or every voice busy: no voice
  Voice& v = _voices[size_t(index)];
  // Clears the last sound's position and pause before the new values go in.
  v = Voice{};
  v.generation = _nextGeneration++;
  v.live = true;
  v.length = clip.Info().Length();
  v.volume = params.volume;
  v.mute = params.mute;
  v.loop = params.loop;
  const unsigned source = _sources[size_t(index)];
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  ApplyGain(size_t(index), v);
  alSourcePlay(source);
  return {uint32_t(index), v.generation};
}

void OpenAlAudioBackend::Stop(AudioVoice voice) {
  if (Voice* v = Find(voice)) {
    alSourceStop(_sources[voice.slot]);
    v->live = false;
  }
}

void OpenAlAudioBackend::SetPaused(AudioVoice voice, bool paused) {
  Voice* v = Find(voice);
  // Returning early on an unchanged state matters: alSourcePlay on a source already playing would
  // start it again from the beginning.
  if (!v || v->paused == paused) return;
  v->paused = paused;
  if (paused) {
    alSourcePause(_sources[voice.slot]);
  } else {
    alSourcePlay(_sources[voice.slot]);
  }
}

void OpenAlAudioBackend::SetVolume(AudioVoice voice, float volume) {
  if (Voice* v = Find(voice)) {
    v->volume = volume;
    ApplyGain(voice.slot, *v);
  }
}

void OpenAlAudioBackend::SetMute(AudioVoice voice, bool mute) {
  if (Voice* v = Find(voice)) {
    v->mute = mute;
    ApplyGain(voice.slot, *v);
  }
}

void OpenAlAudioBackend::SetLoop(AudioVoice voice, bool loop) {
  if (Voice* v = Find(voice)) {
    v->loop = loop;
    alSourcei(_sources[voice.slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

// Answers from the voice record, not the source, so a sound counts as playing until Stop or Update
// retires it.
bool OpenAlAudioBackend::IsPlaying(AudioVoice voice) const {
  const Voice* v = Find(voice);
  return v && !v->paused;
}

float OpenAlAudioBackend::GetTime(AudioVoice voice) const {
  const Voice* v = Find(voice);
  // The position is the clock kept by Update, not OpenAL's own offset.
  return v ? float(v->position) : 0.f;
}

float OpenAlAudioBackend::ClipLength(const AudioClip& clip) const { return clip.Length(); }

void OpenAlAudioBackend::Update(float dt) {
  for (size_t i = 0; i < _voices.size(); ++i) {
    Voice& v = _voices[i];
    if (!v.live || v.paused) continue;
    v.position += double(std::max(0.f, dt));
    // Wraps the position of a loop: with length 2.0, 2.5 becomes 0.5.
    if (v.loop && v.length > 0.0 && v.position >= v.length) v.position = std::fmod(v.position, v.length);
    // The clock decides the end, as on the desktop: a suspended audio context (no touch yet)
    // must not hold a one-shot sound open for ever.
    const bool ended = !v.loop && ((v.length > 0.0 && v.position >= v.length) || (v.position > 0.05 && !SourcePlaying(i)));
    if (!ended) continue;
    alSourceStop(_sources[i]);
    v.live = false;
  }
}

// Having no audio is not fatal: the backend is set to null, the reason logged, and false returned
// for callers that care.
bool InstallBrowserAudio() {
  std::string whyNot;
  auto backend = OpenAlAudioBackend::Open(whyNot);
  if (!backend) {
    Log::InfoF("Sound: no audio in this browser ({}); playing without sound", whyNot);
    Audio::SetBackend(nullptr);
    return false;
  }
  Audio::SetBackend(std::move(backend));
  return true;
}

}  // namespace tf::platform
