#pragma once
// Shows a character's lines one after another: line 0, 1, 2, ... by their id in the character's
// dialog table, in the column of the player character's gender. Each line fades in, stays for
// minDisplayTime plus a time from its word count, and fades out. When the next number has no
// line the sequence stops with the text cleared and the tap-to-talk icon shown; a tap on it
// (TapToTalk, bound in content) replays the lines from 0.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace tf {

class DialogDefaultData;
class DialogTable;
class Image;
class Text;
class TweenAnimation;

class DialogSequence : public Component {
  TF_COMPONENT(DialogSequence)
 public:
  static constexpr float kFadeDuration = 0.5f;

  float _normalizedWordLength = 5.0f;
  // True while the sequence stands stopped after its last line.
  bool _stoppedSequence = false;
  Handle<Image> tapToTalkIcon;
  float _wordsPerMinute = 180.0f;
  // The id of the next line to show.
  int32_t currentDialogId = 0;
  // Seconds the current line stays fully shown.
  float currentDisplayTime = 0.f;
  std::string currentlyDisplayedDialogOption;
  // Level data; nothing reads it.
  std::shared_ptr<DialogDefaultData> dialogDefaultData;
  Handle<DialogTable> dialogTable;
  Handle<Text> dialogTextComponent;
  // Played when the sequence starts.
  std::vector<Handle<TweenAnimation>> dialogTweenAnimations;
  // Seconds every line stays at least.
  float minDisplayTime = 0.f;
  // Level data; nothing reads it.
  bool sequenceFinished = false;
  // True when the next line is due.
  bool startDialog = false;
  bool m_isTapToTalkIconNotNull = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Plays the canvas's tween animations; the first line is shown on the next frame.
  void StartDialogSequence();
  // Hides the icon, brings the label back, and replays a stopped sequence from line 0.
  void TapToTalk();
  void SetUpNextDialog();
  // The line's text, or the empty string (after the stop path) when there is none.
  std::string TryFindDialogOption(int dialogId);
  // The line's text for the player's gender; nullopt with the reason when there is no such
  // line, no table or no player.
  std::optional<std::string> GetDialogOption(int dialogId, std::string& whyNot) const;
  // Seconds a line stays beyond minDisplayTime: its parts between spaces, read at
  // _wordsPerMinute words of _normalizedWordLength parts (parts / 15 s with the built-in values).
  float CalculateAdditionalDisplayTime(const std::string& text) const;
  // One line: the label fades in, stays displayTime seconds, fades out; then the next is due.
  Routine DialogTimeCounterCr(float displayTime);

 private:
  void FadeInTapToTalkIcon();

  RoutineId _counter;
  Tween _iconTween;
  Tween _labelTween;  // the fade of the line now shown
};

}  // namespace tf
