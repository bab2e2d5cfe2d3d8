// The runner's own commands: time, keys, operation calls, raising assets, scene loads, and the
// state of the world at a point of the script.
#include <fmt/format.h>

#include "engine/core/keys.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/data/state_dump.h"
#include "engine/data/type_registry.h"

namespace tf {

namespace {
// Shared ceiling for frames and wait. At 60 steps a second, ten million frames are about 46 hours
// of game time.
constexpr int64_t kMaxFrames = 10'000'000;

// Both bounds are inclusive and args leaves out the command word, so "state" asks for 0 to 0. On a
// mismatch the usage text is already recorded as the script's error, and the caller only has to
// return.
bool Arity(ScriptContext& ctx, const ScriptArgs& args, size_t min, size_t max, const char* usage) {
  if (args.size() >= min && args.size() <= max) return true;
  ctx.Fail(fmt::format("usage: {}", usage));
  return false;
}

void Frames(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "frames N")) return;
  const auto n = ScriptInt(args[0]);
  if (!n || *n < 0 || *n > kMaxFrames) return ctx.Fail(fmt::format("'{}' is not a frame count from 0 to {}", args[0], kMaxFrames));
  ctx.RunFrames(*n);
}

void Wait(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "wait SECONDS")) return;
  const auto s = ScriptNumber(args[0]);
  // The limit is tested in frames, so the longest wait depends on the step: at 1/60 s, "wait 1.5"
  // counts as about 90 frames and roughly 166,666 seconds is the most accepted.
  if (!s || *s < 0 || *s / static_cast<double>(ctx.Step()) > static_cast<double>(kMaxFrames)) {
    return ctx.Fail(fmt::format("'{}' is not a number of seconds (0 or more, at most {} frames)", args[0], kMaxFrames));
  }
  ctx.RunSeconds(*s);
}

void KeyCommand(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 2, 2, "key NAME down|up")) return;
  const auto key = KeyFromName(args[0]);
  if (!key) return ctx.Fail(fmt::format("unknown key '{}'", args[0]));
  if (args[1] != "down" && args[1] != "up") return ctx.Fail(fmt::format("'{}' is neither down nor up", args[1]));
  // No frames are played here; a script follows this with frames or wait to let the game run with
  // the new key state.
  ctx.GetWorld().Keys().SetKey(*key, args[1] == "down");
}

// The argument of a call as the operation wants it.
bool ReadArg(ScriptContext& ctx, ArgKind kind, const ScriptArgs& args, Arg& out) {
  // args is the whole call line: object, operation, then the optional argument at index 2. An
  // operation without an argument therefore allows two words at most.
  if (kind == ArgKind::None) {
    if (args.size() > 2) ctx.Fail(fmt::format("operation {} takes no argument", args[1]));
    return args.size() <= 2;
  }
  if (args.size() != 3) {
    ctx.Fail(fmt::format("operation {} needs one argument", args[1]));
    return false;
  }
  const std::string& word = args[2];
  // A case that accepts the word returns at once; one that breaks falls through to the shared
  // "must be" message below.
  switch (kind) {
    case ArgKind::Bool:
      if (auto b = ScriptBool(word)) return out = *b, true;
      break;
    case ArgKind::Int:
      // The range is tested on the 64-bit value before narrowing, so 2147483648 is refused instead
      // of wrapping to a negative number.
      if (auto i = ScriptInt(word); i && *i >= INT32_MIN && *i <= INT32_MAX) return out = static_cast<int32_t>(*i), true;
      break;
    case ArgKind::Float:
      // The bound sits just under the largest float, about 3.4e38, so the cast stays finite. NaN
      // fails the comparison and is refused too.
      if (auto d = ScriptNumber(word); d && std::abs(*d) < 3e38) return out = static_cast<float>(*d), true;
      break;
    case ArgKind::String:
      out = word;
      return true;
    case ArgKind::ObjectRef:
      if (Object* o = ctx.FindObject(word)) return out = Handle<Object>(o), true;
      ctx.Fail(fmt::format("no object '{}'", word));
      return false;
    case ArgKind::None:
      break;
  }
  // Indexed by the numeric value of ArgKind, so the entries must stay in the order of its
  // enumerators.
  static const char* const kinds[] = {"nothing", "true or false", "an integer", "a number", "a string", "an object"};
  ctx.Fail(fmt::format("argument '{}' of {} must be {}", word, args[1], kinds[static_cast<int>(kind)]));
  return false;
}

