/*
 * Plays clips through SDL_mixer, giving each started sound a slot and a generation that together
 * form the caller's handle. Clips under Music/ stream through the mixer's one music player; the
 * others are loaded as chunks and take a free channel. Loaded files stay cached by path until the
 * backend is destroyed. Update must run regularly, because it advances positions, restarts late
 * loops and retires ended voices so that their slots can be used again.
 */
#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#if defined(__linux__)
extern "C" {
// Matches the C signature of ALSA's error handler and drops each message it is given.
static void IgnoreAlsaComplaint(const char*, int, const char*, int, const char*, ...) {}
}
#endif

namespace tf::platform {

namespace {
// Without a sound card ALSA prints a screenful of its own complaints to stderr; the one log line
// of InstallMixerAudio says it instead. SDL opens the same library later and shares the setting.
void QuietenAlsa() {
#if defined(__linux__)
  // Set before the library is tried, so a failed attempt is not repeated by a later Open.
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);  // kept open for SDL
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // Looked up at run time, so this code needs no link to ALsa and still works where the library is
  // absent.
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaComplaint);
#endif
}
}  // namespace

// One voice more than there are channels, because music does not play on a channel.
MixerAudioBackend::MixerAudioBackend() : _voices(kChannels + 1) {}

namespace {
// Searching backwards from position 0 can match only at the start, which makes this a prefix test:
// "Music/a" streams, "UI/Music/a" does not.
bool IsStreamed(const AudioClip& clip) { return clip.ResourcePath().rfind("Music/", 0) == 0; }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& whyNot) {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the shutdown calls, which may replace the error text.
    whyNot = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

// Playback stops before the chunks and songs it reads are freed, and they are freed while the
// mixer is still open.
MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
  for (auto& [path, song] : _songs) Mix_FreeMusic(song);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives null once the voice has ended or its slot was reused. If slot 3 held generation 7 and now
// holds 9, the handle {3, 7} no longer matches, so a late Stop cannot cut off the new sound.
MixerAudioBackend::Voice* MixerAudioBackend::Find(AudioVoice v) {
  if (!v || v.slot >= _voices.size()) return nullptr;
  Voice& voice = _voices[v.slot];
  return voice.live && voice.generation == v.generation ? &voice : nullptr;
}

const MixerAudioBackend::Voice* MixerAudioBackend::Find(AudioVoice v) const {
  return const_cast<MixerAudioBackend*>(this)->Find(v);
}

// The cache owns the returned chunk. A path that fails is remembered in _unreadable, so it is
// neither loaded nor logged again.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  const std::string& path = clip.FilePath();
  if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
  if (std::find(_unreadable.begin(), _unreadable.end(), path) != _unreadable.end()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    _unreadable.push_back(path);
    Log::ErrorF("Sound: cannot decode '{}' ({}): {}", clip.ResourcePath(), path, Mix_GetError());
    return nullptr;
  }
  _chunks.emplace(path, chunk);
  return chunk;
}

Mix_Music* MixerAudioBackend::MusicFor(const AudioClip& clip) {
  const std::string& path = clip.FilePath();
  if (auto it = _songs.find(path); it != _songs.end()) return it->second;
  if (std::find(_unreadable.begin(), _unreadable.end(), path) != _unreadable.end()) return nullptr;
  Mix_Music* song = Mix_LoadMUS(path.c_str());  // opens the file; it is decoded as it plays
  if (!song) {
    _unreadable.push_back(path);
    Log::ErrorF("Sound: cannot open '{}' ({}): {}", clip.ResourcePath(), path, Mix_GetError());
    return nullptr;
  }
  _songs.emplace(path, song);
  return song;
}

// The mixer also counts a paused sound as playing.
bool MixerAudioBackend::SlotPlaying(int slot) const { return slot == kMusicSlot ? Mix_PlayingMusic() != 0 : Mix_Playing(slot) != 0; }

// loops: -1 for ever, 0 once (the mixer's count of repeats).
void MixerAudioBackend::StartSlot(int slot, const Voice& v, int loops) {
  // The voice record is left alone, so the caller's handle stays valid across a restart.
  if (slot == kMusicSlot) {
    Mix_PlayMusic(v.music, loops);
  } else {
    Mix_PlayChannel(slot, v.chunk, loops);
  }
}

// Resets the whole slot and gives it a new generation, which makes older handles to it stale. The
// chunk or song must therefore be set afterwards.
void MixerAudioBackend::Begin(Voice& v, const AudioClip& clip, const AudioPlayParams& params) {
  v = Voice{};
  v.generation = _nextGeneration++;
  v.live = true;
  v.length = clip.Info().Length();
  v.volume = params.volume;
  v.mute = params.mute;
  v.loop = params.loop;
}

AudioVoice MixerAudioBackend::PlayStreamed(const AudioClip& clip, const AudioPlayParams& params) {
  Mix_Music* song = MusicFor(clip);
  // Returning here leaves the current music playing when the new song cannot be opened.
  if (!song) return {};
  Voice& v = _voices[size_t(kMusicSlot)];  // one song at a time: a new one ends the last
  if (v.live) Mix_HaltMusic();
  Begin(v, clip, params);
  v.music = song;
  ApplyVolume(kMusicSlot, v);
  if (Mix_PlayMusic(song, params.loop ? -1 : 0) < 0) {
    v.live = false;
    return {};
  }
  return {uint32_t(kMusicSlot), v.generation};
}

