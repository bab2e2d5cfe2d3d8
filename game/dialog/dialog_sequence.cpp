/*
 * Runs a dialog as a loop between Update and a timing routine. Update sees startDialog, and
 * SetUpNextDialog looks up the line, advances the id and starts the routine, which raises
 * startDialog again once the line has faded out. A failed lookup ends the loop by setting
 * _stoppedSequence, which holds Update back until TapToTalk clears it. The two flags and
 * currentDialogId therefore have to change together.
 */
#include "game/dialog/dialog_sequence.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/player.h"
#include "game/dialog/dialog_table.h"

namespace tf {

TF_REGISTER_COMPONENT(DialogSequence) {
  type.Field("_stoppedSequence", &DialogSequence::_stoppedSequence)
      .Field("tapToTalkIcon", &DialogSequence::tapToTalkIcon)
      .Field("currentDialogId", &DialogSequence::currentDialogId)
      .Field("currentDisplayTime", &DialogSequence::currentDisplayTime)
      .Field("currentlyDisplayedDialogOption", &DialogSequence::currentlyDisplayedDialogOption)
      .Field("dialogDefaultData", &DialogSequence::dialogDefaultData)
      .Field("dialogTextComponent", &DialogSequence::dialogTextComponent)
      .Field("dialogTweenAnimations", &DialogSequence::dialogTweenAnimations)
      .Field("minDisplayTime", &DialogSequence::minDisplayTime)
      .Field("sequenceFinished", &DialogSequence::sequenceFinished)
      .Field("startDialog", &DialogSequence::startDialog)
      .Op("StartDialogSequence", &DialogSequence::StartDialogSequence)
      .Op("TapToTalk", &DialogSequence::TapToTalk);
}

void DialogSequence::Awake() {
  // A label set in content wins; the search among the children is only the fallback. The table is
  // always taken from this object.
  if (!dialogTextComponent) dialogTextComponent = GetObject().GetComponentInChildren<Text>();
  dialogTable = GetObject().GetComponent<DialogTable>();
}

// Taken once: Update goes by this flag, so an icon assigned after Start is not faded in.
void DialogSequence::Start() { m_isTapToTalkIconNotNull = static_cast<bool>(tapToTalkIcon); }

void DialogSequence::Update() {
  if (startDialog && !_stoppedSequence) {
    // Cleared before the call, because a failed lookup inside it sets the flag again and TapToTalk
    // needs to find it set.
    startDialog = false;
    SetUpNextDialog();
  }
  if (currentlyDisplayedDialogOption.empty() && m_isTapToTalkIconNotNull) FadeInTapToTalkIcon();
}

// One fade at a time, and none once the icon is fully shown: the icon reaches full opacity and
// stays there without a new tween on every frame.
void DialogSequence::FadeInTapToTalkIcon() {
  Image* icon = tapToTalkIcon.Get();
  if (!icon || _iconTween.IsActive() || icon->GetAlpha() >= 1.f) return;
  _iconTween = Tweens::Fade(GetWorld(), *icon, 1.f, kFadeDuration);
}

// Leaves _stoppedSequence alone, so a stopped sequence still waits for TapToTalk.
void DialogSequence::StartDialogSequence() {
  for (const Handle<TweenAnimation>& animation : dialogTweenAnimations) {
    if (TweenAnimation* a = animation.Get()) a->DOPlay();
  }
  startDialog = true;
}

void DialogSequence::TapToTalk() {
  World& world = GetWorld();
  if (Image* icon = tapToTalkIcon.Get()) {
    // Storing the fade-out in _iconTween also keeps FadeInTapToTalkIcon from starting a fade-in
    // while it runs.
    _iconTween.Kill();
    _iconTween = Tweens::Fade(world, *icon, 0.f, kFadeDuration);
  }
  // The delay equals the icon's fade, so the label starts to appear when the icon is gone.
  if (Text* label = dialogTextComponent.Get()) Tweens::Fade(world, *label, 1.f, kFadeDuration).SetDelay(kFadeDuration);
  if (_stoppedSequence && startDialog) _stoppedSequence = false;
}

void DialogSequence::SetUpNextDialog() {
  // The lookup must come before the increment: on failure it sets currentDialogId to -1, which the
  // increment turns into 0, the line a replay starts from.
  const std::string text = TryFindDialogOption(currentDialogId);
  currentlyDisplayedDialogOption = text;
  currentDialogId += 1;
  if (Text* label = dialogTextComponent.Get()) label->SetText(text);
  currentDisplayTime = minDisplayTime + CalculateAdditionalDisplayTime(text);
  // One line at a time: a tap during the short routine of the stop path must not leave that
  // routine running beside the replay, or it would cut the replayed line short.
  StopRoutine(_counter);
  _counter = StartRoutine(DialogTimeCounterCr(currentDisplayTime));
}

std::string DialogSequence::TryFindDialogOption(int dialogId) {
  std::string whyNot;
  if (auto text = GetDialogOption(dialogId, whyNot)) return *text;
  Log::Info("Exception at " + GetObject().Name() + ": " + whyNot);
  // Both flags go up together: the first blocks Update, and the second is the one TapToTalk
  // requires before it resumes.
  _stoppedSequence = true;
  startDialog = true;
  currentDialogId = -1;
  currentDisplayTime = 0.f;
  StopRoutine(_counter);
  _counter = {};
  return std::string();
}

std::optional<std::string> DialogSequence::GetDialogOption(int dialogId, std::string& whyNot) const {
  const Player* player = Player::Instance();
  if (!player || !player->PlayerData) {
    whyNot = player ? "the player has no PlayerData" : "there is no player";
    return std::nullopt;
  }
  const DialogTable* table = dialogTable.Get();
  if (!table) {
    whyNot = "there is no dialog table";
    return std::nullopt;
  }
  const std::string id = std::to_string(dialogId);
  const DialogTable::Row* row = table->Find_id(id);
  if (!row) {
    whyNot = "no dialog line with id " + id;
    return std::nullopt;
  }
  // Every gender value other than FEMALE reads the male column.
  return player->PlayerData->PlayerGender == PlayerGender::FEMALE ? row->content_dialog_female
                                                                   : row->content_dialog_male;
}

// Parts are the spaces plus one, so "How are you" has 3 and adds 3 / 5 / 180 * 60 = 0.2 s. Empty
// text still counts as one part, and doubled spaces add parts.
float DialogSequence::CalculateAdditionalDisplayTime(const std::string& text) const {
  const auto parts = static_cast<float>(std::count(text.begin(), text.end(), ' ') + 1);
  return ((parts / _normalizedWordLength) / _wordsPerMinute) * 60.0f;
}

Routine DialogSequence::DialogTimeCounterCr(float displayTime) {
  World& world = GetWorld();
  // A line cut short by the next one leaves no fade of its own behind to fight the new one.
  _labelTween.Kill();
  if (Text* label = dialogTextComponent.Get()) _labelTween = Tweens::Fade(world, *label, 1.f, kFadeDuration);
  // The fade-in is not awaited, so displayTime runs from its start and includes it.
  co_await Seconds{displayTime};
  // The label is fetched again because it may have gone during the wait. The kill matters when
  // displayTime is shorter than the fade-in, which would otherwise still be running against the
  // fade-out.
  if (Text* label = dialogTextComponent.Get()) {
    _labelTween.Kill();
    _labelTween = Tweens::Fade(world, *label, 0.f, kFadeDuration);
    while (_labelTween.IsActive()) co_await NextFrame{};
  } else {
    // Without a label the lines keep their pace.
    co_await Seconds{kFadeDuration};
  }
  // Update picks this up. After a failed lookup the flag is already set, and _stoppedSequence
  // keeps the next line from starting.
  startDialog = true;
}

}  // namespace tf