void Call(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 2, 3, "call OBJECT COMPONENT.OPERATION [ARG]")) return;
  Object* target = ctx.FindObject(args[0]);
  if (!target) return ctx.Fail(fmt::format("no object '{}'", args[0]));
  // Splits at the first dot: "GameManager.ResetCurrentLevel" gives the type "GameManager" and the
  // operation "ResetCurrentLevel".
  const size_t dot = args[1].find('.');
  if (dot == std::string::npos) return ctx.Fail(fmt::format("'{}' is not COMPONENT.OPERATION", args[1]));
  const std::string typeName = args[1].substr(0, dot);
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  // Asset types share the registry with component types but cannot sit on an object, so they are
  // refused here.
  if (!type || TypeRegistry::Instance().IsAsset(type)) return ctx.Fail(fmt::format("unknown component type '{}'", typeName));
  const OperationInfo* op = type->FindOperation(args[1].substr(dot + 1));
  if (!op) return ctx.Fail(fmt::format("type {} has no operation '{}'", typeName, args[1].substr(dot + 1)));
  Component* comp = nullptr;
  for (const auto& c : target->Components()) {
    // Takes the first live component that passes IsA for the named type, so with several matches
    // on one object the later ones are not called.
    if (c->Type() && c->Type()->IsA(type) && c->Alive()) {
      comp = c.get();
      break;
    }
  }
  if (!comp) return ctx.Fail(fmt::format("object '{}' has no {} component", args[0], typeName));
  Arg arg;
  // Read only now because the operation's argKind decides how the word is parsed.
  if (!ReadArg(ctx, op->argKind, args, arg)) return;
  target->GetWorld().SafeCall(*comp, args[1], [&] { op->invoke(*comp, arg); });
}

void Raise(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "raise ASSET")) return;
  World& world = ctx.GetWorld();
  ContentErrors errors;
  // Reads through the scene manager's source when the world has one, so a raised asset comes from
  // the same place as the scenes; otherwise from disk.
  ContentSource& source = world.FindModule<SceneManager>() ? world.FindModule<SceneManager>()->Source() : DiskContentSource();
  auto asset = world.GetModule<AssetLibrary>().Load(args[0], source, errors);
  if (!asset) {
    const auto lines = errors.Lines();
    return ctx.Fail(fmt::format("no asset '{}'{}{}", args[0], lines.empty() ? "" : ": ", lines.empty() ? "" : lines[0]));
  }
  const AssetOperation* raise = TypeRegistry::Instance().FindAssetOperation(asset->Type(), "Raise");
  // Raise may be registered on a base of the asset's type. It must take no argument, since the
  // invoke below passes an empty Arg.
  if (!raise || raise->argKind != ArgKind::None) {
    return ctx.Fail(fmt::format("asset '{}' is a {}, which cannot be raised", args[0], asset->Type()->name));
  }
  // An exception from a listener is logged and the script goes on; only a missing or unraisable
  // asset fails the line.
  try {
    raise->invoke(*asset, {});
  } catch (const std::exception& e) {
    Log::ErrorF("{}: Raise: {}", args[0], e.what());
  }
}

// Blocks the script until the scene is in, so the next command sees the new one. The loop also
// tests for quit because RunFrames stops early then, and a load that can no longer finish would
// keep it spinning.
void Load(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 1, 1, "load INDEX")) return;
  const auto index = ScriptInt(args[0]);
  if (!index || *index < INT32_MIN || *index > INT32_MAX) return ctx.Fail(fmt::format("'{}' is not a build index", args[0]));
  auto& scenes = ctx.GetWorld().GetModule<SceneManager>();
  if (!scenes.LoadSceneAsync(static_cast<int>(*index))) return;  // reported; the scene stays
  // The load completes in a later frame; play frames until it has, like the game would.
  while (scenes.IsLoading() && !ctx.GetWorld().QuitRequested()) ctx.RunFrames(1);
}

// The whole state document as `--state` prints it at the end, but at this point of the script.
void State(ScriptContext& ctx, const ScriptArgs& args) {
  if (!Arity(ctx, args, 0, 0, "state")) return;
  ctx.Print(WorldStateText(ctx.GetWorld()));
}

// The initialiser runs during static initialisation, which puts the commands in the table before
// main starts.
const bool kRegistered = [] {
  ScriptCommands::Register("frames", Frames);
  ScriptCommands::Register("wait", Wait);
  ScriptCommands::Register("key", KeyCommand);
  ScriptCommands::Register("call", Call);
  ScriptCommands::Register("raise", Raise);
  ScriptCommands::Register("load", Load);
  ScriptCommands::Register("state", State);
  return true;
}();
}  // namespace

}  // namespace tf