int MixerAudioBackend::FreeChannel() const {
  for (int i = 0; i < kChannels; ++i) {
    // A silent channel is not free until Update retires its voice: one set to loop after it
    // started may still be restarted there.
    if (!_voices[size_t(i)].live && !Mix_Playing(i)) return i;
  }
  return -1;
}

void MixerAudioBackend::ApplyVolume(int channel, const Voice& v) {
  // Clamped, then scaled to the mixer's 0 to 128: 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
  // Muting leaves v.volume alone, so unmuting brings the old level back.
  const int volume = v.mute ? 0 : int(std::lround(std::clamp(v.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  if (channel == kMusicSlot) {
    Mix_VolumeMusic(volume);
  } else {
    Mix_Volume(channel, volume);
  }
}

AudioVoice MixerAudioBackend::Play(const AudioClip& clip, const AudioPlayParams& params) {
  if (IsStreamed(clip)) return PlayStreamed(clip, params);
  Mix_Chunk* chunk = ChunkFor(clip);
  const int channel = chunk ? FreeChannel() : -1;
  if (channel < 0) return {};  // nothing to play, or every channel busy: no voice
  Voice& v = _voices[size_t(channel)];
  Begin(v, clip, params);
  v.chunk = chunk;
  // Set before playback starts, or the first samples could sound at the channel's previous level.
  ApplyVolume(channel, v);
  // A loop is the mixer's own (-1: for ever), so no frame passes between its end and start.
  if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
    v.live = false;
    return {};
  }
  return {uint32_t(channel), v.generation};
}

void MixerAudioBackend::Stop(AudioVoice voice) {
  if (Voice* v = Find(voice)) {
    if (int(voice.slot) == kMusicSlot) {
      Mix_HaltMusic();
    } else {
      Mix_HaltChannel(int(voice.slot));
    }
    v->live = false;
  }
}

void MixerAudioBackend::SetPaused(AudioVoice voice, bool paused) {
  Voice* v = Find(voice);
  if (!v || v->paused == paused) return;
  v->paused = paused;
  const bool music = int(voice.slot) == kMusicSlot;
  if (paused) {
    music ? Mix_PauseMusic() : Mix_Pause(int(voice.slot));
  } else {
    music ? Mix_ResumeMusic() : Mix_Resume(int(voice.slot));
  }
}

void MixerAudioBackend::SetVolume(AudioVoice voice, float volume) {
  if (Voice* v = Find(voice)) {
    v->volume = volume;
    ApplyVolume(int(voice.slot), *v);
  }
}

void MixerAudioBackend::SetMute(AudioVoice voice, bool mute) {
  if (Voice* v = Find(voice)) {
    v->mute = mute;
    ApplyVolume(int(voice.slot), *v);
  }
}

void MixerAudioBackend::SetLoop(AudioVoice voice, bool loop) {
  // The running sound keeps the repeat count it started with. Switched on, the flag makes Update
  // restart the sound when it ends; switched off, it lets Update halt an endless loop when the
  // current pass reaches the clip's length.
  if (Voice* v = Find(voice)) v->loop = loop;
}

bool MixerAudioBackend::IsPlaying(AudioVoice voice) const {
  const Voice* v = Find(voice);
  // A sound that has run out still counts as playing until Update retires it.
  return v && !v->paused;
}

float MixerAudioBackend::GetTime(AudioVoice voice) const {
  const Voice* v = Find(voice);
  return v ? float(v->position) : 0.f;
}

float MixerAudioBackend::ClipLength(const AudioClip& clip) const { return clip.Length(); }

void MixerAudioBackend::Update(float dt) {
  for (int ch = 0; ch <= kMusicSlot; ++ch) {
    Voice& v = _voices[size_t(ch)];
    if (!v.live || v.paused) continue;
    v.position += double(std::max(0.f, dt));
    // With a length of 2.0, a voice at 2.01 ends if it does not loop; a looping one wraps to 0.01.
    // A length of zero leaves the decision to the mixer alone.
    const bool ended = !SlotPlaying(ch) || (v.length > 0.0 && v.position >= v.length && !v.loop);
    if (v.loop && v.length > 0.0 && v.position >= v.length) v.position = std::fmod(v.position, v.length);
    if (!ended) continue;
    if (v.loop) {
      StartSlot(ch, v, -1);  // looped only since it started: the mixer loops it from now on
      continue;
    }
    // A voice ended by the counted time may still be sounding, so it is halted before its slot is
    // released.
    if (ch == kMusicSlot) {
      Mix_HaltMusic();
    } else {
      Mix_HaltChannel(ch);
    }
    v.live = false;
  }
}

// A missing device is no fatal error: the reason is logged, the backend is set to null and the
// caller gets false.
bool InstallMixerAudio() {
  std::string whyNot;
  auto backend = MixerAudioBackend::Open(whyNot);
  if (!backend) {
    Log::InfoF("Sound: no audio device ({}); playing without sound", whyNot);
    Audio::SetBackend(nullptr);
    return false;
  }
  Audio::SetBackend(std::move(backend));
  return true;
}

void RemoveMixerAudio() { Audio::SetBackend(nullptr); }

}  // namespace tf::platform
